/*
 * Drives a scroll view and a recycling list with simulated drags, wheel turns and frames, then
 * checks offsets, placements and selections. The view holds ten rows of 100 in a box of 300, so
 * its offset runs from 0 to 700. In the list tests the scroller owns the position and hands each
 * move to the list, which places and fills the cells.
 */
#include "engine/ui/controls.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;

class ScrollViewTest : public test::UiTest {
protected:
    ScrollViewTest() {
        test::MountWidgets();
        Show(R"(
/Scroll:
  include: Widgets/ScrollView
  Box: {size: 300}
  /View/Content:
    Column: 0
    /Row: {repeat: 10, Box: {size: [0, 100]}, Button: {}}
)");
    }

    ScrollView& View() { return Get<ScrollView>("Scroll"); }
};

TEST_F(ScrollViewTest, ADragScrollsAndIsNoClick) {
    int clicks = 0;
    Get<Button>("Row2").Clicked.Connect(Listener, [&] { ++clicks; });
    Ui.Drag(Ui.Find("Row2"), {0, 80});
    Ui.Step(30);
    EXPECT_NEAR(View().Offset(), 80, 0.5);
    EXPECT_EQ(clicks, 0);

    // Taken after the drag, as Row2 has moved: at offset 80 it lies 20 to 120 below the view's
    // top.
    const Vec2 row = Ui.CenterOf(Ui.Find("Row2"));
    Ui.Press(row);
    Ui.Release(row + Vec2{2, 3});
    EXPECT_EQ(clicks, 1) << "a shaky hand still clicks";
}

TEST_F(ScrollViewTest, CoastsAndSpringsBack) {
    Ui.Drag(Ui.Find("Scroll"), {0, 100}, true);
    // Counted after the drag, so that the coasting alone must do without a new layout.
    const int layouts = UiSystem::Current().LayoutCount();
    Ui.Step(240);
    EXPECT_GT(View().Offset(), 200);
    EXPECT_EQ(UiSystem::Current().LayoutCount(), layouts);

    View().SetOffset(0);
    Ui.Drag(Ui.Find("Scroll"), {0, -200});
    // Past the start the content gives way by less than the 200 that the pointer moves.
    EXPECT_THAT(View().Offset(), testing::AllOf(testing::Lt(-20), testing::Gt(-200)));
    Ui.Step(90);
    EXPECT_NEAR(View().Offset(), 0, 0.02);
}

TEST_F(ScrollViewTest, FollowsTheWheelAndItsContent) {
    Ui.Wheel(Ui.Find("Scroll"), -100);
    Ui.Step(60);
    EXPECT_NEAR(View().Progress(), 1, 0.001);
    // Reads x, y, width, height, with y growing upwards. The thumb's height is the share in view,
    // 300 * 300 / 1000 = 90, and at the end it rests on the bottom edge.
    EXPECT_EQ(Place("Thumb"), "658 100 6 90");

    // Reveal aligns the nearer edge: Row3 (200 to 300) lies above the view and goes to its top,
    // Row7 (600 to 700) lies below and ends at 700 - 300 = 400.
    View().Reveal(Get<Box>("Row3"));
    EXPECT_NEAR(View().Offset(), 200, 0.02);
    View().Reveal(Get<Box>("Row7"));
    EXPECT_NEAR(View().Offset(), 400, 0.02);

    for (int row = 2; row <= 10; ++row) Ui.Find(fmt::format("Row{}", row)).SetActive(false);
    Ui.Step(2);
    EXPECT_EQ(Place("Row1"), "350 300 300 100");
    EXPECT_FALSE(Ui.TryFind("Thumb"));
}

struct Tally {
    int Fills = 0;
};

struct NumberCell final : ListCellOf<int, Tally> {
    void UpdateContent(const int& record) override {
        Shown = record;
        ++Context()->Fills;
    }

    int Shown = -1;
};

struct NumberList final : RecyclingListOf<int, Tally> {};

/// A hundred numbers, 250 pixels apart, with the current one in the middle of the screen.
class RecyclingListTest : public test::UiTest {
protected:
    RecyclingListTest() {
        Assets::Current().Registry.Add<NumberList, NumberCell>();
        Show(R"(
/Reel:
  NumberList: {cellInterval: 0.25, cellTemplate: Cell}
  ListScroller: {wheel: true}
  /Cell: {Box: {size: 100}, NumberCell: {}}
)");
        List = Get<NumberList>("Reel");
        Scroller = Get<ListScroller>("Reel");
        Scroller->Moved.Connect(Listener, [this](float position) { List->UpdatePosition(position); });
        Scroller->ItemSelected.Connect(Listener, [this](int index) { Selected.push_back(index); });
        // Has to precede SetCount, whose refill makes the cells count into this context.
        List->SetContext(std::make_shared<Tally>());
        SetCount(100);
    }

    void SetCount(int count) {
        List->Records = std::make_shared<std::vector<int>>();
        for (int i = 0; i < count; ++i) List->Records->push_back(i);
        Scroller->SetDataCount(count);
        List->UpdateContents(true);
    }

    /// The numbers in view, from left to right.
    std::vector<int> Shown() const {
        // Keyed by place and not by number, as a loop may show one record in two cells.
        std::map<float, int> byPlace;
        for (const NumberCell* cell : List->GetNode().GetComponentsInChildren<NumberCell>()) {
            byPlace[cell->GetNode().Position().X] = cell->Shown;
        }
        std::vector<int> numbers;
        for (const auto& [place, number] : byPlace) numbers.push_back(number);
        return numbers;
    }

    Handle<NumberList> List;
    Handle<ListScroller> Scroller;
    std::vector<int> Selected;
};

TEST_F(RecyclingListTest, RecyclesCellsAndFillsOnlyThoseThatChange) {
    // Record 0 sits at x 500, so 1 and 2 follow at 750 and 1000; a cell centred on the screen's
    // edge still counts as shown.
    EXPECT_THAT(Shown(), ElementsAre(0, 1, 2));
    Scroller->JumpTo(50);
    EXPECT_THAT(Shown(), ElementsAre(48, 49, 50, 51, 52));

    List->Context()->Fills = 0;
    Scroller->ScrollTo(52, 0.5f);
    EXPECT_THAT(Selected, ElementsAre(50, 52)) << "the destination is reported at once";
    Ui.Step(15);
    EXPECT_NEAR(Scroller->Position(), 51, 0.01);
    Ui.Step(20);
    EXPECT_THAT(Shown(), ElementsAre(50, 51, 52, 53, 54));
    // Records 50 to 52 keep their cells, so only 53 and 54 are filled. The forced update below
    // refills all five: 2 + 5 = 7.
    EXPECT_EQ(List->Context()->Fills, 2);
    EXPECT_EQ(List->Cells().size(), 5u);
    List->UpdateContents(true);
    EXPECT_EQ(List->Context()->Fills, 7);
}

TEST_F(RecyclingListTest, ClampsDestinationsOrGoesRoundTheLoop) {
    Scroller->ScrollTo(-1, 0);
    Scroller->JumpTo(500);
    EXPECT_THAT(Selected, ElementsAre(0, 99));

    SetCount(3);
    Ui.Step(120);
    EXPECT_THAT(Shown(), ElementsAre(0, 1, 2));
    SetCount(0);
    Scroller->JumpTo(5);
    EXPECT_THAT(Shown(), testing::IsEmpty());

    List->Loop = true;
    Scroller->Ends = ScrollEnds::Endless;
    SetCount(4);
    Scroller->JumpTo(3);
    // In a loop of four the short way from 0 to 3 is one step back. The position stays unwrapped
    // at -1, while the index reported is 3.
    EXPECT_EQ(Scroller->Position(), -1);
    EXPECT_EQ(Selected.back(), 3);
    EXPECT_THAT(Shown(), ElementsAre(1, 2, 3, 0, 1));
}

TEST_F(RecyclingListTest, DragsSnapsCoastsAndStepsByTheWheel) {
    int drags = 0;
    Scroller->DragStarted.Connect(Listener, [&] { ++drags; });
    Ui.Drag(List->GetNode(), {-400, 0});
    // 400 pixels at 250 a cell make 1.6 cells, which then snap to 2.
    EXPECT_NEAR(Scroller->Position(), 1.6, 0.01);
    Ui.Step(60);
    EXPECT_EQ(Scroller->Position(), 2);
    EXPECT_EQ(drags, 1);

    // The second turn counts on from the destination of the first: 2, 3, 4.
    Ui.Wheel(List->GetNode(), -1);
    Ui.Wheel(List->GetNode(), -1);
    Ui.Step(60);
    EXPECT_THAT(Selected, ElementsAre(2, 3, 4));

    Ui.Drag(List->GetNode(), {-400, 0}, true);
    Ui.Step(180);
    EXPECT_GT(Selected.back(), 6);
    EXPECT_EQ(Scroller->Position(), Selected.back());

    Scroller->JumpTo(2);
    Ui.Drag(List->GetNode(), {900, 0});
    EXPECT_LT(Scroller->Position(), 0);
    Ui.Step(120);
    EXPECT_EQ(Scroller->Position(), 0);
    EXPECT_EQ(Selected.back(), 0);
}

}  // namespace
}  // namespace scorvex::engine
