// Moves between screens, who owns a canvas, and popups, on the shipped popup canvas.

#include <gmock/gmock.h>

#include "client/net/bus/screen_events.h"
#include "client/net/bus/ui_events.h"
#include "client/ui/framework/game_action_marker.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/popups/popup_canvas.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Drawn by both the second and the third state, at a different place in each list, so the tests
// can follow one canvas through a change of owner and of sorting order.
class UiTestOwnCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

// Belongs to the third state alone, which is disposable, so stepping back from that state removes
// it.
class UiTestPassingCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

/// Has controls marked with game actions.
class UiTestMarkedCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

// The states name one another in their lists of routes, in a circle, so the names must be declared
// before the first constructor that uses them.
class UiTestFirstState;
class UiTestSecondState;
class UiTestThirdState;
class UiTestBrokenState;

// Draws no canvas, so moving back to it shows what becomes of a canvas when the entered state does
// not list it.
class UiTestFirstState final : public UiState {
public:
    // The first list holds the canvases a state draws, the second the states it may move to. From
    // here the one route leads to the second state.
    explicit UiTestFirstState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiTestSecondState>()) {}
};

class UiTestSecondState final : public UiState {
public:
    // The hub of the routes: first, third and broken are all reached from here. It is not
    // disposable, so its canvas is hidden but kept when it is left.
    explicit UiTestSecondState(UiStateMachine& machine)
        : UiState(machine, Classes<UiTestOwnCanvas>(),
                  Classes<UiTestFirstState, UiTestThirdState, UiTestBrokenState>()) {}
};

// Never defined, since its name is all that the list below needs. Giving it a layout in the
// fixture would make the move to UiTestBrokenState succeed and defeat its test.
class UiTestMissingCanvas;

/// Lists a canvas that has no layout.
class UiTestBrokenState final : public UiState {
public:
    explicit UiTestBrokenState(UiStateMachine& machine)
        : UiState(machine, Classes<UiTestMissingCanvas>(), Classes<UiTestSecondState>()) {}
};

/// Its canvas goes with it when no other owner is left. It draws the shared canvas second.
class UiTestThirdState final : public UiState, public IDisposableUiState {
public:
    // The order of the canvases matters: UiTestOwnCanvas in second place gets sorting order 20,
    // against 10 in the second state, where it comes first. Swapping them breaks the sharing test.
    explicit UiTestThirdState(UiStateMachine& machine)
        : UiState(machine, Classes<UiTestPassingCanvas, UiTestOwnCanvas>(), Classes<UiTestSecondState>()) {}
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
// The three canvases defined above each have a line here and a layout in the FrameworkTest
// constructor; a new one that a test is to load needs both.
SCORVEX_COMPONENT(UiTestOwnCanvas, UiCanvas)
SCORVEX_COMPONENT(UiTestPassingCanvas, UiCanvas)
SCORVEX_COMPONENT(UiTestMarkedCanvas, UiCanvas)
}  // namespace scorvex

namespace scorvex::test {
namespace {

namespace {

// The wait comes before the throw so that the failure happens a frame later, when the caller has
// already let go of the task.
engine::Task<> FailInTheNextFrame() {
    co_await engine::NextFrame();
    throw IOException("The disk has gone.");
}

}  // namespace

class FrameworkTest : public UiFixture {
protected:
    // Layouts and states are registered first and Start() comes last, so the machine starts with
    // all of them known.
    FrameworkTest() {
        AddCanvas<UiTestOwnCanvas>(
            "include: Widgets/Screen\nUiTestOwnCanvas:\n/Title: {Label: {style: title, text: Own}}\n");
        AddCanvas<UiTestPassingCanvas>("include: Widgets/Screen\nUiTestPassingCanvas:\n");
        // Three markers for three cases: Cell names a game action, Plain names none, and Inner
        // names none and sits under an inactive parent.
        AddCanvas<UiTestMarkedCanvas>(
            "include: Widgets/Screen\nUiTestMarkedCanvas:\n"
            "/Cell: {UiGameAction: {gameActionTypeName: GameActionSetBattlePointSelectedStateParameter}}\n"
            "/Plain: {UiGameAction: {}}\n/Hidden:\n  active: false\n  /Inner: {UiGameAction: {}}\n");
        States.Add<UiTestFirstState>();
        States.Add<UiTestSecondState>();
        States.Add<UiTestThirdState>();
        States.Add<UiTestBrokenState>();
        Start();
    }

    // Looks a state up by its class name as text, so renaming a state class means changing the
    // strings in the tests too.
    UiState& State(std::string_view name) { return Machine().GetState(name); }
};

TEST_F(FrameworkTest, MovesChangeTheStateAtOnceAndBackRetracesTheHistory) {
    Machine().MoveTo(State("UiTestSecondState"));
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestSecondState"))) << "before its transition has run";
    Settle();
    Machine().MoveTo(State("UiTestThirdState"));
    Settle();
    // The third state lists only the second as a route, so this move is refused and the current
    // state stays.
    Machine().MoveTo(State("UiTestFirstState"));  // no route from the third
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestThirdState")));

    Machine().MoveToUiMainState();  // not registered: refused and logged
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestThirdState")));

    // The refused moves left no trace in the history, which still holds first and second. The
    // steps back therefore go third, second, first, and the last one changes nothing.
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestSecondState")));
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestFirstState")));
    Machine().MoveBack();  // the history is empty
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestFirstState")));
}

TEST_F(FrameworkTest, TheFailureOfATaskThatNobodyAwaitsIsLoggedOnceByTheUiService) {
    // Two ways to abandon a task, an explicit Forget() and a dropped return value. ElementsAre
    // below allows exactly two entries, so a failure logged twice fails the test as surely as one
    // that is lost.
    FailInTheNextFrame().Forget();
    FailInTheNextFrame();  // dropped at once, and reported when it ends
    Settle();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("async exception IOException occured."),
                                                   testing::HasSubstr("async exception IOException occured.")));
}

TEST_F(FrameworkTest, AScreenThatCannotBeLoadedFailsItsMoveAndTheMachineGoesBack) {
    Machine().MoveTo(State("UiTestSecondState"));
    Settle();
    Machine().MoveTo(State("UiTestBrokenState"));
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestSecondState")));
    EXPECT_FALSE(Machine().IsInTransition()) << "the queue of moves is not blocked";
    // Checks only that something was logged, not the wording or the number of entries.
    EXPECT_THAT(TakeErrors(), testing::Not(testing::IsEmpty()));
    // A further move shows that the machine still works after the failure. It is possible because
    // the machine is back in the second state, which has a route to the third.
    Machine().MoveTo(State("UiTestThirdState"));
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestThirdState")));
}

TEST_F(FrameworkTest, ACanvasSharedByStatesLivesUntilItsLastDisposableOwnerLeaves) {
    Machine().MoveTo(State("UiTestSecondState"));
    Settle();
    // The pointer is kept through all the moves below and compared with later lookups, to prove
    // that the canvas is reused and not built anew.
    auto* canvas = Canvases().FindCanvas<UiTestOwnCanvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsShown());
    // Its place among the canvases of the state that was entered last sets its order.
    const auto order = [&] { return canvas->EngineCanvas().SortingOrder - canvas->OffsetOrder; };
    // OffsetOrder is subtracted, so what remains depends on the place in the state's list: 10 for
    // the first canvas, 20 for the second.
    EXPECT_EQ(order(), 10);
    Machine().MoveTo(State("UiTestThirdState"));
    Settle();
    EXPECT_EQ(Canvases().FindCanvas<UiTestOwnCanvas>(), canvas) << "one canvas for all its owners";
    EXPECT_NE(Canvases().FindCanvas<UiTestPassingCanvas>(), nullptr);
    EXPECT_EQ(order(), 20);
    Machine().MoveBack();
    Settle();
    EXPECT_EQ(Canvases().FindCanvas<UiTestOwnCanvas>(), canvas) << "the second state still owns it";
    EXPECT_EQ(order(), 10);
    EXPECT_EQ(Canvases().FindCanvas<UiTestPassingCanvas>(), nullptr) << "its only owner was disposable";
    Machine().MoveBack();
    Settle();
    // The second state is not disposable, so leaving it hides the canvas without destroying it,
    // and the pointer can still be read here.
    EXPECT_FALSE(canvas->IsShown());
}

TEST_F(FrameworkTest, ACanvasLetGoByItsLastOwnerIsDestroyedAndLeavesItsServicesBehind) {
    auto& canvas = Canvases().CreateCanvas<UiTestOwnCanvas>();
    // Owners are recorded by hand, without any move, so the counting of owners is tested apart
    // from the state machine.
    canvas.RememberOwnerState(State("UiTestSecondState"));
    canvas.RememberOwnerState(State("UiTestThirdState"));
    // Returns false while another owner is left: the third state still holds the canvas, which
    // stays alive and can be found.
    EXPECT_FALSE(canvas.TryUnloadAndDestroy(State("UiTestSecondState")));
    EXPECT_FALSE(canvas.IsDestroyed());
    EXPECT_EQ(Canvases().FindCanvas<UiTestOwnCanvas>(), &canvas);

    EXPECT_TRUE(canvas.TryUnloadAndDestroy(State("UiTestThirdState")));
    // The checks from here to Settle() run without a frame in between, so the canvas must be
    // marked destroyed, cut off from its service and out of the lookup as soon as the call
    // returns.
    EXPECT_TRUE(canvas.IsDestroyed());
    EXPECT_FALSE(canvas.HasCoreService()) << "nothing reaches the game through a destroyed canvas";
    EXPECT_EQ(Canvases().FindCanvas<UiTestOwnCanvas>(), nullptr);
    Settle();
}

TEST_F(FrameworkTest, ACanvasHidesAfterTheLatestHidingAnimationOnly) {
    Machine().MoveTo(State("UiTestSecondState"));
    Settle();
    auto& canvas = Dereference(Canvases().FindCanvas<UiTestOwnCanvas>());
    const engine::CompletionSource<> earlier;
    const engine::CompletionSource<> later;
    // Both hides are pending at once, and the second call replaces the first as the one that
    // decides when the canvas disappears.
    canvas.UpdateVisibility(CanvasTransitionType::Hide, earlier.AsTask());
    canvas.UpdateVisibility(CanvasTransitionType::Hide, later.AsTask());
    // If the end of any hiding animation counted, this cancellation would hide the canvas too
    // early.
    earlier.TrySetCanceled();  // as a transition does that a newer one cuts short
    Settle();
    EXPECT_TRUE(canvas.IsShown()) << "the later animation still plays";
    later.TrySetResult();
    Settle();
    EXPECT_FALSE(canvas.IsShown());
}

TEST_F(FrameworkTest, CanvasesScaleByTheScreensShapeAndATemporaryLockEndsAtTheFirstTickAfterItsTime) {
    Machine().MoveTo(State("UiTestSecondState"));
    Settle();
    auto& canvas = Dereference(Canvases().FindCanvas<UiTestOwnCanvas>());
    using enum engine::CanvasScaling;
    // The sizes close in on a width to height ratio of 1.6. 1920x1200 is exactly 1.6 and still
    // matches the height; one more row of pixels gives about 1.599 and matches the width.
    for (const auto& [width, height, scaling] : std::vector<std::tuple<int, int, engine::CanvasScaling>>{
             {2340, 1080, MatchHeight}, {1920, 1200, MatchHeight}, {1920, 1201, MatchWidth}, {1024, 768, MatchWidth}}) {
        Ui.Resize(width, height);
        EXPECT_EQ(canvas.EngineCanvas().Scaling, scaling) << width << "x" << height;
    }

    // The lock lasts two seconds and the time is passed in two steps of one, so the canvas is
    // checked both inside the lock and at its end.
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 2});
    EXPECT_FALSE(canvas.Interactable());
    Pass(1);
    EXPECT_FALSE(canvas.Interactable()) << "one second into a lock of two";
    Pass(1);
    EXPECT_TRUE(canvas.Interactable());
}

TEST_F(FrameworkTest, PopupsComeOneAtATimeTheBackKeyCancelsAndAMoveRejectsThemAll) {
    Machine().MoveTo(State("UiTestSecondState"));
    Settle();
    const auto first = Popups().ShowNotification("First", "Shown at once");
    const auto second = Popups().ShowConfirm("Second", "Waits for the first");
    Settle();
    Ui.Screenshot("popup-notification");
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("First"));
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains("Second")));

    Machine().MoveBack();  // the back key closes the popup and stays on the screen
    Settle();
    // Asserted, not just expected, because the next line reads the result, which is there only
    // once the task is done.
    ASSERT_TRUE(first.AsTask().IsDone());
    EXPECT_FALSE(first.AsTask().Result().IsAccepted);
    EXPECT_TRUE(Machine().IsCurrentState(State("UiTestSecondState")));
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Second"));

    // At this point the second popup is on the screen and the third is queued. The move must end
    // both as not accepted, and the queued one must not appear on the new screen.
    const auto third = Popups().ShowConfirm("Third", "Waits for the second");
    Machine().MoveTo(State("UiTestThirdState"));
    Settle();
    ASSERT_TRUE(second.AsTask().IsDone());
    ASSERT_TRUE(third.AsTask().IsDone());
    EXPECT_FALSE(second.AsTask().Result().IsAccepted);
    EXPECT_FALSE(third.AsTask().Result().IsAccepted);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains("Third")));
}

TEST_F(FrameworkTest, AMarkedControlAnswersForItsGameActionUntilItsCanvasIsDestroyed) {
    int registrations = 0;
    const engine::Owner listener;
    // Subscribed before the canvas is created, so that its registration is counted. The counter is
    // captured by reference and declared before the listener, so it outlives it.
    MessageBroker::Ui.Receive<UiGameActionRegisteredEvent>().Subscribe(listener, [&](const auto&) { ++registrations; });
    auto& canvas = Canvases().CreateCanvas<UiTestMarkedCanvas>();
    Ui.Step(2);
    EXPECT_EQ(registrations, 1) << "a marker of no game action is not registered";

    const auto& actions = Core().GameActions;
    const auto& action = Dereference(actions.FindActionByName("GameActionSetBattlePointSelectedStateParameter"));
    const auto child = [&](std::string_view path) -> engine::Node& {
        return Dereference(canvas.GetNode().FindChild(path));
    };
    UiGameAction& cell = GetUiGameAction(child("Cell"));
    // Asserted because front() on an empty list below would be undefined behaviour.
    ASSERT_EQ(actions.UiGameActions(action).size(), 1U);
    EXPECT_EQ(actions.UiGameActions(action).front().Get(), &cell);
    // Hidden carries no marker itself, so the lookup goes down to its child Inner, although the
    // parent is inactive.
    EXPECT_EQ(&GetUiGameAction(child("Hidden")), &GetUiGameAction(child("Hidden/Inner"))) << "found while inactive";
    // A node with no marker on it or below it is an error, not a null result.
    EXPECT_THROW(GetUiGameAction(engine::Node::Create("Bare")), InvalidOperationException);

    UiGameAction& plain = GetUiGameAction(child("Plain"));
    EXPECT_FALSE(plain.CheckStateParameter("")) << "with nothing to check";
    // From here the function decides: "(1,2)" starts with "(1," and passes.
    plain.SubscribeCheckFunction([](std::string_view text) { return text.starts_with("(1,"); });
    EXPECT_TRUE(plain.CheckStateParameter("(1,2)"));
    plain.SetCheckString("");
    EXPECT_FALSE(plain.CheckStateParameter("(1,2)")) << "an empty check string clears the function";
    // A check string is compared whole and exactly, so a different case or a trailing space fails.
    plain.SetCheckString("Move");
    EXPECT_TRUE(plain.CheckStateParameter("Move"));
    EXPECT_FALSE(plain.CheckStateParameter("move"));
    EXPECT_FALSE(plain.CheckStateParameter("Move "));

    // The list of markers is read only after a further step. The cell and plain references must
    // not be used beyond this point, while action belongs to the core and stays valid.
    Canvases().DestroyCanvas(canvas);
    Ui.Step();
    EXPECT_THAT(actions.UiGameActions(action), testing::IsEmpty()) << "the marker of a destroyed canvas is gone";
}

}  // namespace
}  // namespace scorvex::test
