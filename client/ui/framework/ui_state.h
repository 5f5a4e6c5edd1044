#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "base/subscription.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/framework/transition.h"
#include "client/ui/framework/ui_class.h"
#include "client/ui/framework/ui_context.h"
#include "engine/tasks/waits.h"

namespace scorvex {

class IUiStateParameter;
class UiCanvas;

#define SCORVEX_UI_STATE(Class) class Class;
#include "client/ui/framework/ui_states.def"
#undef SCORVEX_UI_STATE

// The canvases that most states list.
class UiBackgroundCanvas;
class UiTopPanelCanvas;

/// One screen of the game: the canvases it shows, lowest first, and the states it may move on to.
///
///     class UiDailyQuestState final : public UiState, public IPreloadedUiState {
///     public:
///         explicit UiDailyQuestState(UiStateMachine& machine)
///             : UiState(machine, Classes<UiBackgroundCanvas, UiDailyQuestsCanvas, UiTopPanelCanvas>(),
///                       Classes<UiBankState, UiRewardState>()) {}
///     };
///
/// A state becomes current as soon as a move is accepted. It is entered later, when its canvases exist.
class UiState : public engine::Owner, public UiContext {
public:
    UiState(UiStateMachine& stateMachine, UiClasses canvases, UiClasses routes = {});

    /// The class name. Not for constructors.
    std::string Name() const;
    /// For a marker, or a class of state.
    template <class T>
    bool Is() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
    /// Whether it is of exactly that class, which may be incomplete.
    template <class T>
    bool IsExactly() const {
        return Name() == NameOfClass<T>();
    }

    scorvex::CoreService& CoreService() const override;
    bool IsCurrentState() const;

    // Routes.

    /// While true, no move leaves this state.
    virtual bool IsLocked() const { return false; }
    bool IsRouteAvailable(const UiState& state, StateMoveType moveType) const;
    bool IsLockedToMove(const UiState& state, StateMoveType moveType) const;
    void MoveTo(UiState& nextState);
    /// How a self-driven state moves: makes the state of class `T` the one that is allowed, and goes there.
    template <class T>
    void DriveTo() {
        DriveTo(NameOfClass<T>());
    }
    void DriveTo(std::string_view stateName);

    // Canvases.

    /// One of the state's canvases; fails while it is not loaded.
    template <class T>
    T& Canvas() const {
        return static_cast<T&>(Canvas(NameOfClass<T>()));
    }
    UiCanvas& Canvas(std::string_view canvasName) const;
    bool ContainsCanvas(const UiCanvas& canvas) const;
    bool IsCanvasesLoaded() const { return isCanvasesLoaded_; }
    /// The order of its topmost canvas.
    int MaxSortingOrder() const;

    bool ProvidesParameterType(const std::type_info& valueType) const;

    UiClasses PossibleRoutesSet;
    /// The only state that a self-driven one may move to. Leaving clears it.
    UiState* NextAvailableState = nullptr;

protected:
    /// Once, right after construction.
    virtual void Initialize() {}
    /// Once, and only for the state that the machine starts in, when all states exist.
    virtual void Init() {}
    /// The last of its canvases has arrived.
    virtual void OnLoaded() {}
    /// Gives each canvas its sorting order and its `EnterToState`.
    virtual void OnEnterForCanvases();
    /// After `OnEnterForCanvases`, and before the canvases are shown. It may move on at once.
    virtual void OnEnter() {}
    /// The canvases have finished moving, on the way in or out.
    virtual void OnTransitionEnded(const UiStateMoveTransition& /*transition*/) {}
    /// Passes the tick to the canvases.
    virtual void EachSecondUpdate();
    virtual void OnEachSecondUpdate() {}
    virtual void OnExit() {}
    /// Gives each canvas its `ExitFromState`.
    virtual void OnExitForCanvases();
    virtual void UnloadCanvases();

    /// Declares parameters that the state's canvases may follow; see `UiCanvas::IsParameterProvided`.
    template <class... Parameters>
    void Provide(const Parameters&... parameters) {
        (parametersTypes_.emplace_back(parameters.ValueType()), ...);
    }

    GameLog& Log() const;

    /// Subscriptions that end when the state is left.
    SubscriptionBag DisposeOnExit;

private:
    friend class UiStateMachine;

    void Enter();
    void Exit();
    void TrySetCanvas(UiCanvas& canvas);
    void FillQueueByCanvases(UiClasses& queue) const;
    engine::Task<> LoadCanvases();
    engine::Task<> TransitionCoroutine(UiStateMoveTransition transition, engine::CancellationToken token);
    std::vector<engine::Task<>> StartCanvasTransitions(const UiStateMoveTransition& transition,
                                                       const engine::CancellationToken& token) const;
    UiCanvas* FindCanvas(std::string_view canvasName) const;
    /// Those that have arrived, lowest first.
    std::vector<UiCanvas*> Canvases() const;

    UiStateMachine& stateMachine_;
    UiClasses canvasTypes_;
    std::vector<engine::Handle<UiCanvas>> canvasesSet_;
    std::vector<std::type_index> parametersTypes_;
    bool isCanvasesLoaded_;
    bool isEntered_ = false;
};

}  // namespace scorvex
