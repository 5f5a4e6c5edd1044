/*
 * Drives pointer, touch and key input through the fixture's Ui into screens built from short YAML
 * texts, then checks which node is hit, which signals fire and what the widgets hold. Screens
 * stack up within a test, so a later Show can cover an earlier one, and a test destroys a screen
 * itself when it must be gone. Handlers are connected before the input that should raise them, and
 * they write into locals or into counters kept by the fixture. The typing tests add a device with
 * a clipboard and focus a field before sending keys.
 */
#include <set>

#include "engine/device/device.h"
#include "engine/device/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/base/paths.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using Action = PointerInput::Action;

class InputTest : public test::UiTest {
protected:
    /// Counts the clicks of a button.
    const int& Clicks(std::string_view path) {
        // A deque keeps references to its elements valid as it grows at the end. The handler and
        // the caller both hold this reference, so a vector that reallocates would leave them
        // dangling.
        int& count = clicks_.emplace_back();
        Get<Button>(path).Clicked.Connect(Listener, [&count] { ++count; });
        return count;
    }

    // An empty string stands for no hit, which keeps a null node out of the comparisons.
    std::string HitAt(Vec2 point) {
        const Node* hit = UiSystem::Current().HitTest(point);
        return hit ? hit->Name() : "";
    }

private:
    std::deque<int> clicks_;
};

// The centre of the 1000 by 500 test screen, where a box given only a size is placed.
constexpr Vec2 Middle{500, 250};

TEST_F(InputTest, AClickNeedsPressAndReleaseOnAUsableButton) {
    Show("/Group: {OpacityGroup: 1, /Ok: {Box: {size: 100}, Button: {}, /Icon: {Plate: white}}}");
    const int& clicks = Clicks("Ok");
    // The icon is a child of the button, so a click that lands on it must count for the button
    // above it in the tree.
    Ui.Click("Icon");
    EXPECT_EQ(clicks, 1);

    // None of the next four tries may count: a release off the button, the secondary button, a
    // press dropped by ReleaseAll before its release, and a click while the group is not
    // interactable.
    Ui.Press(Middle);
    EXPECT_EQ(Get<Button>("Ok").Look(), ControlLook::Pressed);
    Ui.Release({0, 0});
    Ui.ClickAt(Middle, PointerButton::Secondary);
    Ui.Press(Middle);
    Input::Current().ReleaseAll();
    Ui.Release(Middle);
    Get<OpacityGroup>("Group").Interactable = false;
    Ui.ClickAt(Middle);
    EXPECT_EQ(clicks, 1);
}

// The window tells of a mouse that left it as one off the screen, which is over nothing, even what reaches past the
// edge.
TEST_F(InputTest, AMouseThatLeftTheWindowHoversNothing) {
    // A fill of -20 reaches 20 past every screen edge, so {-1, -1} lies inside the box and only
    // the rule for a mouse that left can make it Normal.
    Show("/Shade: {Box: {fill: -20}, Button: {}, Plate: white}");
    Ui.MoveTo(Middle);
    EXPECT_EQ(Get<Button>("Shade").Look(), ControlLook::Hovered);
    Ui.MoveTo({-1, -1});
    EXPECT_EQ(Get<Button>("Shade").Look(), ControlLook::Normal);
    Ui.MoveTo({10, 10});
    EXPECT_EQ(Get<Button>("Shade").Look(), ControlLook::Hovered);
}

TEST_F(InputTest, TheTopmostVisibleThingIsHit) {
    // The last four nodes come after Back and would cover it, but none stops the pointer: a bare
    // label, a group at opacity 0, a group that lets the pointer through and a node scaled to
    // nothing.
    Show(R"(
/Lifted: {Box: {size: 20}, Plate: white, Canvas: {overrideSorting: true, sortingOrder: 9}}
/Back: {Plate: black}
/Clipped: {Box: {bottomLeft: [0, 0, 100, 100]}, Clip: 0, /Wide: {Box: {fill: -100}, Plate: white}}
/Turned: {Box: {center: [300, 0, 200, 10]}, rotation: 90, Plate: white}
/Text: {Label: Hello}
/Faded: {OpacityGroup: 0, Plate: white}
/Passive: {OpacityGroup: {blocksPointer: false}, Plate: white}
/Collapsed: {scale: 0, Plate: white}
)");
    // Wide spans -100 to 200 but is clipped to 0 to 100, so it is hit at x 50 and not at x 150.
    EXPECT_EQ(HitAt({50, 50}), "Wide");
    EXPECT_EQ(HitAt({150, 50}), "Back");
    // Turned by 90 degrees about {800, 250}, the 200 by 10 bar covers x 795 to 805 and y 150 to
    // 350. The point {880, 250} would be on it only without the turn.
    EXPECT_EQ(HitAt({800, 330}), "Turned");
    EXPECT_EQ(HitAt({880, 250}), "Back");

    Canvas& popup = *Show("Canvas: {sortingOrder: 5}\n/Shade: {Plate: clear}").GetComponent<Canvas>();
    // A clear plate still stops the pointer. Lifted stays on top in the middle because its order 9
    // beats the popup's 5.
    EXPECT_EQ(HitAt({50, 50}), "Shade");
    EXPECT_EQ(HitAt(Middle), "Lifted");
    EXPECT_EQ(popup.HitsAt(Middle).size(), 1u);
    // Refusing input and being disabled must each take the whole popup out of the search, so the
    // first screen is hit again.
    popup.TakesInput = false;
    EXPECT_EQ(HitAt({50, 50}), "Wide");
    popup.TakesInput = true;
    popup.SetEnabled(false);
    EXPECT_EQ(HitAt({50, 50}), "Wide");

    // What a canvas that takes no input holds lets the pointer through, but for a canvas within it that takes input,
    // lifted or not.
    Canvas& dimmed = *Show(R"(
Canvas: {sortingOrder: 6, scaling: none}
/Shade: {Plate: clear}
/Inner: {Box: {bottomLeft: [0, 0, 100, 100]}, Canvas: {}, /Face: {Plate: white}}
/Raised: {Box: {bottomLeft: [0, 200, 100, 100]}, Canvas: {overrideSorting: true, sortingOrder: 8}, /Top: {Plate: white}}
)")
                          .GetComponent<Canvas>();
    dimmed.TakesInput = false;
    EXPECT_EQ(HitAt({50, 50}), "Face");
    EXPECT_EQ(HitAt({50, 250}), "Top");
    EXPECT_EQ(HitAt({150, 50}), "Back");
    // Once the inner canvases refuse input too, nothing of this screen is left to hit.
    Get<Canvas>("Inner").TakesInput = false;
    Get<Canvas>("Raised").TakesInput = false;
    EXPECT_EQ(HitAt({50, 50}), "Wide");
    EXPECT_EQ(HitAt({50, 250}), "Back");
}

// The pointer's hit is searched from the top down; it must be the topmost of all the nodes that stop the pointer there,
// through lifted canvases, clips in plates, masks, groups that let it through and nodes that are turned or collapsed.
TEST_F(InputTest, TheHitFromTheTopIsTheTopmostOfAllHits) {
    test::MountWidgets();
    Ui.Resize(1920, 1080);
    Show(ReadFile(test::SourcePath("tests/engine/widget_sheet.yaml")));
    Show(R"(
/Panel:
  Box: {bottomLeft: [100, 100, 600, 400]}
  Plate: {color: clear, cut: 60}
  Clip:
  /Wide: {Box: {fill: -80}, Plate: ff0000}
  /Lifted: {Box: {bottomLeft: [-60, -60, 120, 120]}, Plate: white, Canvas: {overrideSorting: true, sortingOrder: 3}}
  /Row:
    Box: {bottomLeft: [40, 40, 300, 60]}
    /A: {Box: {bottomLeft: [0, 0, 100, 60]}, Button: {}, /Icon: {Box: {size: 40}, Plate: white}}
    /B: {Box: {bottomLeft: [80, 0, 100, 60]}, Plate: white, /Text: {Label: Through}}
    /C: {Box: {bottomLeft: [160, 0, 100, 60]}, OpacityGroup: {blocksPointer: false}, Plate: white}
/Masked:
  Box: {bottomLeft: [900, 500, 300, 300]}
  Plate: {radius: 150}
  Mask:
  /Hole: {Box: {size: 80}, Plate: white, Mask: hole}
  /Wide: {Box: {fill: -100}, Plate: 00ff00}
/Turned: {Box: {center: [300, 300, 400, 20]}, rotation: 30, Plate: white}
/Collapsed: {Box: {bottomLeft: [0, 0, 1920, 1080]}, scale: 0, Plate: white}
)");
    // Order 2 puts this strip above the plain screens but below Lifted, which sorts at 3.
    Show("Canvas: {sortingOrder: 2}\n/Shade: {Box: {bottomLeft: [1400, 0, 300, 1080]}, Plate: clear}");

    std::set<const Node*> found;
    int hits = 0;
    // Steps of 9 from 3 give 213 columns and 120 rows, or 25560 points. The values are whole
    // numbers, so the float counters stay exact.
    for (float y = 3; y < 1080; y += 9) {
        for (float x = 3; x < 1920; x += 9) {
            const std::vector<Node*> all = UiSystem::Current().Tree().HitsAt({x, y});
            const Node* top = UiSystem::Current().HitTest({x, y});
            // HitsAt lists all hits with the topmost first, which makes its front the reference
            // for the quicker search. ASSERT stops at the first mismatch instead of reporting
            // thousands.
            ASSERT_EQ(top, all.empty() ? nullptr : all.front()) << x << ", " << y;
            hits += top != nullptr;
            found.insert(top);
        }
    }
    // The sheet's widgets and the panel's pieces are hit, and the screen's background keeps it from ever missing.
    EXPECT_GT(found.size(), 40u);
    // Without these lower bounds the loop would also pass if both searches found nothing at every
    // point.
    EXPECT_GT(hits, 10000);
}

TEST_F(InputTest, AButtonMayDestroyItsScreen) {
    Node& screen = Show("/Ok: {Button: {}}");
    // The handler destroys the button while its own click is still being raised. The Enter that
    // follows must cope with a focused button that is gone.
    Get<Button>("Ok").Clicked.Connect(Listener, [&] { screen.DestroyNow(); });
    Ui.Click("Ok");
    Ui.PressKey(Key::Enter);
    EXPECT_EQ(HitAt(Middle), "");
}

TEST_F(InputTest, EnterPressesTheFocusedButtonUnlessItIsCovered) {
    Show("/Buy: {Button: {}}");
    const int& clicks = Clicks("Buy");
    // The click counts once and also gives the button focus, so Enter brings the total to 2.
    Ui.Click("Buy");
    Ui.PressKey(Key::Enter);
    EXPECT_EQ(clicks, 2);
    Show("/Shade: {Plate: black}");
    Ui.PressKey(Key::Enter);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, FingersClickAndASecondOneCountsOnlyWithMultiTouch) {
    Show("/Ok: {Box: {size: 100}, Button: {}}");
    const int& clicks = Clicks("Ok");
    Input& input = Input::Current();
    // Each event gets a frame of its own, so a press and its release are never handled in the same
    // step.
    const auto touch = [&](Action action, Vec2 point, int id) {
        input.Feed(PointerInput{action, point, PointerButton::Primary, id});
        Ui.Step();
    };
    // Finger 0 stays down away from the button for the whole test, which makes finger 1 the second
    // one in both passes.
    touch(Action::Press, {10, 10}, 0);
    for (const bool multiTouch : {false, true}) {
        input.MultiTouch = multiTouch;
        touch(Action::Press, Middle, 1);
        EXPECT_EQ(input.Touches().size(), multiTouch ? 2u : 1u);
        touch(Action::Release, Middle, 1);
        // The count runs on across the passes, so the pass without multi-touch has to come first
        // to expect 0.
        EXPECT_EQ(clicks, multiTouch ? 1 : 0);
    }
    // Lifting finger 1 must not end the primary press or move the pointer, as both belong to
    // finger 0.
    EXPECT_TRUE(input.IsHeld(PointerButton::Primary));
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 10}));
}

TEST_F(InputTest, AGroupKeepsOneToggleOnAndOnlyRealChangesAreRaised) {
    Show("/Tabs: {Row: 0, ToggleGroup: {}, /Tab: {repeat: 2, Box: {grow: 1}, Toggle: {}, /WhenOn: {}}}");
    std::vector<std::string> changes;
    for (const std::string name : {"Tab1", "Tab2"}) {
        // The name is captured by value because the loop variable ends with each pass while the
        // handler lives on.
        Get<Toggle>(name).Changed.Connect(Listener, [&, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
    }
    Ui.Click("Tab1");
    // The second click would switch off the only toggle that is on, so the group refuses it and
    // nothing is raised.
    Ui.Click("Tab1");
    // Switching Tab2 on first turns Tab1 off, hence "Tab1-" before "Tab2+". Repeating the call
    // changes nothing.
    Get<Toggle>("Tab2").SetOn(true);
    Get<Toggle>("Tab2").SetOn(true);
    EXPECT_THAT(changes, ElementsAre("Tab1+", "Tab1-", "Tab2+"));
    EXPECT_FALSE(Ui.TryFind("Tab1/WhenOn"));
    EXPECT_TRUE(Ui.TryFind("Tab2/WhenOn"));
}

TEST_F(InputTest, ASliderFollowsThePointer) {
    test::MountWidgets();
    Show("/Age: {include: Widgets/Slider, Box: {size: [432, 50]}, Slider: {max: 10, wholeNumbers: true}}");
    std::vector<float> values;
    Get<Slider>("Age").Changed.Connect(Listener, [&](float value) { values.push_back(value); });
    // The bar starts at 300 and each whole step is 40 wide, so 385 means 2.125, which rounds to 2
    // and puts the knob at 380.
    Ui.Press({385, 250});
    EXPECT_EQ(Ui.CenterOf(Ui.Find("Knob")).X, 380);
    EXPECT_EQ(Place("Bar"), "300 244 80 12");
    // The drag goes on outside the slider and is held at the maximum of 10. The release there adds
    // no value, and Left then steps down to 9.
    Ui.MoveTo({990, 10});
    Ui.Release({999, 10});
    Ui.PressKey(Key::Left);
    EXPECT_THAT(values, ElementsAre(2, 10, 9));
}

class TypingTest : public InputTest {
protected:
    TypingTest() {
        // The folder is a member, so it already exists when this body runs.
        Engine::Current().AddService<Device>(DeviceFolders::In(folder_ / "data"));
        test::MountWidgets();
    }

    // The fields are pasted into the screen's text as a flow mapping, braces included. The click
    // gives the field focus, without which typed text would not reach it.
    TextInput& Focus(const std::string& widget, const std::string& fields) {
        Show("/Field: {include: Widgets/" + widget + ", TextInput: " + fields + "}");
        Ui.Click("Field");
        return Get<TextInput>("Field");
    }

private:
    test::ScratchFolder folder_;
};

TEST_F(TypingTest, EditsByCharacterAndUsesTheClipboard) {
    TextInput& field = Focus("TextInput", "{maxLength: 8}");
    // The line break is dropped in a single-line field. Left then puts the caret before the last
    // letter, and Backspace removes the whole emoji.
    Ui.Type("Ива😀\nн");
    Ui.PressKey(Key::Left);
    Ui.PressKey(Key::Backspace);
    EXPECT_EQ(field.Text(), "Иван");

    // Shift+Home selects from the caret back to the start, so the cut takes three letters and
    // leaves the last.
    Ui.PressKey(Key::Home, {Key::LeftShift});
    Ui.PressKey(Key::X, {Key::LeftControl});
    EXPECT_EQ(field.Text(), "н");
    Ui.PressKey(Key::End);
    Ui.PressKey(Key::V, {Key::LeftControl});
    // Four letters and three digits make 7 of 8. The emoji needs more than the one place left, so
    // it is refused whole.
    Ui.Type("123😀");
    EXPECT_EQ(field.Text(), "нИва123") << "half a character does not fit";

    // The click puts the caret at the very start, so Delete removes the first letter.
    Ui.ClickAt({225, 250});
    Ui.PressKey(Key::Delete);
    std::string submitted;
    field.Submitted.Connect(Listener, [&](const std::string& text) { submitted = text; });
    Ui.PressKey(Key::Enter);
    // Enter ends the editing, so text typed afterwards must not reach the field.
    Ui.Type("late");
    EXPECT_EQ(submitted, "Ива123");
    EXPECT_EQ(field.Text(), submitted);
}

TEST_F(TypingTest, ASecretIsNeitherShownNorCopied) {
    TextInput& field = Focus("TextInput", "{secret: true, wholeNumber: true}");
    Device::Current().SetClipboardText("before");
    // The letter is refused, and so is the second minus, which is not at the start.
    Ui.Type("-1x-2");
    Ui.PressKey(Key::A, {Key::LeftControl});
    Ui.PressKey(Key::C, {Key::LeftControl});
    EXPECT_EQ(field.Text(), "-12");
    EXPECT_THAT(Ui.VisibleTexts(), ElementsAre("•••"));
    EXPECT_EQ(Device::Current().ClipboardText(), "before");
}

TEST_F(TypingTest, TheCaretStaysInView) {
    for (const char* widget : {"TextInput", "TextArea"}) {
        TextInput& field = Focus(widget, "{}");
        const auto caretIsInView = [&] {
            const Label& label = *field.Display;
            const Vec2 size = label.GetBox().Size();
            // The caret is measured in the label's text, so the scroll is added to bring it into
            // the box.
            return Rect{{}, size}.Contains(label.Placed(size).CaretAt(label.Selected->Caret).Center() + label.Scroll);
        };
        for (int i = 0; i < 12; ++i) Ui.Type("several words\n");
        EXPECT_NE(field.Display->Scroll, Vec2{}) << widget;
        EXPECT_TRUE(caretIsInView()) << widget;
        // Twelve line breaks leave the caret on the thirteenth line, so twelve Ups reach the
        // first. Repeating Home does no harm.
        for (int i = 0; i < 12; ++i) Ui.PressKey(field.Multiline ? Key::Up : Key::Home);
        EXPECT_NEAR(field.Display->Scroll.Length(), 0, 0.01) << widget;
        // Both passes name their node Field, so the first screen must go before the next is
        // searched.
        field.GetNode().Root().DestroyNow();
    }
}

TEST_F(InputTest, ADropDownPicksAnOptionAndTakesTheBackKeyWhileOpen) {
    test::MountWidgets();
    Show(R"(
/List: {include: Widgets/DropDown, Box: {bottom: [0, 10, 300, 60]}, DropDown: [One, Two, Three]}
/Behind: {Box: {topLeft: [0, 0, 50, 50]}, Button: {}}
)");
    DropDown& list = Get<DropDown>("List");
    const int& clicksBehind = Clicks("Behind");
    std::vector<int> picks;
    list.Changed.Connect(Listener, [&](int index) { picks.push_back(index); });

    Ui.Click("List");
    // The list's top edge is at 70, so the popup opens upwards from 76.
    EXPECT_EQ(Place("Popup/List"), "350 76 300 212") << "there is no room below";
    Ui.Click("Option2");
    EXPECT_THAT(picks, ElementsAre(2));
    EXPECT_THAT(Ui.VisibleTexts(), ElementsAre("Three"));

    Ui.Click("List");
    // This point is over Behind but outside the popup: the click closes the list and must go no
    // further.
    Ui.ClickAt({10, 490});
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(clicksBehind, 0);

    Ui.Click("List");
    // The open list uses up the first Back, so the rest of the program sees only the second.
    Ui.PressKey(Key::Back);
    EXPECT_FALSE(list.IsOpen());
    EXPECT_FALSE(Input::Current().WasReleased(Key::Back));
    Ui.PressKey(Key::Back);
    EXPECT_TRUE(Input::Current().WasReleased(Key::Back));

    Ui.Click("List");
    // The owner is destroyed with its popup open, and the next frame must cope with that.
    list.GetNode().Root().DestroyNow();
    Ui.Step();
}

}  // namespace
}  // namespace scorvex::engine
