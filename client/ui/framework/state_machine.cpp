/*
 * Runs moves between screens in two stages. MoveTo and MoveBack check a request, switch the
 * current state at once and queue a transition; Update later runs the queued transitions one by
 * one in the order of acceptance. The history of left states drives the way back and is emptied
 * whenever an anchor state is entered. Init has to come before any move, since it creates the
 * states from the table and picks the first as current; canvases then load in the background and
 * are offered to every state still waiting for some.
 */
#include "client/ui/framework/state_machine.h"

#include <algorithm>

#include <fmt/ranges.h>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/resources.h"

namespace scorvex {
namespace {

constexpr int SortingOrderWithoutState = 10000;

// Each entry of the list expands to its quoted class name, so the order in this array is the order
// of the .def file.
constexpr std::string_view StateNames[] = {
#define SCORVEX_UI_STATE(Class) #Class,
#include "client/ui/framework/ui_states.def"
#undef SCORVEX_UI_STATE
};

/// Unlisted states come last.
std::ptrdiff_t CreationRank(const UiStateTable::Entry& entry) {
    // A name that is not found gives the end of the array: with three names the ranks are 0 to 2,
    // and an unlisted state gets 3.
    return std::ranges::find(StateNames, entry.Name) - std::begin(StateNames);
}

// Takes the state about to be entered. The anchor test accepts any state with that interface,
// while the two loading states are matched by their exact class.
void ClearCaches(const UiState& state) {
    if (state.Is<IAnchorUiState>()) UiResourcesHelper::ClearCache(CacheType::UiStateBranch);
    if (state.IsExactly<UiMainLoadingState>()) UiResourcesHelper::ClearCache(CacheType::Battle);
    if (state.IsExactly<UiBattleLoadingState>()) UiResourcesHelper::ClearCache(CacheType::City);
}

std::string DescribeRefusal(const UiState& from, const UiState& to, StateMoveType moveType) {
    return Format("isRouteAvailable:{0}, isLocked:{1}", from.IsRouteAvailable(to, moveType),
                  from.IsLockedToMove(to, moveType));
}

}  // namespace

void UiStateTable::Add(Entry entry) {
    std::erase_if(entries_, [&](const Entry& other) { return other.Name == entry.Name; });
    // The upper bound puts an entry behind those of equal rank, so unlisted states keep the order
    // in which they were added.
    const auto place = std::ranges::upper_bound(entries_, CreationRank(entry), {}, CreationRank);
    entries_.insert(place, std::move(entry));
}

UiStateMachine::UiStateMachine(scorvex::UiService& service, UiStateTable states)
    : UiService(service),
      log_(GameLogManager::Default().GetLogger<UiStateMachine>(LogGroup::UiStates)),
      table_(std::move(states)) {
    Parameters.SubscribeAll();
}

// Called in this destructor's body, while the states, the queue and the running task still exist;
// members are destroyed only after it.
UiStateMachine::~UiStateMachine() { EndLifetime(); }

// Start-up

void UiStateMachine::Init() {
    if (std::exchange(isInitialized_, true)) return log_.Error("is Initialized already");
    InitStates();
    // Runs once all states exist, so the first one can already look up others. An empty table
    // leaves no current state.
    if (currentState_) currentState_->Init();
    PreloadCanvases().Forget();
}

void UiStateMachine::InitStates() {
    for (const auto& entry : table_.Entries()) {
        // States are added in the order of the table's entries. FindState pairs the two lists by
        // index, so neither may be reordered or shortened alone.
        UiState& state = *states_.emplace_back(entry.Create(*this));
        state.Log().Debug("UiState \"" + entry.Name + "\" is created");
        // These canvases are looked up, not loaded, and offered before Initialize so that a state
        // can already use them there.
        for (const char* name : {"UiLoadingCanvas", "UiBackgroundCanvas"}) {
            if (auto* canvas = UiService.UiCanvasHelper->FindCanvas(name)) state.TrySetCanvas(*canvas);
        }
        state.Initialize();
        if (!currentState_) currentState_ = &state;
    }
}

engine::Task<> UiStateMachine::PreloadCanvases() {
    UiClasses queue;
    for (const auto& state : states_) {
        if (state->Is<IPreloadedUiState>()) state->FillQueueByCanvases(queue);
    }
    log_.Debug(fmt::format("{}", fmt::join(queue, ", ")));
    // Waits for the end whatever the outcome, so the updates each second start even after a canvas
    // failed to load.
    co_await engine::WhenEnded(CreateCanvases(std::move(queue)));
    UiService.SubscribeEachSecondUpdate(*this);
}

// The queue is taken by value because the coroutine outlives the call that started it. Canvases
// load one after another, and an existing one is offered to the states without a new load.
engine::Task<> UiStateMachine::CreateCanvases(UiClasses canvasQueue) {
    for (const auto& name : canvasQueue) {
        if (auto* canvas = UiService.UiCanvasHelper->FindCanvas(name)) {
            TrySetLoadedCanvas(*canvas);
            continue;
        }
        log_.Debug("Start Loading \"" + name + "\" ");
        const TimeSpan start = Clock::Monotonic();
        const auto canvas = co_await UiService.UiCanvasHelper->CreateCanvasAsync(name);
        log_.DebugFormat("Canvas \"{0}\" is loaded in {1}", name, (Clock::Monotonic() - start).TotalSeconds());
        TrySetLoadedCanvas(*canvas);
        // Spreads the creation over frames instead of stalling a single one.
        co_await engine::NextFrame();
    }
}

void UiStateMachine::TrySetLoadedCanvas(UiCanvas& uiCanvas) {
    for (const auto& state : states_) {
        // Skipping complete states keeps OnLoaded to one call per state here. A state needing two
        // canvases stays incomplete after the first and is notified when the second arrives.
        if (state->IsCanvasesLoaded()) continue;
        state->TrySetCanvas(uiCanvas);
        if (state->IsCanvasesLoaded()) state->OnLoaded();
    }
}

// The states

void UiStateMachine::EachSecondUpdate() {
    if (!currentState_) return;
    currentState_->EachSecondUpdate();
    currentState_->OnEachSecondUpdate();
}

bool UiStateMachine::IsCurrentStateContainsCanvas(const UiCanvas& canvas) const {
    return currentState_ && currentState_->ContainsCanvas(canvas);
}

bool UiStateMachine::IsStateProvidesParameterType(const std::type_info& type) const {
    return currentState_ && currentState_->ProvidesParameterType(type);
}

int UiStateMachine::MaxSortingOrder() const {
    return currentState_ ? currentState_->MaxSortingOrder() : SortingOrderWithoutState;
}

UiState* UiStateMachine::FindState(std::string_view className) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (table_.Entries()[i].Name == className) return states_[i].get();
    }
    return nullptr;
}

UiState& UiStateMachine::GetState(std::string_view className) const {
    if (auto* state = FindState(className)) return *state;
    throw ArgumentOutOfRangeException(std::string(className), "StatesDictionary does not contain state: T");
}

void UiStateMachine::LoadCanvasesAhead(std::string_view className) {
    // A canvas asked for twice is loaded once: the move to the state later waits for the same load.
    if (UiState* state = FindState(className)) state->LoadCanvases().Forget();
}

// Moves

UiState* UiStateMachine::FindTarget(std::string_view stateName) const {
    UiState* state = FindState(stateName);
    if (!state) log_.Warn(fmt::format("Can't move to state \"{}\" because it is not registered", stateName));
    return state;
}

void UiStateMachine::NamedMove(const std::string& stateName) {
    if (currentState_ && currentState_->Is<ISelfDrivenUiState>()) {
        log_.Error(fmt::format(
            "StateMachine.MoveTo{0}() method is not allowed from ISelfDrivenStates use {1}.MoveTo{0}() instead",
            stateName, currentState_->Name()));
    }
    if (UiState* target = FindTarget(stateName)) MoveTo(*target);
}

void UiStateMachine::MoveTo(UiState& nextState) {
    RequireNotNull(currentState_, "fromState");
    MoveTo(*currentState_, nextState);
}

void UiStateMachine::MoveTo(UiState& fromState, UiState& nextState) {
    const std::string from = fromState.Name();
    const std::string to = nextState.Name();
    log_.Debug(fmt::format(R"(Move to from:"{}" to:"{}")", from, to));

    const auto refusal = fmt::format(R"(Can't move from state "{}" to "{}" because )", from, to);
    // A move requested for a state that has since been left is dropped, so a late callback cannot
    // pull the player off the present screen.
    if (&fromState != currentState_) {
        return log_.Warn(refusal + "it is move not from currentState:" + Dereference(currentState_).Name());
    }
    if (&fromState == &nextState) return log_.Warn(refusal + "it is the same state");
    if (fromState.IsLockedToMove(nextState, StateMoveType::Forward)) {
        return log_.Debug(fmt::format(R"({}"{}" is LockedToMove - {})", refusal, from,
                                      DescribeRefusal(fromState, nextState, StateMoveType::Forward)));
    }

    // Through states are left out, so going back skips them. The push must precede Accept:
    // entering an anchor clears the history, and a later push would leave an entry behind.
    if (!fromState.Is<IThroughUiState>()) statesHistory_.push_back(&fromState);
    const UiStateMoveTransition transition{&nextState, &fromState, StateMoveType::Forward};
    Accept(transition);
    log_.Debug("MoveTo " + transition.ToString());
}

void UiStateMachine::MoveBack() {
    if (auto* popups = UiService.FindUiHelper<UiPopUpHelper>()) popups->ClosePopUp();
    // An open popup uses up the call, even if it does not close, and the screen stays.
    if (auto* popup = UiService.UiCanvasHelper->FindCanvas<UiPopupCanvas>(); popup && popup->Any()) {
        popup->TryToClose();
        return;
    }
    if (!CanMoveBack()) return;

    // Entries equal to the current state are dropped. Going M, A, a through state and A again
    // leaves the history M, A; the first pop yields A, which is skipped, and the move goes to M.
    while (!statesHistory_.empty()) {
        UiState* previous = statesHistory_.back();
        statesHistory_.pop_back();
        if (previous != currentState_) return Accept({previous, currentState_, StateMoveType::Backward});
    }
}

bool UiStateMachine::CanMoveBack() const {
    if (currentState_ && currentState_->Is<IAnchorUiState>()) {
        log_.Debug("Can't move back from state \"" + currentState_->Name() + "\" because it is anchor state");
        return false;
    }
    if (statesHistory_.empty()) return false;

    // A history with entries implies a current state, as only an accepted move from the current
    // state adds one.
    const UiState& previous = *statesHistory_.back();
    if (!currentState_->IsLockedToMove(previous, StateMoveType::Backward)) return true;
    log_.DebugFormat(
        R"(Can't move back from state "{0}" to state "{1}" because validation is LockedToMove: isDisconnected:{2}, {3})",
        currentState_->Name(), previous.Name(), CoreService().ConnectionService.IsDisconnected(),
        DescribeRefusal(*currentState_, previous, StateMoveType::Backward));
    return false;
}

void UiStateMachine::Accept(const UiStateMoveTransition& transition) {
    // Every change of the current state by a move is queued here, so the last queued target is the
    // current state.
    moveStatesQueue_.push_back(transition);
    SetCurrentState(*transition.UiStateToMove);
}

void UiStateMachine::SetCurrentState(UiState& newState) {
    // Switched before publishing, so that listeners asking for the current state get the new one.
    UiState* previous = std::exchange(currentState_, &newState);
    MessageBroker::Ui.Publish(UiStateIsChangedEvent{.previousState = previous, .newState = newState});
    log_.Debug("CurrentState is change from:" + previous->Name() + ", to:" + newState.Name());
    if (newState.Is<IAnchorUiState>()) statesHistory_.clear();
}

// Transitions

void UiStateMachine::Update() {
    // Keeps transitions from overlapping. After quick moves from A to B to C the current state is
    // C, while A to B still runs first and B to C starts in a later update.
    if (transitionTask_.IsPending() || moveStatesQueue_.empty()) return;
    transitionTask_ = StartTransition();
    transitionTask_.Forget();
}

engine::Task<> UiStateMachine::StartTransition() {
    // Copied, since the pop destroys the queued element while this coroutine still needs it across
    // its waits.
    const UiStateMoveTransition transition = moveStatesQueue_.front();
    moveStatesQueue_.pop_front();
    UiState& from = *transition.UiStateFromMove;
    UiState& to = *transition.UiStateToMove;
    // Done before the transition, so that what it loads for the new state is not thrown out again.
    ClearCaches(to);

    const engine::CancellationSource cancellation;
    const auto status = co_await engine::WhenEnded(from.TransitionCoroutine(transition, cancellation.Token()));
    // The transition has ended by now; cancelling tells work that still holds its token to stop.
    cancellation.Cancel();

    if (status == engine::TaskStatus::Failed) {
        log_.Error("Transition " + from.Name() + " - " + to.Name() + " is failed!!!!");
        // The current state already changed when the move was accepted, so recovery is an ordinary
        // move back, queued for a later update. The final event is not published for the failed
        // transition.
        MoveBack();
        co_return;
    }
    // A canceled transition also counts as finished and is announced like a successful one.
    MessageBroker::Ui.Publish(UiStateIsFinallyChangedEvent{.previousState = from, .newState = to});
    log_.DebugFormat("State transition completed, status is: {0}, transition: {1}",
                     status == engine::TaskStatus::Succeeded ? "Succeeded" : "Canceled", transition);
}

}  // namespace scorvex
