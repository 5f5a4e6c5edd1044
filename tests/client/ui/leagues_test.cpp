// The change of league over the city.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/logging/memory_logs.h"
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
#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/render/atlas.h"
#include "engine/render/drawer.h"
#include "engine/render/window.h"
#include "engine/templates/theme.h"
#include "engine/ui/input.h"
#include "engine/ui/painter.h"
#include "engine/ui/ui_system.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

/// Another bundle less one of its assets, mounted in its place.
class BundleWithout final : public engine::Bundle {
public:
    BundleWithout(std::shared_ptr<const Bundle> whole, std::string_view key) : whole_(std::move(whole)) {
        name_ = whole_->Name();
        keys_ = whole_->Keys();
        std::erase(keys_, key);
    }
    std::string Read(const std::string& key) const override { return whole_->Read(key); }
    std::string SourceOf(const std::string& key) const override { return whole_->SourceOf(key); }

    /// Mounts, in place of the bundle that holds `key`, the same bundle without it.
    static void Hide(std::string_view key) {
        auto& assets = engine::Assets::Current();
        for (const auto& bundle : assets.Mounted()) {
            if (bundle->Contains(key)) return assets.Mount(std::make_shared<BundleWithout>(bundle, key));
        }
        ADD_FAILURE() << "no bundle holds " << key;
    }

private:
    std::shared_ptr<const Bundle> whole_;
};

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

// The burst's rays are drawn in flat colour, and look as the picture of them did: the same pixels inside the rays and
// around them, turned or not and at either size, and only their edges a little crisper. Frames drawn by their changes
// show what frames drawn whole do.
TEST_F(LeagueChangeTest, TheFlatBurstLooksAsItsPictureDidWhileItTurns) {
    Change("Gold3", "Platinum");
    Pass(3);
    engine::Node& node = Ui.Find("Stage/Rays");
    auto& rays = *node.GetComponent<UiBurstRays>();
    // The picture that the burst was drawn from, tinted as it was, in the same box.
    auto& picture = node.AddComponent<engine::Image>();
    picture.Picture = engine::Assets::Current().Load<engine::Picture>("UI/Icons/Leagues/Rays");
    picture.Color = engine::Theme::Current()->FindColor("paper").value().WithAlpha(0.4f);
    picture.BlocksPointer = false;
    const engine::Color flat = rays.Color;
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080)}) {
        Ui.Resize(width, height);
        for (int turn = 0; turn < 3; ++turn) {
            Ui.Step(7);
            picture.Color.A = 0;
            rays.Color = flat;
            const auto drawn = Ui.Capture();
            picture.Color.A = 0.4f;
            rays.Color = engine::Color::Clear();
            const auto before = Ui.Capture();
            rays.Color = flat;
            ASSERT_EQ(drawn->Pixels.size(), before->Pixels.size());
            // The picture's edges are soft over a few pixels where the flat ones fade over one, and only there may
            // pixels be apart, few of them by much: a ray a degree out of place or a colour a little off is apart
            // all along its edges or all over it.
            std::int64_t apart = 0;
            std::int64_t farApart = 0;
            for (std::size_t i = 0; i + 3 < drawn->Pixels.size(); i += 4) {
                int by = 0;
                for (std::size_t channel = 0; channel < 3; ++channel)
                    by = std::max(by, std::abs(drawn->Pixels[i + channel] - before->Pixels[i + channel]));
                apart += by > 2;
                farApart += by > 24;
            }
            const std::int64_t pixels = std::int64_t{width} * height;
            EXPECT_LT(apart, pixels * 4 / 100) << width << "x" << height << " turn " << turn;
            EXPECT_LT(farApart, pixels * 5 / 1000) << width << "x" << height << " turn " << turn;
        }
        // The dim is opaque in the colours that it would show at 80% over the empty window.
        auto& shade = *Ui.Find("Shade").GetComponent<engine::Plate>();
        picture.Color.A = 0;
        const auto opaque = Ui.Capture();
        const auto [color, endColor] = std::pair(shade.Color, shade.EndColor);
        const auto theme = engine::Theme::Current();
        shade.Color = theme->FindColor("ink").value().WithAlpha(0.8f);
        shade.EndColor = theme->FindColor("dusk").value().WithAlpha(0.8f);
        const auto translucent = Ui.Capture();
        shade.Color = color;
        shade.EndColor = endColor;
        EXPECT_TRUE(opaque->Pixels == translucent->Pixels) << width << "x" << height;
        const auto changes = Ui.DrawByChanges(60, 20);
        EXPECT_GT(changes.Shown, 50) << "the rays turn in every frame";
        EXPECT_EQ(changes.MostApart, 0) << width << "x" << height;

        // As in the game's window, the dim goes into a texture of its own under the turning rays, and what lies over
        // them into another, and both together into a third that the rays are drawn over, beneath the texels of what
        // lies over them: the frames look as those that draw it all into the screen, but for rounding where the glow,
        // the badge and the texts over the rays were blended together before they go over them, where the rays then
        // go beneath them, and at a few pixels right on a ray's edge where it is cut into what goes beneath them and
        // what does not.
        auto& window = Dereference(engine::Engine::Current().FindService<engine::Window>());
        window.KeepStillCanvases(true);
        const auto apart = Ui.DrawByChanges(60, 20);
        EXPECT_TRUE(window.StartKeptApart()) << width << "x" << height;
        EXPECT_EQ(apart.MostApart, 0) << width << "x" << height;
        const auto compared = test::UiDriver::CompareKeptApart();
        EXPECT_LE(compared.Most, 2) << width << "x" << height;
        EXPECT_LT(compared.Rounded, std::int64_t{width} * height / 10000) << width << "x" << height;
    }
}

// While the rays turn beneath the still glow, badge and texts, each frame drawn by its changes shows what the canvases
// drawn whole show, through the 30 degrees of turn that bring each ray where the next one was. The rays are cut along
// the boxes that go beneath those, and a ray's inside and its faded edges share their edges: one cut where the other
// is not left a pixel centre right on the edge undrawn, in one frame of seven to ten. Such frames draw only the pixels
// near the rays' edges, where parts of them meet along lines that are neither upright nor level: a pixel centre right
// on such a line was left as it was in one frame of ten.
TEST_F(LeagueChangeTest, TheRaysCutBeneathWhatLiesOverThemLeaveNoPixelUndrawn) {
    // A window as large as the larger screen serves both: a smaller one is drawn in its lower left corner.
    ASSERT_EQ(engine::Engine::Current().FindService<engine::Window>(), nullptr);
    auto& window = engine::Engine::Current().AddService<engine::Window>(
        engine::WindowOptions{.Width = 1920, .Height = 1080, .Offscreen = true});
    Change("Bronze", "Bronze2");
    Pass(3);
    const auto frame = [&] {
        engine::Engine::Current().Step(1.0f / 30);
        return window.Present();
    };
    engine::Atlas atlas;
    engine::DrawList whole;
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080)}) {
        Ui.Resize(width, height);
        window.KeepStillCanvases(true);
        // A new size draws the screen whole, and its textures are made again at that size.
        frame();
        for (int i = 0; i < 120 && !(window.StartKeptApart() && window.EndKeptApart()); ++i) frame();
        ASSERT_TRUE(window.StartKeptApart() && window.EndKeptApart()) << width << "x" << height;
        const auto target = std::make_shared<engine::Texture>(width, height, engine::Texture::Use::Target);
        int byChanges = 0;
        int byEdges = 0;
        for (int turn = 0; turn < 50; ++turn) {
            byChanges += frame() && window.ShownAreas().has_value();
            byEdges += window.DrewEdgesOnly();
            const auto shown = window.ReadShown();
            atlas.BeginFrame();
            engine::UiSystem::Current().Draw(whole, atlas);
            window.GetDrawer().Draw(whole, target, engine::Color::Black());
            const auto drawn = window.GetDrawer().Read(target);
            ASSERT_EQ(shown->Pixels.size(), drawn->Pixels.size());
            // Where the tips of the rays meet under the glow, blending them beneath it rounds a step further.
            int most = 0;
            for (std::size_t i = 0; i < shown->Pixels.size(); ++i) {
                if (i % 4 != 3) most = std::max(most, std::abs(shown->Pixels[i] - drawn->Pixels[i]));
            }
            EXPECT_LE(most, 3) << width << "x" << height << " frame " << turn;
        }
        EXPECT_GE(byChanges, 45) << width << "x" << height;
        EXPECT_GE(byEdges, 45) << width << "x" << height;
    }
}

// A burst of no rays, of rays of no width or reach, or in a box of no size draws nothing and fails nothing; one too
// small for its edges to fade draws only its rays.
TEST_F(LeagueChangeTest, ABurstThatCannotShowDrawsNothing) {
    UiBurstRays rays;
    rays.Color = engine::Color::White();
    engine::Atlas atlas;
    struct Case {
        int Rays;
        float Width;
        float Reach;
        engine::Rect Area;
        std::size_t Triangles;
    };
    const engine::Rect box{{-300, -300}, {300, 300}};
    for (const Case& each :
         {Case{12, 12, 0.978f, box, 12 + 12 * 3 * 2}, Case{0, 12, 1, box, 0}, Case{12, 0, 1, box, 0},
          Case{12, 12, 0, box, 0}, Case{12, 12, 1, {}, 0}, Case{12, 12, 1, {{-1, -1}, {1, 1}}, 12}}) {
        rays.Rays = each.Rays;
        rays.Width = each.Width;
        rays.Reach = each.Reach;
        engine::DrawList list;
        list.Reset({1000, 1000});
        engine::Painter painter(list, atlas);
        painter.Transform.Origin = {500, 500};
        rays.Draw(painter, each.Area);
        EXPECT_EQ(list.Indices().size() / 3, each.Triangles) << each.Rays << " rays of " << each.Width;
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

// News of leagues that comes while the hub is not in front waits for it, each change once; news of a season is the
// hub's own outside a battle.
TEST_F(LeagueChangeTest, AChangeThatComesAwayFromTheHubWaitsForItOnce) {
    auto& leagues = Core().UiService.UiHelper<UiLeagueHelper>();
    Change("Gold3", "Platinum");
    ASSERT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>());

    Change("Platinum", "Gold3");
    Change("Platinum", "Gold3");
    UiSeasonFinishedEvent finished;
    finished.seasonId = "Autumn2026";
    finished.leagueId = "Gold3";
    MessageBroker::Ui.Publish(finished);
    UiSeasonCanceledEvent canceled;
    canceled.seasonId = "Autumn2026";
    MessageBroker::Ui.Publish(canceled);
    Settle();
    EXPECT_EQ(leagues.GetLastLeagueChangedEvent().leagueId, "Platinum") << "the open screen keeps its change";

    leagues.OnClosePressed();
    leagues.OnClosePressed();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>()) << "the hub opens the change that waited";
    EXPECT_EQ(leagues.GetLastLeagueChangedEvent().leagueId, "Gold3");
    EXPECT_EQ(leagues.GetLastLeagueChangedEvent().previousLeagueId, "Platinum");

    leagues.OnClosePressed();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << "two equal changes were kept as one";
    EXPECT_FALSE(leagues.CheckEventsOnMainStateOpen()) << "season news outside a battle is not kept";
}

TEST_F(LeagueChangeTest, WithoutItsAnimationTheChangeFailsSayingSoAndLeavesNothingBehind) {
    BundleWithout::Hide("assets/ui/3dobjects/uianimations/leagueanimation.prefab");
    Change("Gold3", "Platinum");
    EXPECT_EQ(Animation(), nullptr);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(
                                  testing::HasSubstr("Assets/UI/3DObjects/UiAnimations/LeagueAnimation.prefab"),
                                  testing::HasSubstr("NullReferenceException: LeagueAnimationHelper ActivateAnimation "
                                                     "leagueAnimationObject == null")));
}

TEST_F(LeagueChangeTest, AnAnimationClosedWhileItLoadsNeverComesUp) {
    LeagueAnimationHelper helper(Core().UiService);
    const engine::Owner listener;
    int ended = 0;
    helper.OnAnimationEnded.Connect(listener, [&] { ++ended; });
    UiLeagueChangedEvent event;
    event.seasonId = "Autumn2026";
    event.leagueId = "Platinum";
    event.previousLeagueId = "Gold3";
    helper.ActivateAnimation(event, false);
    helper.Close();
    Settle();
    Pass(2);
    EXPECT_EQ(Animation(), nullptr);
    EXPECT_EQ(ended, 1);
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
    // A turn of the wheel steps one card, wherever the pointer stands: here below the list.
    const auto turnWheelBelow = [&](float notches) {
        Ui.MoveTo({960, 1000});
        engine::Input::Current().Feed(engine::WheelInput{{0, notches}});
        Settle();
    };
    turnWheelBelow(-1);
    EXPECT_EQ(list.SelectedIndex(), 2);
    turnWheelBelow(1);
    EXPECT_EQ(list.SelectedIndex(), 1);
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

TEST_F(LeagueChangeTest, AShownAbilityWithoutItsIconIsLoggedAndTheCardStillFills) {
    Change("Gold2", "Gold3");
    Pass(3);
    const auto& cache = *Core().ItemsCache;
    const auto shownActive = [](const PlaycardTemplate& playcard) -> AbilityTemplate* {
        for (const AbilityTemplate& ability : playcard.Abilities) {
            if (!ability.IsPassive() && ability.DescriptionVisibility == AbilityTemplateDescriptionVisibility::Show)
                return const_cast<AbilityTemplate*>(&ability);
        }
        return nullptr;
    };
    const auto entry = std::ranges::find_if(
        cache.PlaycardCardsData, [&](const auto& card) { return shownActive(*card.second->PlaycardTemplate); });
    ASSERT_NE(entry, cache.PlaycardCardsData.end()) << "a playcard with a shown active ability";
    const auto& playcard = entry->second;
    AbilityTemplate& ability = *shownActive(*playcard->PlaycardTemplate);
    const auto icon = std::exchange(ability.Icon, DocumentReference<AbilityIconSet>());

    auto records = std::make_shared<std::vector<LeagueUnlockRecord>>();
    records->push_back(std::make_shared<const LeagueUnlockData>(LeagueUnlockData{.PlaycardData = playcard}));
    const std::size_t before = MemoryLogs::Contents().size();
    auto& list = Screen().UnlockList();
    list.GetNode().SetActive(true);
    list.UpdateData(records);
    list.UpdateSelection(0);
    Settle();
    const std::string log = MemoryLogs::Contents().substr(before);
    ability.Icon = icon;
    EXPECT_THAT(log, testing::HasSubstr("playcardTemplate " + playcard->PlaycardTemplate->Id + " e "));
    const auto cells = list.Cells();
    const auto cell = std::ranges::find_if(cells, [](auto* shown) { return shown->GetNode().IsActive(); });
    ASSERT_NE(cell, cells.end());
    EXPECT_EQ(dynamic_cast<LeagueUnlockedCell&>(**cell).Title(),
              UiPlaycardsHelper::GetDefaultSkin(*playcard->PlaycardTemplate).Item->DisplayName.Value())
        << "the panel goes on past the missing icon";
}

TEST(LeagueUnlockListRules, TheSpacingWidensAwayFromFourToThreeWithinItsBounds) {
    EXPECT_NEAR(LeagueUnlockReelScroll::IntervalFor(0.2f, 16.0f / 9), 0.2448f, 0.0005f);
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 1.33f), 0.2f);
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 2.4f), LeagueUnlockReelScroll::IntervalFor(0.2f, 1.8f));
    EXPECT_FLOAT_EQ(LeagueUnlockReelScroll::IntervalFor(0.2f, 0.5f), LeagueUnlockReelScroll::IntervalFor(0.2f, 1));
}

}  // namespace
}  // namespace scorvex::test
