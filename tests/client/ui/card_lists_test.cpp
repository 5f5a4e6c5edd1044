// The gliding lists of playcards, cars and skin pictures: selection, its callbacks, the wheel and the spacing.

#include "client/ui/widgets/cards/card_lists.h"

#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "engine/ui/screen.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Shows three gliding lists on one canvas, for playcards, cars and skin pictures, and drives them
// by calls, clicks and the wheel. The fixture fills the item cache and shows the canvas, and a
// test then gives a list its records with UpdateData before it selects anything. Selections come
// back through callbacks, while positions, spacing and looks are read from the list and its cells
// after enough frames for the glide to finish. A second canvas serves only to lay out skin
// pictures by level for a screenshot.
class UiTestCardListsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestCardListsCanvas, UiCanvas)

class UiTestSkinLevelsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestSkinLevelsCanvas, UiCanvas)

namespace test {
namespace {

class CardListsTest : public UiFixture {
protected:
    // The order matters: components and the canvas text are registered before Start, and the cache
    // is filled before the canvas is created, as the tests build their records from it. The last
    // two frames let the new lists settle.
    CardListsTest() {
        RegisterComponents(Components());
        // Only the playcard list sets IsCellIntevalResolitionDepended, so only its cellInterval
        // follows the shape of the screen. The test of the spacing relies on the car list being
        // without it.
        AddCanvas<UiTestCardListsCanvas>(R"(include: Widgets/Screen
UiTestCardListsCanvas:
/Playcards:
  Box: {alongTop: [420, 40, 0, 0]}
  Clip:
  PlaycardReelScroll: {cellInterval: 0.2, cellOffset: 0.5, cellTemplate: Cell, scroller: ., IsCellIntevalResolitionDepended: true}
  ListScroller: {direction: Horizontal, ends: Clamped}
  /Cell: {include: Playcard/PlaycardReelCell}
/Cars:
  Box: {alongBottom: [560, 20, 0, 960]}
  Clip:
  CarCardReelScroll: {cellInterval: 0.5, cellOffset: 0.5, cellTemplate: Cell, scroller: .}
  ListScroller: {direction: Horizontal, ends: Clamped}
  /Cell: {include: Cars/CarReelCell}
/Skins:
  Box: {alongBottom: [560, 20, 960, 0]}
  Clip:
  SkinsFullScreenReelScroll: {cellInterval: 0.7, cellOffset: 0.5, cellTemplate: Cell, scroller: .}
  ListScroller: {direction: Horizontal, ends: Clamped}
  /Cell:
    include: Playcard/SkinFullScreenCell
    Box: {size: [500, 500]}
)");
        Start();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        Canvases().CreateCanvas<UiTestCardListsCanvas>().Show();
        Ui.Step(2);
    }

    template <class T>
    T& List(std::string_view name) {
        return *Ui.Find(name).GetComponent<T>();
    }

    // Takes the first six cards in the cache's own order, or fewer if it holds fewer. A test that
    // needs a certain number has to check the size itself.
    std::shared_ptr<std::vector<PlaycardDataReelScroll>> Playcards() {
        auto records = std::make_shared<std::vector<PlaycardDataReelScroll>>();
        for (const auto& [id, data] : Core().ItemsCache->PlaycardCardsData) {
            records->push_back({.Data = data, .CardMode = PlaycardCardMode::Unlocked});
            if (records->size() == 6) break;
        }
        return records;
    }
};

TEST_F(CardListsTest, ASelectionIsStoredBeforeItIsToldAndTheCurrentCellIsToldOnEveryFill) {
    auto& list = List<PlaycardReelScroll>("Playcards");
    EXPECT_EQ(list.SelectedIndex(), -1) << "nothing is current in a new list";
    std::vector<std::int32_t> told;
    // The list is read from inside the callback, which is the only moment that can show whether
    // the index was stored before the call or after it.
    list.OnSelectedIndexChanged([&](std::int32_t index) {
        EXPECT_EQ(list.SelectedIndex(), index) << "stored first";
        told.push_back(index);
    });
    std::vector<int> cells;
    list.OnSelected([&](PlayCardReelCell& cell) { cells.push_back(cell.DataIndex()); });

    const auto records = Playcards();
    ASSERT_GE(records->size(), 4u);
    list.UpdateData(records);
    // Count() is the first index past the end and -1 the last one before the start, so both edges
    // are tried, one gliding and one forced.
    list.UpdateSelection(list.Count(), false);
    list.UpdateSelection(-1, true);
    EXPECT_THAT(told, testing::IsEmpty()) << "outside the list nothing changes";

    list.UpdateSelection(1, true);
    EXPECT_THAT(told, testing::ElementsAre(1));
    // This stops the test before back() is called on an empty vector, which is undefined.
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back(), 1);
    Ui.Step(2);
    EXPECT_NEAR(list.Position(), 1, 0.01) << "forced: at once";

    // The current cell tells itself again after new records, and its card is selected when the gang owns it.
    cells.clear();
    list.UpdateData(records);
    EXPECT_THAT(cells, testing::Contains(1));
    // Cells are matched by DataIndex and not by their place in Cells(), since a cell's place there
    // does not say which record it shows.
    for (auto* cell : list.Cells()) {
        if (cell->DataIndex() != 1) continue;
        auto& card = dynamic_cast<PlayCardReelCell&>(*cell).GetCard();
        EXPECT_EQ(card.IsSelected(), static_cast<bool>(card.GetData()->Entity));
    }

    // A press on another card glides there.
    list.UpdateSelection(0, false);
    // Forty frames bring the glide back to entry 0 to rest, so the click meets a still card. The
    // calls told so far are then dropped, leaving just the one made by the click.
    Ui.Step(40);
    told.clear();
    for (auto* cell : list.Cells()) {
        if (cell->DataIndex() == 1) Ui.Click(dynamic_cast<PlayCardReelCell&>(*cell).GetCard().GetNode());
    }
    EXPECT_THAT(told, testing::ElementsAre(1));
    Ui.Step(40);
    EXPECT_NEAR(list.Position(), 1, 0.01);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Ui.Screenshot("card-lists");
}

// A positive turn goes towards the first entry and a negative one towards the last. Sixty frames
// after each turn let the glide finish, so that the turns are judged one by one: 0, then 1 after a
// turn of -3, then 2 after a turn of -1.
TEST_F(CardListsTest, TheWheelStepsOneEntryAtATimeAndStopsAtTheEnds) {
    auto& list = List<PlaycardReelScroll>("Playcards");
    list.UpdateData(Playcards());
    list.UpdateSelection(0, true);
    Ui.Wheel(Ui.Find("Playcards"), 1);
    Ui.Step(60);
    EXPECT_EQ(list.SelectedIndex(), 0) << "up from the first entry stays there";
    Ui.Wheel(Ui.Find("Playcards"), -3);
    Ui.Step(60);
    EXPECT_EQ(list.SelectedIndex(), 1) << "one entry for a turn of the wheel, however far";
    EXPECT_NEAR(list.Position(), 1, 0.01);
    Ui.Wheel(Ui.Find("Playcards"), -1);
    Ui.Step(60);
    EXPECT_EQ(list.SelectedIndex(), 2);
    Ui.Wheel(Ui.Find("Playcards"), -0.005f);
    Ui.Step(60);
    EXPECT_EQ(list.SelectedIndex(), 2) << "a touch under 0.01 is no step";
}

TEST_F(CardListsTest, ACellShownAgainStandsWhereItStoodBeforeItWasHidden) {
    auto& list = List<PlaycardReelScroll>("Playcards");
    list.UpdateData(Playcards());
    list.UpdateSelection(1, true);
    Ui.Step(2);
    // Describes each active cell as one line, such as "1: alpha 1.00 scale 1.00". Two decimals
    // hide tiny differences of floats, and sorting makes the result independent of which cell
    // object shows which record after the list is shown again.
    const auto looks = [&] {
        std::vector<std::string> looks;
        for (auto* cell : list.Cells()) {
            if (!cell->GetNode().IsActive()) continue;
            looks.push_back(fmt::format("{}: alpha {:.2f} scale {:.2f}", cell->DataIndex(),
                                        cell->GetNode().GetComponent<engine::OpacityGroup>()->Alpha,
                                        cell->GetNode().LocalScale().X));
        }
        std::ranges::sort(looks);
        return looks;
    };
    const auto before = looks();
    // The selected cell must be at full size and opacity first. Without this, two empty or equally
    // wrong descriptions would compare equal below.
    ASSERT_THAT(before, testing::Contains(testing::HasSubstr("1: alpha 1.00 scale 1.00")));

    list.GetNode().SetActive(false);
    // A frame has to pass while the list is hidden, so that hiding and showing do not fall into
    // the same one.
    Ui.Step(1);
    list.GetNode().SetActive(true);
    Ui.Step(2);
    EXPECT_EQ(looks(), before) << "its place in the view is taken back, not the animation's start";
}

// The interval does not simply grow with the aspect: a base of 0.2 stays 0.2 at 1.33, reaches
// 0.24478 at 16:9 and 0.247 at 2.4, while both 1.0 and 0.6 give 0.233. The list itself is then
// resized to two of these shapes to show that it applies the same rule.
TEST_F(CardListsTest, WideningListsSpreadTheirCellsByTheShapeOfTheScreen) {
    struct Case {
        float Aspect;
        float Interval;
    };
    for (const Case& c : {Case{1.33f, 0.2f}, {16.0f / 9, 0.24478f}, {2.4f, 0.247f}, {0.6f, 0.233f}, {1.0f, 0.233f}}) {
        EXPECT_NEAR(CardReelSteps::WidenedInterval(0.2f, c.Aspect), c.Interval, 0.0005f) << c.Aspect;
    }
    auto& list = List<PlaycardReelScroll>("Playcards");
    list.UpdateData(Playcards());
    Ui.Resize(1280, 720);
    EXPECT_NEAR(list.CellInterval, 0.2448f, 0.0005f);
    // 1024 by 768 is about 1.33, so the interval must come back to 0.2. It does so only if each
    // resize starts from the base interval and not from the 0.2448 left by the resize before.
    Ui.Resize(1024, 768);
    EXPECT_NEAR(list.CellInterval, 0.2f, 0.0005f);
    EXPECT_EQ(List<CarCardReelScroll>("Cars").CellInterval, 0.5f) << "the car list keeps its spacing";
}

TEST_F(CardListsTest, CarsGlowBlueAndSkinPicturesShowTheirSprite) {
    auto& cars = List<CarCardReelScroll>("Cars");
    auto records = std::make_shared<std::vector<CarDataReelScroll>>();
    for (const auto& [id, car] : Core().ItemsCache->CarCardsData) records->push_back({car});
    cars.UpdateData(records);
    // Starts at -1, so that a 0 afterwards proves the callback ran for the first car.
    int told = -1;
    cars.OnSelected([&](CarCardReelCell& cell) { told = cell.DataIndex(); });
    cars.UpdateSelection(0, true);
    EXPECT_EQ(told, 0);
    for (auto* cell : cars.Cells()) {
        // Cells with no record have a negative index, and hidden ones may hold an old state, so
        // neither is judged.
        if (cell->DataIndex() < 0 || !cell->GetNode().IsActive()) continue;
        auto& card = dynamic_cast<CarCardReelCell&>(*cell).GetCard();
        EXPECT_EQ(card.CurrentGlowColor(), UiCardElement::GlowColor::Blue);
        // Being current is not enough: the card is selected only when it also has an entity. The
        // first car without one must therefore stay unselected.
        EXPECT_EQ(card.IsSelected(), cell->DataIndex() == 0 && card.GetEntity() != nullptr);
    }

    auto& skins = List<SkinsFullScreenReelScroll>("Skins");
    const auto& ivan = Player.Data->GetPlaycardTemplate("Ivan");
    auto pictures = std::make_shared<std::vector<SkinsFullScreenReelScrollData>>();
    std::set<std::string> names;
    for (int level = 1; level <= 12; ++level) {
        // The icon loads asynchronously. Two frames have to be enough, and IsDone is asserted
        // before Result is read.
        auto load = UiIconHelper::LoadBigIcon(&ivan, level);
        Ui.Step(2);
        ASSERT_TRUE(load.IsDone());
        // The set drops repeated names, so twelve levels leave ten names when levels 11 and 12
        // reuse a picture already seen.
        names.insert(load.Result()->Name);
        // Keeps levels 1, 4, 7 and 10. That makes four records, so index 3, selected further down,
        // is the last of them.
        if (level % 3 == 1) pictures->push_back({load.Result()});
    }
    EXPECT_EQ(names.size(), 10u) << "a picture for each level up to ten";
    std::string sheet =
        "include: Widgets/Screen\nUiTestSkinLevelsCanvas:\n/Sheet:\n  Box: {fill: 20}\n"
        "  Grid: {cellSize: [360, 432], spacing: [8, 8], align: center}\n";
    const auto& iconSet = *Player.Data->GetPlaycardSkinTemplate("IvanDefaultSkin").IconSet;
    for (int level = 1; level <= 10; ++level) {
        sheet += fmt::format("  /L{}: {{Image: {{picture: {}, fit: contain}}}}\n", level,
                             OrEmpty(iconSet.GetBig(level)->Path));
    }
    AddCanvas<UiTestSkinLevelsCanvas>(sheet);
    Canvases().CreateCanvas<UiTestSkinLevelsCanvas>().Show();
    Ui.Step(2);
    Ui.Screenshot("skin-levels");
    // The sheet goes away, and a frame passes, before the lists are used again, so that it is not
    // in the closing screenshot.
    Canvases().DestroyCanvas(*Canvases().FindCanvas<UiTestSkinLevelsCanvas>());
    Ui.Step(1);
    skins.UpdateData(pictures);
    skins.UpdateSelection(3, true);
    Ui.Step(4);
    for (auto* cell : skins.Cells()) {
        if (cell->DataIndex() < 0 || !cell->GetNode().IsActive()) continue;
        // Each cell is compared with the record at its own DataIndex, which also catches a reused
        // cell that kept the picture of an earlier record.
        EXPECT_EQ(dynamic_cast<SkinFullScreenReelCell&>(*cell).Picture().Picture,
                  (*pictures)[static_cast<std::size_t>(cell->DataIndex())].SpriteToSet);
    }
    Ui.Step(30);
    EXPECT_TRUE(Ui.TryFind("Cars/Filled/Name")) << "the current car stays in view at rest";
    EXPECT_TRUE(Ui.TryFind("Skins/Picture"));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Ui.Screenshot("card-lists-cars-and-skins");
}

TEST_F(CardListsTest, ATribesSkinShimmersOverItsCard) {
    auto& list = List<PlaycardReelScroll>("Playcards");
    list.UpdateData(Playcards());
    list.UpdateSelection(1, true);
    Ui.Step(50);  // into the sweep of the band
    int shimmering = 0;
    for (auto* cell : list.Cells()) {
        if (cell->DataIndex() < 0 || !cell->GetNode().IsActive()) continue;
        auto& card = dynamic_cast<PlayCardReelCell&>(*cell).GetCard();
        // Both pointers are followed without a check, so a card's template has to keep an Image at
        // Filled/SkinEffect. Renaming that node breaks this test with a crash and not with a
        // message.
        const auto& effect = *card.GetNode().FindChild("Filled/SkinEffect")->GetComponent<engine::Image>();
        const bool hasEffect = card.GetData()->CurrentSkinSetTemplate() != nullptr;
        EXPECT_EQ(effect.IsEnabled(), hasEffect) << card.GetTemplateId();
        EXPECT_EQ(effect.Texture != nullptr, hasEffect);
        // Drawn in every frame of its sweep, the picture holds no more pixels than the card shows of it at the size it
        // is designed for.
        if (effect.Texture) {
            // The width is held to the larger side of the designed box, so in a box of 300 by 400
            // a texture up to 400 wide passes.
            const engine::Vec2 designed = engine::Box::Of(effect.GetNode()).Size();
            EXPECT_LE(effect.Texture->Width, std::max(designed.X, designed.Y)) << designed.X << "x" << designed.Y;
        }
        // Adds 1 for each card with the effect. The check after the loop needs at least one, since
        // with no such card among the records the loop would prove nothing about a shown shimmer.
        shimmering += hasEffect;
    }
    EXPECT_GT(shimmering, 0);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Ui.Screenshot("card-shimmer");
}

}  // namespace
}  // namespace test
}  // namespace scorvex
