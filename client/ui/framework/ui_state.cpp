/*
 * Runs one screen's life: gathering its canvases, deciding which moves it allows, and handing over
 * to the next state. Canvases arrive one at a time through `TrySetCanvas`, which sets the loaded
 * flag that entering, ticking, leaving and unloading check before they touch a canvas.
 * `TransitionCoroutine` runs on the state being left; it loads the target's canvases, exits this
 * state, enters the target and then waits for the canvas animations. Canvases are matched by class
 * name and may be shared between states, so they are told who owns them.
 */
#include "client/ui/framework/ui_state.h"

#include <algorithm>

#include <fmt/ranges.h>

#include "base/class_name.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"

namespace scorvex {
namespace {

constexpr int SortingOrderStep = 10;
constexpr float TransitionTimeLimit = 6;

bool Contains(const UiClasses& classes, std::string_view name) { return std::ranges::count(classes, name) > 0; }

}  // namespace

std::string UiStateMoveTransition::ToString() const {
    const auto nameOf = [](const UiState* state) { return state ? state->Name() : ""; };
    return fmt::format("moveType:{}, stateFromMove:{}, stateToMove:{}", EnumName(MoveType), nameOf(UiStateFromMove),
                       nameOf(UiStateToMove));
}

// A state that lists no canvases counts as loaded from the start. The flag reads the member, since
// the parameter has been moved from by then.
UiState::UiState(UiStateMachine& stateMachine, UiClasses canvases, UiClasses routes)
    : PossibleRoutesSet(std::move(routes)),
      stateMachine_(stateMachine),
      canvasTypes_(std::move(canvases)),
      isCanvasesLoaded_(canvasTypes_.empty()) {}

std::string UiState::Name() const { return ClassName(typeid(*this)); }
GameLog& UiState::Log() const { return GameLogManager::Default().GetLogger(typeid(*this), LogGroup::UiStates); }
CoreService& UiState::CoreService() const { return stateMachine_.CoreService(); }
bool UiState::IsCurrentState() const { return stateMachine_.IsCurrentState(*this); }

bool UiState::ProvidesParameterType(const std::type_info& valueType) const {
    return std::ranges::count(parametersTypes_, std::type_index(valueType)) > 0;
}

// Routes

bool UiState::IsRouteAvailable(const UiState& state, StateMoveType moveType) const {
    // A self-driven state ignores both its route list and the direction: only the target set in
    // `NextAvailableState` passes, and nothing does while that is null.
    if (Is<ISelfDrivenUiState>()) return &state == NextAvailableState;
    return moveType == StateMoveType::Backward || Contains(PossibleRoutesSet, state.Name());
}

bool UiState::IsLockedToMove(const UiState& state, StateMoveType moveType) const {
    return !IsRouteAvailable(state, moveType) || IsLocked();
}

void UiState::MoveTo(UiState& nextState) { stateMachine_.MoveTo(*this, nextState); }

void UiState::DriveTo(std::string_view stateName) {
    UiState* target = stateMachine_.FindTarget(stateName);
    if (!target) return;
    // Set before the move, because the route check compares the target with this field.
    NextAvailableState = target;
    MoveTo(*target);
}

// Canvases

UiCanvas* UiState::FindCanvas(std::string_view canvasName) const {
    for (const auto& canvas : canvasesSet_) {
        if (canvas && !canvas->IsDestroyed() && canvas->TypeName() == canvasName) return canvas.Get();
    }
    return nullptr;
}

UiCanvas& UiState::Canvas(std::string_view canvasName) const {
    if (auto* canvas = FindCanvas(canvasName)) return *canvas;
    throw InvalidOperationException(fmt::format("Canvas {} of {} is not loaded.", canvasName, Name()));
}

std::vector<UiCanvas*> UiState::Canvases() const {
    std::vector<UiCanvas*> canvases;
    // Follows the declared list rather than the order of arrival, which is what keeps the lowest
    // canvas first. One that has not arrived or is destroyed is skipped.
    for (const auto& name : canvasTypes_) {
        if (auto* canvas = FindCanvas(name)) canvases.push_back(canvas);
    }
    return canvases;
}

bool UiState::ContainsCanvas(const UiCanvas& canvas) const { return FindCanvas(canvas.TypeName()) == &canvas; }
// Three canvases give 30, the order that `OnEnterForCanvases` hands to the last of 10, 20 and 30.
int UiState::MaxSortingOrder() const { return SortingOrderStep * static_cast<int>(canvasTypes_.size()); }

void UiState::TrySetCanvas(UiCanvas& canvas) {
    if (Contains(canvasTypes_, canvas.TypeName())) {
        canvas.RememberOwnerState(*this);
        if (!ContainsCanvas(canvas)) canvasesSet_.emplace_back(canvas);
    }
    // Complete once each canvas has been offered here, not merely made: a start-up canvas that is in the registry
    // before the state's queue has offered it would otherwise be missing from the state when it is entered.
    isCanvasesLoaded_ = Canvases().size() == canvasTypes_.size();
}

void UiState::FillQueueByCanvases(UiClasses& queue) const {
    for (const auto& name : canvasTypes_) {
        if (!Contains(queue, name)) queue.push_back(name);
    }
    Log().Debug(fmt::format("UiCanvases: {}", fmt::join(canvasTypes_, ", ")));
}

engine::Task<> UiState::LoadCanvases() {
    if (isCanvasesLoaded_) return {};
    UiClasses queue;
    FillQueueByCanvases(queue);
    return stateMachine_.CreateCanvases(std::move(queue));
}

void UiState::UnloadCanvases() {
    if (!isCanvasesLoaded_) return;
    for (UiCanvas* canvas : Canvases()) {
        // A canvas that another state still owns survives. One destroyed canvas is enough to clear
        // the flag, so that the next `LoadCanvases` asks for them again.
        if (canvas->TryUnloadAndDestroy(*this)) isCanvasesLoaded_ = false;
    }
    std::erase_if(canvasesSet_, [](const auto& canvas) { return !canvas || canvas->IsDestroyed(); });
}

// Entering and leaving

void UiState::Enter() {
    Log().Debug("Enter to " + Name());
    isEntered_ = true;
    OnEnterForCanvases();
    OnEnter();
    MessageBroker::Ui.Publish(UiStateIsEnteredEvent{.state = this});
}

void UiState::Exit() {
    isEntered_ = false;
    NextAvailableState = nullptr;
    Log().Debug("Exit from " + Name());
    DisposeOnExit.Clear();
    OnExit();
    OnExitForCanvases();
    // In a transition the target has loaded by now and is an owner of any canvas the two states
    // share, so unloading here spares those.
    if (Is<IDisposableUiState>()) {
        Log().Debug("UnloadCanvases");
        UnloadCanvases();
    }
}

void UiState::OnEnterForCanvases() {
    if (!isCanvasesLoaded_) return;
    int order = 0;
    for (UiCanvas* canvas : Canvases()) {
        canvas->IsPopUp = false;
        canvas->SetSortingOrder(order += SortingOrderStep);
        canvas->EnterToState(*this);
    }
}

void UiState::OnExitForCanvases() {
    if (!isCanvasesLoaded_) return;
    for (UiCanvas* canvas : Canvases()) canvas->ExitFromState(*this);
}

void UiState::EachSecondUpdate() {
    if (!isCanvasesLoaded_) return;
    for (UiCanvas* canvas : Canvases()) canvas->EachSecondUpdate();
}

engine::Task<> UiState::TransitionCoroutine(UiStateMoveTransition transition, engine::CancellationToken token) {
    UiState& target = *transition.UiStateToMove;
    // Held by handle, as the canvas may be destroyed while the load is awaited.
    const engine::Handle<UiCanvas> loadingText = UiCanvasHelper().FindCanvas("UiLoadingTextCanvas");
    if (loadingText && !target.isCanvasesLoaded_ && !stateMachine_.IsBattleState()) loadingText->Show();
    // `WhenEnded` yields a status instead of throwing, so the loading text is hidden on failure
    // too. A failed load throws before `Exit`, which leaves this state entered.
    const engine::TaskStatus loading = co_await engine::WhenEnded(target.LoadCanvases());
    if (loadingText) loadingText->Hide();
    if (loading != engine::TaskStatus::Succeeded) {
        throw InvalidOperationException("The canvases of " + target.Name() + " could not be loaded.");
    }

    if (target.isEntered_) co_return;  // the way back from a transition that failed before it changed anything

    Exit();
    target.Enter();
    // Waits for all the animations or for six seconds, whichever comes first: animations of two
    // seconds end the wait after two, and one that never finishes cannot hold up the end hooks.
    const std::vector<engine::Task<>> ends{engine::WhenAll(StartCanvasTransitions(transition, token)),
                                           engine::WaitSeconds(TransitionTimeLimit, token)};
    co_await engine::WhenAny(ends);
    OnTransitionEnded(transition);
    target.OnTransitionEnded(transition);
}

std::vector<engine::Task<>> UiState::StartCanvasTransitions(const UiStateMoveTransition& transition,
                                                            const engine::CancellationToken& token) const {
    using enum CanvasTransitionType;
    const UiState& target = *transition.UiStateToMove;
    std::vector<engine::Task<>> tasks;
    // With A and B here and B and C in the target, A hides, B is kept and C is shown. The second
    // loop skips B, so it is not transitioned twice.
    for (UiCanvas* canvas : Canvases()) {
        tasks.push_back(canvas->RunTransition(transition, target.ContainsCanvas(*canvas) ? Keep : Hide, token));
    }
    for (UiCanvas* canvas : target.Canvases()) {
        if (!ContainsCanvas(*canvas)) tasks.push_back(canvas->RunTransition(transition, Show, token));
    }
    return tasks;
}

}  // namespace scorvex
