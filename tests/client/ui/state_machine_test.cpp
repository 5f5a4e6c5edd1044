// Where a move may go: routes, locks, anchors, pass-through and self-driven states, moves queued in one frame; and
// what a transition does to each canvas of the two states.

#include <gmock/gmock.h>

#include "client/net/bus/screen_events.h"
#include "client/ui/framework/state_markers.h"
#include "engine/core/time.h"
#include "engine/tasks/waits.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// The transitions that the route canvases were given, as "class type".
std::vector<std::string> routeCanvasTransitions;

// Appends one entry per call to the global log, such as "UiRouteKeptCanvas Keep". Whatever is
// neither Keep nor Show is written as Hide.
void NoteTransition(const UiCanvas& canvas, CanvasTransitionType type) {
    using enum CanvasTransitionType;
    routeCanvasTransitions.push_back(canvas.TypeName() + (type == Keep ? " Keep" : type == Show ? " Show" : " Hide"));
}

// Listed by the hub, the pass-through and the layered state, so a move between the hub and the
// layered state keeps it on screen.
class UiRouteKeptCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
    void OnTransitionStarted(const UiStateMoveTransition&, CanvasTransitionType type) override {
        NoteTransition(*this, type);
    }
};

// The layered state alone lists it, so it is shown on the way in from the hub and hidden on the
// way back.
class UiRouteShownCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
    void OnTransitionStarted(const UiStateMoveTransition&, CanvasTransitionType type) override {
        NoteTransition(*this, type);
    }
};

/// Its transition does not end until it is cancelled.
class UiRouteStuckCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
    // The condition is constantly true, so cancelling the token is the one way out of this wait.
    // The type is noted before the wait, since nothing after it would be reached in time.
    engine::Task<> RunTransition(UiStateMoveTransition, CanvasTransitionType type,
                                 engine::CancellationToken token) override {
        NoteTransition(*this, type);
        co_await engine::WaitWhile([] { return true; }, token);
    }
};

// The states name each other as routes in both directions, so they have to be declared before the
// first constructor lists one.
class UiRouteHubState;
class UiRoutePassState;
class UiRouteLockedState;
class UiRouteDrivenState;
class UiRouteLayeredState;

class UiRouteStartState final : public UiState {
public:
    explicit UiRouteStartState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiRouteHubState>()) {}
};

// As an anchor it stops MoveBack(), although the fixture came here from the start state.
class UiRouteHubState final : public UiState, public IAnchorUiState {
public:
    explicit UiRouteHubState(UiStateMachine& machine)
        : UiState(machine, Classes<UiRouteKeptCanvas>(),
                  Classes<UiRoutePassState, UiRouteLockedState, UiRouteDrivenState, UiRouteLayeredState>()) {}
};

// Listed as a route of the hub and leading on to the locked state, but passed over when MoveBack()
// returns from there.
class UiRoutePassState final : public UiState, public IThroughUiState {
public:
    explicit UiRoutePassState(UiStateMachine& machine)
        : UiState(machine, Classes<UiRouteKeptCanvas>(), Classes<UiRouteLockedState>()) {}
};

class UiRouteLockedState final : public UiState {
public:
    explicit UiRouteLockedState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiRouteHubState>()) {}
    // Reads a plain field, so a test can lock and unlock the state while it is current.
    bool IsLocked() const override { return Locked; }

    bool Locked = false;
};

// Its route to the hub is listed, yet a plain MoveTo() does not take it; DriveTo() does.
class UiRouteDrivenState final : public UiState, public ISelfDrivenUiState {
public:
    explicit UiRouteDrivenState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiRouteHubState>()) {}
};

// Names no routes of its own, so the test leaves it with MoveBack(). The order of its canvases
// matters: it gives their sorting orders, 10, 20 and 30.
class UiRouteLayeredState final : public UiState {
public:
    explicit UiRouteLayeredState(UiStateMachine& machine)
        : UiState(machine, Classes<UiRouteKeptCanvas, UiRouteShownCanvas, UiRouteStuckCanvas>()) {}
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
SCORVEX_COMPONENT(UiRouteKeptCanvas, UiCanvas)
SCORVEX_COMPONENT(UiRouteShownCanvas, UiCanvas)
SCORVEX_COMPONENT(UiRouteStuckCanvas, UiCanvas)
}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test begins settled in the hub with an empty transition log. Canvases and states are added
// before Start(), and the first move comes after it.
class StateMachineTest : public UiFixture {
protected:
    StateMachineTest() {
        AddCanvas<UiRouteKeptCanvas>("include: Widgets/Screen\nUiRouteKeptCanvas:\n");
        AddCanvas<UiRouteShownCanvas>("include: Widgets/Screen\nUiRouteShownCanvas:\n");
        AddCanvas<UiRouteStuckCanvas>("include: Widgets/Screen\nUiRouteStuckCanvas:\n");
        States.Add<UiRouteStartState>();
        States.Add<UiRouteHubState>();
        States.Add<UiRoutePassState>();
        States.Add<UiRouteLockedState>();
        States.Add<UiRouteDrivenState>();
        States.Add<UiRouteLayeredState>();
        Start();
        Machine().MoveTo(Hub());
        Settle();
        // Drops what the move into the hub has noted, so that the tests can compare the whole log
        // exactly.
        routeCanvasTransitions.clear();
    }

    UiState& State(std::string_view name) const { return Machine().GetState(name); }
    UiState& Hub() const { return State("UiRouteHubState"); }
    bool IsCurrent(std::string_view name) const { return Machine().IsCurrentState(State(name)); }
};

TEST_F(StateMachineTest, RoutesLocksAndPassThroughStatesDecideWhereMovesAndTheBackKeyGo) {
    Machine().MoveBack();
    // The two-argument form takes the state to leave and then the state to enter; here they are
    // the same.
    Machine().MoveTo(Hub(), Hub());
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteHubState")) << "no way back from an anchor, and no move to the same state";

    std::vector<std::string> entered;
    // Declared after the vector, so it is destroyed first; the handler writes to that vector by
    // reference.
    const engine::Owner listener;
    MessageBroker::Ui.Receive<UiStateIsEnteredEvent>().Subscribe(
        listener, [&](const UiStateIsEnteredEvent& event) { entered.push_back(event.state->Name()); });
    auto& locked = static_cast<UiRouteLockedState&>(State("UiRouteLockedState"));
    // These three moves run in one frame with no Settle() between them. The first makes the
    // pass-through state current at once, so the second, which starts from the hub, is ignored,
    // and the third follows the pass-through state's own route.
    Machine().MoveTo(State("UiRoutePassState"));
    Machine().MoveTo(Hub(), locked);  // the hub is no longer current
    Machine().MoveTo(locked);
    EXPECT_TRUE(IsCurrent("UiRouteLockedState")) << "before either transition has run";
    Settle();
    // Exactly two entries: each accepted move still enters its state in turn, and the ignored one
    // leaves no trace.
    EXPECT_THAT(entered, ElementsAre("UiRoutePassState", "UiRouteLockedState"));

    // The hub is a listed route of this state, so the lock alone can be what refuses both moves.
    locked.Locked = true;
    Machine().MoveTo(Hub());
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteLockedState")) << "a locked state is left neither way";
    locked.Locked = false;
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteHubState")) << "the way back skips the pass-through state";

    // A self-driven state goes only where it has decided to go.
    auto& driven = State("UiRouteDrivenState");
    Machine().MoveTo(driven);
    Settle();
    // All three ordinary ways out are tried. The single error below belongs to
    // MoveToUiMainState(); the other two are refused without a message.
    Machine().MoveTo(Hub());
    Machine().MoveBack();
    Machine().MoveToUiMainState();
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteDrivenState"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("StateMachine.MoveToUiMainState() method is not allowed from "
                                                    "ISelfDrivenStates use UiRouteDrivenState.MoveToUiMainState() "
                                                    "instead")));
    driven.DriveTo<UiRouteHubState>();
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteHubState"));
}

TEST_F(StateMachineTest, ATransitionKeepsSharedCanvasesShowsNewOnesAndWaitsForThemSixSecondsAtMost) {
    auto& layered = State("UiRouteLayeredState");
    // Three canvases at steps of 10 give 30. It is read before the state is entered, so it does
    // not depend on canvases being shown.
    EXPECT_EQ(layered.MaxSortingOrder(), 30);
    Machine().MoveTo(layered);
    // The loop gives up after 20 seconds, so a transition without an end fails the check below
    // instead of hanging the test.
    const double start = engine::Time::Now();
    while (Machine().IsInTransition() && engine::Time::Now() - start < 20) Ui.Step();
    EXPECT_NEAR(engine::Time::Now() - start, 6, 0.1) << "one canvas never ends its transition";
    EXPECT_THAT(routeCanvasTransitions,
                ElementsAre("UiRouteKeptCanvas Keep", "UiRouteShownCanvas Show", "UiRouteStuckCanvas Show"));
    // The pointer parameter serves only to deduce the canvas class. The null pointers passed in
    // are not dereferenced.
    const auto orderOf = [&]<class T>(T*) {
        return Dereference(Canvases().FindCanvas<T>()).EngineCanvas().SortingOrder;
    };
    EXPECT_EQ(orderOf(static_cast<UiRouteKeptCanvas*>(nullptr)), 10);
    EXPECT_EQ(orderOf(static_cast<UiRouteShownCanvas*>(nullptr)), 20);
    EXPECT_EQ(orderOf(static_cast<UiRouteStuckCanvas*>(nullptr)), 30);

    routeCanvasTransitions.clear();
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(IsCurrent("UiRouteHubState"));
    // The hub shares the kept canvas alone, so the other two are hidden, again noted in the order
    // in which the layered state lists them.
    EXPECT_THAT(routeCanvasTransitions,
                ElementsAre("UiRouteKeptCanvas Keep", "UiRouteShownCanvas Hide", "UiRouteStuckCanvas Hide"));
}

}  // namespace
}  // namespace scorvex::test
