/*
 * Builds screens from short YAML texts, lets the fixture run frames and compares where the boxes
 * end up, written as rounded "x y width height" with y counted up from the bottom of the screen.
 * After a change to a live node, a test runs a frame, resizes the screen or calls UpdateLayout
 * before it reads a place. The later tests compare the layout and shape counters before and after
 * a change, to show that work is done when an input changes and not otherwise.
 */
#include "engine/ui/layout.h"

#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui_fixture.h"

namespace scorvex::engine {
namespace {

using LayoutTest = test::UiTest;

// Offsets count inwards from the named edges, so topLeft with y 20 and height 50 ends at 500 - 20
// - 50 = 430. Fill is left, top, right, bottom. The along forms give thickness, distance from the
// edge and the two end margins: alongTop is 1000 - 10 - 30 = 960 wide. A 0 in maxSize sets no
// limit.
TEST_F(LayoutTest, ShortFormsPlaceABox) {
    const std::pair<std::string, std::string> cases[] = {
        {"{}", "0 0 1000 500"},
        {"{topLeft: [10, 20, 100, 50]}", "10 430 100 50"},
        {"{bottomRight: [10, 20, 100, 50]}", "890 20 100 50"},
        {"{center: [10, 20, 100, 50]}", "460 245 100 50"},
        {"{size: [100, 50]}", "450 225 100 50"},
        {"{fill: [1, 2, 3, 4]}", "1 4 996 494"},
        {"{alongTop: [80, 5, 10, 30]}", "10 415 960 80"},
        {"{alongRight: [80, 5, 10, 30]}", "915 30 80 460"},
        {"{fill: [1, 2, 3, 4], turnAbout: [0, 1]}", "1 4 996 494"},
        {"{maxSize: [600, 0]}", "200 0 600 500"},
    };
    for (const auto& [box, place] : cases) {
        Node& root = Show("/A: {Box: " + box + "}");
        EXPECT_EQ(Place("A"), place) << box;
        // Each case names its box A, so the old screen must go before the next lookup.
        root.DestroyNow();
    }
    EXPECT_THAT(test::FailureOf([&] { Show("/A: {Box: {top: [1, 2]}}"); }),
                testing::HasSubstr(":2: expected [x, y, width, height]"));
}

TEST_F(LayoutTest, TheCanvasScalesToTheScreen) {
    Canvas& canvas = *Show("Canvas:\n/A: {Box: {topRight: [0, 0, 192, 108]}}").GetComponent<Canvas>();
    Ui.Resize(1024, 768);
    // The width decides the scale at first: 1024 / 1920 = 0.533, so 192 becomes 102 and the full
    // height is 768 / 0.533 = 1440. Matching the height gives 768 / 1080 = 0.711, and 192 becomes
    // 137.
    EXPECT_EQ(Place("A"), "922 710 102 58");
    EXPECT_NEAR(canvas.FullSize().Y, 1440, 0.01);
    canvas.Scaling = CanvasScaling::MatchHeight;
    Ui.Step();
    EXPECT_EQ(Place("A"), "887 691 137 77");
}

TEST_F(LayoutTest, MovingTheNodeMovesTheBoxAndKeepsItsAnchors) {
    Show("/A: {Box: {topRight: [0, 0, 100, 50]}}");
    // This puts the box's top right corner 100 from both screen edges. The resize keeps those
    // distances: 1200 - 100 - 100 = 1000 and 600 - 100 - 50 = 450.
    Ui.Find("A").SetPosition({900, 400, 0});
    Ui.Resize(1200, 600);
    EXPECT_EQ(Place("A"), "1000 450 100 50");
}

TEST_F(LayoutTest, ARowSharesItsRoomAndClosesGaps) {
    Show(R"(
/Bar:
  Box: {bottomLeft: [0, 0, 600, 100]}
  Row: {spacing: 10, padding: 20, align: topLeft}
  /Fixed: {Box: {size: [100, 40]}}
  /One: {Box: {grow: 1}}
  /Free: {Box: {topRight: [0, 0, 5, 5], ignoreLayout: true}}
  /Three: {Box: {grow: 3}}
)");
    // Padding leaves 560. Fixed takes 100 and two gaps take 20, so 440 is shared 1 to 3 as 110 and
    // 330. Free takes neither room nor a gap.
    EXPECT_EQ(Place("Fixed"), "20 40 100 40");
    EXPECT_EQ(Place("One"), "130 20 110 60");
    EXPECT_EQ(Place("Three"), "250 20 330 60");
    EXPECT_EQ(Place("Free"), "595 95 5 5");

    // An inactive child gives up its gap as well, and MinSize outweighs the given 100: 560 - 200 -
    // 10 = 350.
    Ui.Find("One").SetActive(false);
    Get<Box>("Fixed").MinSize.X = 200;
    Ui.Step();
    EXPECT_EQ(Place("Three"), "230 20 350 60");
}

TEST_F(LayoutTest, AColumnGrowsWithItsWrappedText) {
    Show(R"(
/Window:
  Box: {top: [0, 0, 300, 0], fit: height}
  Column: {spacing: 10, padding: 10}
  /Text: {Label: {text: Short, fontSize: 20, lineHeight: 1, wrap: true}}
  /Buttons:
    Row: 20
    /Ok: {Box: {size: [100, 40]}}
)");
    // Padding 20, one line of 20, spacing 10 and buttons of 40 add up to 90. A second line makes
    // it 110.
    EXPECT_EQ(Place("Window"), "350 410 300 90");
    int resizes = 0;
    Get<Box>("Window").Resized.Connect(Listener, [&] { ++resizes; });
    Ui.Step();
    // Counting starts after a settled frame, so only the change of text is measured.
    resizes = 0;

    Get<Label>("Text").Text = "A text that is much too long for one line";
    // Updating from the text must resize the window around it at once, without a frame. The frames
    // that follow must not raise Resized again.
    UpdateLayout(Ui.Find("Text"));
    EXPECT_EQ(Get<Box>("Window").Height(), 110);
    Ui.Step(3);
    EXPECT_EQ(Place("Ok"), "450 400 100 40");
    EXPECT_EQ(resizes, 1);
}

TEST_F(LayoutTest, OnlyAutomaticChildrenGiveWayInATightRow) {
    Show(R"(
/Bar:
  Box: {bottomLeft: [0, 0, 200, 50]}
  Row:
  /Name: {Label: A name that is far wider than the row}
  /Icon: {Box: {size: 50}}
)");
    // The icon has a size of its own and keeps its 50, so the label is cut to the 150 that remain.
    EXPECT_EQ(Place("Name"), "0 0 150 50");
    EXPECT_EQ(Place("Icon"), "150 0 50 50");
}

TEST_F(LayoutTest, AGridWrapsAndAFitterKeepsItsRatio) {
    Show(R"(
/Cells:
  Box: {topLeft: [0, 0, 320, 0], fit: height}
  Grid: {cellSize: [100, 50], spacing: 10, align: topLeft}
  /Cell: {repeat: 4}
/Inside: {AspectFitter: 1}
/Cover: {AspectFitter: {ratio: 1, mode: coverParent}}
)");
    // Three cells and two gaps fill the 320 exactly, so the fourth wraps. Two rows and a gap make
    // 110.
    EXPECT_EQ(Place("Cells"), "0 390 320 110");
    EXPECT_EQ(Place("Cell3"), "220 450 100 50");
    EXPECT_EQ(Place("Cell4"), "0 390 100 50");
    // At a ratio of 1 the smaller side, 500, limits what must fit inside, while the larger, 1000,
    // sets what must cover, which then overhangs by 250 above and below.
    EXPECT_EQ(Place("Inside"), "250 0 500 500");
    EXPECT_EQ(Place("Cover"), "0 -250 1000 1000");
}

TEST_F(LayoutTest, ABoxThatScalesToFitKeepsItsOwnLayoutInASmallerCell) {
    Show(R"(
/Cells:
  Box: {topLeft: [0, 0, 320, 0], fit: height}
  Grid: {cellSize: [100, 50], spacing: 10, align: topLeft}
  /Card:
    Box: {size: [400, 100], scaleToFit: true}
    /Name: {Box: {left: [10, 0, 200, 40]}}
  /Plain:
    Box: {size: [400, 100]}
    /Name: {Box: {left: [10, 0, 200, 40]}}
)");
    // The card is laid out at its own size and drawn at a quarter of it, in the middle of its cell.
    EXPECT_EQ(Place("Card"), "0 463 100 25");
    EXPECT_EQ(Get<Box>("Card").Size(), (Vec2{400, 100}));
    // The scale is the smaller of 100 / 400 and 50 / 100. The name's 10, 200 and 40 shrink to 2.5,
    // 50 and 10.
    EXPECT_EQ(Place("Card/Name"), "3 470 50 10");
    // Without the flag a box takes the size of its cell.
    EXPECT_EQ(Place("Plain"), "110 450 100 50");
    EXPECT_EQ(Get<Box>("Plain").Size(), (Vec2{100, 50}));
}

TEST_F(LayoutTest, NothingIsLaidOutOrShapedWithoutAChange) {
    Show("/Bar: {Row: 4, /Text: {Label: Hello}}");
    Node& other = Show("/Other: {Plate: white}");
    Label& label = Get<Label>("Text");
    const int layouts = UiSystem::Current().LayoutCount();

    // None of these may cost a layout: the same text again, a colour, a shift of a box that keeps
    // its size, and hiding a separate screen.
    label.Text = "Hello";
    label.Color = Color::Black();
    Get<Box>("Bar").Position.X += 10;
    other.SetActive(false);
    Ui.Step(3);
    EXPECT_EQ(UiSystem::Current().LayoutCount(), layouts);
    EXPECT_EQ(label.ShapeCount(), 1);

    label.Text = "Goodbye";
    Ui.Step(3);
    EXPECT_EQ(UiSystem::Current().LayoutCount(), layouts + 1);
    EXPECT_EQ(label.ShapeCount(), 2);
}

// What an element last saw is kept in place while it is short and elsewhere once it is long, and either way a change is
// seen once and a value seen before is no change.
TEST_F(LayoutTest, TextIsShapedAgainOnceForEachChangeLongOrShort) {
    Show("/Text: {Label: Hi}");
    Label& label = Get<Label>("Text");
    const std::string longer(80, 'a');
    // Each number is the shapings expected against the entry just before it; the first is 0
    // because Show already set "Hi".
    const std::pair<std::string, int> texts[] = {
        {"Hi", 0}, {longer, 1}, {longer, 0}, {longer + "b", 1},    {longer, 1},        {"Hi", 1},
        {"Hi", 0}, {"Ho", 1},   {"", 1},     {longer + longer, 1}, {"Hello there", 1}, {"Hello there", 0},
    };
    for (const auto& [text, shapes] : texts) {
        const int before = label.ShapeCount();
        label.Text = text;
        // The second frame would reveal a text that is shaped again without a change.
        Ui.Step(2);
        EXPECT_EQ(label.ShapeCount() - before, shapes) << text;
    }
}

// Elements that layout does not depend on drop out of the walk after one frame; those beside them must stay in it.
TEST_F(LayoutTest, EveryLayoutInputIsSeenAfterQuietFrames) {
    Show(R"(
/Bar:
  Box: {topLeft: [0, 0, 0, 20], fit: width}
  Row: 4
  Plate: white
  /Text: {Plate: black, Label: Hello}
  /Icon: {Box: {size: [20, 20]}, Plate: black}
  /Note: {Plate: black}
)");
    // Three quiet frames let idle elements drop out of the walk before the change. A single frame
    // must then notice it, and lay out once, not twice.
    const auto layoutsAfter = [&](const std::function<void()>& change) {
        Ui.Step(3);
        const int before = UiSystem::Current().LayoutCount();
        change();
        Ui.Step();
        return UiSystem::Current().LayoutCount() - before;
    };
    // Doing nothing must count 0, or the ones below would prove little.
    EXPECT_EQ(layoutsAfter([] {}), 0);
    EXPECT_EQ(layoutsAfter([&] { Get<Label>("Text").Text = "Hello, world"; }), 1);
    EXPECT_EQ(layoutsAfter([&] { Get<Box>("Icon").SizeDelta.X = 40; }), 1);
    EXPECT_EQ(layoutsAfter([&] { Get<Row>("Bar").Spacing = 8; }), 1);
    const std::string before = Place("Note");
    Label* added = nullptr;
    // Note had nothing that layout depends on, so a label added later must bring it back into the
    // walk.
    EXPECT_EQ(layoutsAfter([&] { added = &Ui.Find("Note").AddComponent<Label>(); }), 1);
    EXPECT_EQ(layoutsAfter([&] { added->Text = "A long note"; }), 1);
    EXPECT_NE(Place("Note"), before);
    EXPECT_EQ(layoutsAfter([&] { added->SetEnabled(false); }), 1);
    EXPECT_EQ(layoutsAfter([&] { added->SetEnabled(true); }), 1);
    // A label that was switched off and on again must still have its text watched.
    EXPECT_EQ(layoutsAfter([&] { added->Text = "Short"; }), 1);
}

}  // namespace
}  // namespace scorvex::engine
