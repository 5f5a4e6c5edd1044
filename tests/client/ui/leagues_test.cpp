// The change of league over the city.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/leagues/league_animation.h"
#include "client/screens/leagues/league_changed_canvas.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/leagues/league_rays.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/league_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/assets/assets.h"
#include "engine/render/atlas.h"
#include "engine/templates/theme.h"
#include "engine/ui/painter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class LeagueChangeTest : public HubFixture {
protected:
    LeagueChangeTest() {
        Components()
            .Add<UiLeagueChangedCanvas, UiLeagueAnimation, UiLeagueAnimator, UiBurstRays, LeagueUnlockedCell,
                 LeagueUnlockReelScroll, PlaycardCardElement, UiItemCardElement, CarCardElement>();
        States.Add<UiLeagueChangedState>();
        EnterHub();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
    }

    void Change(const std::string& previous, const std::string& next) {
        UiLeagueChangedEvent event;
        event.seasonId = "Autumn2026";
        event.leagueId = next;
        if (!previous.empty()) event.previousLeagueId = previous;
        MessageBroker::Ui.Publish(event);
        Settle();
    }
    UiLeagueChangedCanvas& Screen() { return *Canvases().FindCanvas<UiLeagueChangedCanvas>(); }
    UiLeagueAnimation* Animation() { return Core().GetNode().GetComponentInChildren<UiLeagueAnimation>(); }
    std::string BadgeOf(std::string_view path) {
        const auto& picture = Ui.Find(path).GetComponent<engine::Image>()->Picture;
        return picture ? picture.Pointer()->Name : std::string("none");
    }
    bool Parameter(const char* name) { return Ui.Find("Stage").GetComponent<engine::Animator>()->GetBool(name); }
    bool Shown(std::string_view path) { return Ui.TryFind(path) != nullptr; }
    std::string TextOf(std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; }
    void InLanguage(const std::string& language) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    }
};

TEST_F(LeagueChangeTest, APromotionRaisesTheNewBadgeOverTheOldAndClosesToTheHub) {
    Change("Gold3", "Platinum");
    ASSERT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>());
    ASSERT_NE(Animation(), nullptr);
    EXPECT_EQ(Animation()->Next(), 9);
    EXPECT_EQ(Animation()->Prev(), 8);
    EXPECT_EQ(BadgeOf("Stage/Badge"), "Platinum");
    EXPECT_EQ(BadgeOf("Stage/Fall"), "Gold3");
    EXPECT_TRUE(Shown("SkipButton"));
    EXPECT_FALSE(Shown("FullScreenClose"));

    Pass(3);
    EXPECT_FALSE(Shown("SkipButton")) << "the reveal hides the skip";
    EXPECT_TRUE(Shown("FullScreenClose")) << "Platinum unlocks nothing";
    EXPECT_FALSE(Shown("CloseButton"));
    EXPECT_TRUE(Parameter("Up"));
    EXPECT_FALSE(Parameter("UpWithItems"));
    EXPECT_FALSE(Parameter("Down"));
    EXPECT_EQ(TextOf("UiLeagueChangedCanvas/Heading"), "New league");
    EXPECT_EQ(TextOf("UiLeagueChangedCanvas/NewLeague/Name"), "You are now in Platinum");
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
    Ui.Screenshot("league-change-Platinum");

    Ui.Click("FullScreenClose");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
    EXPECT_EQ(Animation(), nullptr) << "the animation object goes with the screen";
}

// The burst behind the badge is drawn as a fan that reaches only as far as its rays: every pixel where the whole
// picture would show any colour lies in the fan, turned or not and at any size, and the fan leaves out much of the
// square.
TEST_F(LeagueChangeTest, TheBurstOfRaysIsDrawnOnlyWhereItsPictureShows) {
    Change("Gold3", "Platinum");
    Pass(3);
    auto* rays = Ui.Find("Stage/Rays").GetComponent<UiBurstRays>();
    ASSERT_NE(rays, nullptr);
    const engine::Picture& picture = *rays->Picture;
    const int width = picture.Width;
    const int height = picture.Height;
    ASSERT_GT(width, 0);
    // Whether the filtered picture shows any colour at a point of it, in texels from its top left corner.
    const auto shows = [&](engine::Vec2 at) {
        const int left = static_cast<int>(std::floor(at.X - 0.5f));
        const int top = static_cast<int>(std::floor(at.Y - 0.5f));
        for (int y = top; y <= top + 1; ++y) {
            for (int x = left; x <= left + 1; ++x) {
                const int cx = std::clamp(x, 0, width - 1);
                const int cy = std::clamp(y, 0, height - 1);
                if (picture.Pixels[(static_cast<std::size_t>(cy) * width + cx) * 4 + 3] != 0) return true;
            }
        }
        return false;
    };
    const auto inside = [](std::span<const engine::Vertex> vertices, std::span<const std::uint32_t> indices,
                           engine::Vec2 point) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const engine::Vec2 a = vertices[indices[i]].Position;
            const engine::Vec2 b = vertices[indices[i + 1]].Position;
            const engine::Vec2 c = vertices[indices[i + 2]].Position;
            const float ab = engine::Cross(b - a, point - a);
            const float bc = engine::Cross(c - b, point - b);
            const float ca = engine::Cross(a - c, point - c);
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
        }
        return false;
    };
    engine::Atlas atlas;
    for (const auto& [degrees, scale] : {std::pair{0.0f, 1.0f}, {17.0f, 0.667f}, {45.0f, 1.5f}, {100.0f, 0.2f}}) {
        engine::DrawList list;
        list.Reset({1000, 1000});
        engine::Painter painter(list, atlas);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        painter.Transform = {.Right = engine::Vec2{std::cos(radians), std::sin(radians)} * scale,
                             .Up = engine::Vec2{-std::sin(radians), std::cos(radians)} * scale,
                             .Origin = {500, 500}};
        const engine::Rect area{{-300, -300}, {300, 300}};
        rays->Draw(painter, area);
        const auto vertices = list.Vertices();
        const auto indices = list.Indices();
        ASSERT_FALSE(indices.empty());
        int missed = 0;
        int shown = 0;
        int inFan = 0;
        int inSquare = 0;
        for (int y = 0; y < 1000; y += 3) {
            for (int x = 0; x < 1000; x += 3) {
                const engine::Vec2 pixel{x + 0.5f, y + 0.5f};
                const engine::Vec2 local = painter.Transform.Undo(pixel);
                if (!area.Contains(local)) continue;
                ++inSquare;
                const bool covered = inside(vertices, indices, pixel);
                inFan += covered;
                const engine::Vec2 texel{(local.X - area.Min.X) / area.Width() * width,
                                         (area.Max.Y - local.Y) / area.Height() * height};
                if (shows(texel)) {
                    ++shown;
                    missed += !covered;
                }
            }
        }
        EXPECT_GT(shown, 0) << degrees;
        EXPECT_EQ(missed, 0) << degrees << " degrees at " << scale;
        // Shown small, a few triangles over all of the square cost less than many about the rays.
        if (scale >= 0.5f) EXPECT_LT(inFan, inSquare * 3 / 4) << degrees << " degrees at " << scale;
        EXPECT_LE(indices.size() / 3, 96U) << degrees << " degrees at " << scale;
    }
}

// Turning, the fan shows the pixels that the whole picture would, and a frame drawn by its changes those of one drawn
// whole.
TEST_F(LeagueChangeTest, TheTurningBurstLooksAsTheWholePictureWould) {
    Change("Gold3", "Platinum");
    Pass(3);
    auto* rays = Ui.Find("Stage/Rays").GetComponent<UiBurstRays>();
    ASSERT_NE(rays, nullptr);
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080)}) {
        Ui.Resize(width, height);
        for (int turn = 0; turn < 3; ++turn) {
            Ui.Step(7);
            rays->Fit = engine::ImageFit::Contain;
            const auto fan = Ui.Capture();
            // A square picture stretched over its square box is the same quad, drawn whole.
            rays->Fit = engine::ImageFit::Stretch;
            const auto whole = Ui.Capture();
            rays->Fit = engine::ImageFit::Contain;
            ASSERT_EQ(fan->Pixels.size(), whole->Pixels.size());
            int apart = 0;
            int most = 0;
            for (std::size_t i = 0; i < fan->Pixels.size(); ++i) {
                const int by = std::abs(fan->Pixels[i] - whole->Pixels[i]);
                apart += by > 0;
                most = std::max(most, by);
            }
            EXPECT_LE(most, 1) << width << "x" << height << ", " << apart << " bytes apart";
            EXPECT_LT(apart, 1000) << width << "x" << height;
        }
        // The dim is opaque in the colours that it would show at 80% over the empty window.
        auto& shade = *Ui.Find("Shade").GetComponent<engine::Plate>();
        const auto opaque = Ui.Capture();
        const auto [color, endColor] = std::pair(shade.Color, shade.EndColor);
        const auto theme = engine::Theme::Current();
        shade.Color = theme->FindColor("ink").value().WithAlpha(0.8f);
        shade.EndColor = theme->FindColor("dusk").value().WithAlpha(0.8f);
        const auto translucent = Ui.Capture();
        shade.Color = color;
        shade.EndColor = endColor;
        EXPECT_TRUE(opaque->Pixels == translucent->Pixels) << width << "x" << height;
        const auto drawn = Ui.DrawByChanges(60, 20);
        EXPECT_GT(drawn.Shown, 50) << "the rays turn in every frame";
        EXPECT_EQ(drawn.MostApart, 0) << width << "x" << height;
    }
}

TEST_F(LeagueChangeTest, ADemotionSinksAndAnUnknownOrMissingLeagueIsNoFailure) {
    Change("Silver", "Bronze3");
    EXPECT_EQ(Animation()->Next(), 2);
    EXPECT_EQ(Animation()->Prev(), 3);
    EXPECT_EQ(BadgeOf("Stage/Badge"), "Silver");
    EXPECT_EQ(BadgeOf("Stage/Fall"), "Bronze3");
    Pass(3);
    EXPECT_TRUE(Parameter("Down"));
    EXPECT_FALSE(Parameter("Up"));
    EXPECT_EQ(TextOf("UiLeagueChangedCanvas/NewLeague/Name"), "You are now in Bronze III") << "the league reached";
    Ui.Screenshot("league-change-down-Bronze3");
    Pass(118);
    EXPECT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>());
    Pass(3);
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << "it closes itself two minutes after the end";

    Change("", "Bronze");
    EXPECT_EQ(Animation()->Prev(), -1);
    EXPECT_EQ(BadgeOf("Stage/Fall"), "none");
    Ui.Click("SkipButton");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());

    Change("Wood", "Bronze");
    EXPECT_EQ(Animation()->Prev(), -1);
    Ui.Click("SkipButton");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

TEST_F(LeagueChangeTest, EveryLeagueHasItsBadgeInBothLanguagesAndEverySize) {
    std::string previous;
    for (const auto league : UiLeagueAnimation::LeagueNameId) {
        Change(previous, std::string(league));
        Pass(3);
        EXPECT_EQ(BadgeOf("Stage/Badge"), league);
        Ui.Screenshot(Format("league-{0}", league));
        if (league == "Gold") {
            for (const auto& [width, height] : {std::pair(1920, 1080), std::pair(1024, 768), std::pair(1280, 720)}) {
                Ui.Resize(width, height);
                Ui.Step(3);
                Ui.Screenshot(Format("league-Gold-{0}x{1}", width, height));
            }
            InLanguage("ru-RU");
            Ui.Step(3);
            EXPECT_EQ(TextOf("UiLeagueChangedCanvas/Heading"), "Новая лига");
            EXPECT_EQ(TextOf("UiLeagueChangedCanvas/NewLeague/Name"), "Теперь ваша лига — Золото I");
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
            Ui.Screenshot("league-Gold-ru-1280x720");
            InLanguage("en-US");
        }
        EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << league;
        Ui.Click("FullScreenClose");
        Settle();
        previous = league;
    }
}

TEST_F(LeagueChangeTest, TheUnlockListShowsEachThingOnItsOwnCardAndStopsRedrawingOnceClosed) {
    Change("Gold2", "Gold3");
    Pass(3);
    const auto& cache = *Core().ItemsCache;
    const auto car = std::ranges::find_if(
        cache.CarCardsData, [](const auto& entry) { return entry.second->CarTemplate->Bonuses.size() >= 2; });
    ASSERT_NE(car, cache.CarCardsData.end()) << "a car with two bonuses";
    const auto& playcard = cache.PlaycardCardsData.begin()->second;
    const auto& item = cache.ItemCardsData.begin()->second;
    auto records = std::make_shared<std::vector<LeagueUnlockRecord>>();
    records->push_back(std::make_shared<const LeagueUnlockData>(LeagueUnlockData{.CarData = car->second}));
    records->push_back(std::make_shared<const LeagueUnlockData>(LeagueUnlockData{.PlaycardData = playcard}));
    records->push_back(std::make_shared<const LeagueUnlockData>(LeagueUnlockData{.ItemData = item}));
    auto& list = Screen().UnlockList();
    list.GetNode().SetActive(true);
    list.UpdateData(records);
    list.UpdateSelection(0);
    // The reveal of a league that unlocks things: the cards take the place of the heading and the league's line.
    EXPECT_TRUE(Shown("UiLeagueChangedCanvas/Heading") && Shown("UiLeagueChangedCanvas/NewLeague"));
    Screen().CanvasAnimator()->Play("UiLeagueChangedCanvas_IN");
    Pass(1);
    EXPECT_FALSE(Shown("UiLeagueChangedCanvas/Heading"));
    EXPECT_FALSE(Shown("UiLeagueChangedCanvas/NewLeague"));
    Settle();

    const auto cellOf = [&](std::int32_t index) -> LeagueUnlockedCell& {
        for (auto* cell : list.Cells()) {
            if (cell->DataIndex() == index && cell->GetNode().IsActive())
                return dynamic_cast<LeagueUnlockedCell&>(*cell);
        }
        throw InvalidOperationException(Format("No cell shows entry {0}.", index));
    };
    const engine::Vec3 one{1, 1, 1};
    const engine::Vec3 none{};
    auto& carCell = cellOf(0);
    EXPECT_EQ(carCell.CarCardScale(), one);
    EXPECT_EQ(carCell.PlaycardCardScale(), none);
    EXPECT_EQ(carCell.ItemCardScale(), none);
    EXPECT_EQ(carCell.InfoScale("car"), one);
    EXPECT_EQ(carCell.InfoScale("playcard"), none);
    EXPECT_EQ(carCell.InfoScale("item"), none);
    const auto& bonuses = car->second->CarTemplate->Bonuses;
    EXPECT_EQ(carCell.Title(), car->second->CarTemplate->Item->DisplayName.Value());
    EXPECT_EQ(
        carCell.CarDescription(), bonuses[0].Description.Value() + "\n" + bonuses[1].Description.Value() + "\n" + [&] {
            std::string rest;
            for (std::size_t i = 2; i < bonuses.size(); ++i) rest += bonuses[i].Description.Value() + "\n";
            return rest;
        }());
    list.UpdateSelection(1);
    Settle();
    auto& playcardCell = cellOf(1);
    EXPECT_EQ(playcardCell.PlaycardCardScale(), one);
    EXPECT_EQ(playcardCell.Title(),
              UiPlaycardsHelper::GetDefaultSkin(*playcard->PlaycardTemplate).Item->DisplayName.Value());
    EXPECT_EQ(cellOf(2).Title(), item->ItemTemplate->DisplayName.Value());
    for (const auto& [width, height] : {std::pair(1920, 1080), std::pair(1280, 720), std::pair(1024, 768)}) {
        Ui.Resize(width, height);
        Ui.Step(3);
        Ui.Screenshot(Format("league-unlocks-{0}x{1}", width, height));
    }

    // The same record laid out again draws nothing anew; selecting it again joins the close only once.
    list.UpdateSelection(0);
    Settle();
    const auto drawn = carCell.Redraws();
    carCell.UpdateContent(records->at(0));
    EXPECT_EQ(carCell.Redraws(), drawn);
    for (int i = 0; i < 3; ++i) list.UpdateSelection(0);
    list.OnClose();
    EXPECT_EQ(carCell.Closes(), 1);
    const auto closed = carCell.Redraws();
    carCell.UpdatePosition(0.5f);
    EXPECT_EQ(carCell.Redraws(), closed) << "closed, the cell still poses but no longer draws";
    carCell.UpdateContent(records->at(1));
    EXPECT_EQ(carCell.Redraws(), closed + 1) << "until another record comes";

    // The next change shows its heading and name again.
    Screen().OnClosePressed();
    Settle();
    Change("Gold3", "Platinum");
    Pass(3);
    EXPECT_TRUE(Shown("UiLeagueChangedCanvas/Heading") && Shown("UiLeagueChangedCanvas/NewLeague"));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(LeagueUnlockListRules, TheSpacingWidensAwayFromFourToThreeWithinItsBounds) {
    EXPECT_NEAR(LeagueUnlockReelScroll::IntervalFor(0.2f, 16.0f / 9), 0.2448f, 0.0005f);
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 1.33f), 0.2f);
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 2.4f), LeagueUnlockReelScroll::IntervalFor(0.2f, 1.8f));
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 0.5f), LeagueUnlockReelScroll::IntervalFor(0.2f, 1));
}

}  // namespace
}  // namespace scorvex::test
