#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/enums.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/handle.h"

// The behaviours that the fighters' animation controllers attach to their states: they tell the figure's components
// what the controller did (a walk or a reload that ended, a named moment), pick idle variants and clear parameters.
namespace scorvex {

class ICharacter;

/// When a walk's state is left towards a halt: "OnStopMovement" to the figure, and "AnalizePath" with -1 when it
/// stands up, so that its movement either walks on along the path or ends there.
struct MovementBehaviour final : engine::StateBehaviour {
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

/// "OnReloadComplete" to the figure when its reload state is left.
struct WeaponBehaviourReload final : engine::StateBehaviour {
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

/// "OnShotAnimationEnd" to the figure when its shot state is left.
struct ShotBehaviour final : engine::StateBehaviour {
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

/// Shows the fighter's weapon in every state but those tagged `noweapon_tag`, as each such state is entered and left.
struct WeaponVisibilityBehaviour final : engine::StateBehaviour {
    SCORVEX_POLYMORPHIC_BEHAVIOUR

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;

    /// Remembers whether the fighter's animation shows its weapon; the weapon shows only while the fighter does too.
    static void SetVisibleWeapon(ICharacter* card, bool visible);
    /// Forgets every fighter's choice, as a new run of the app would.
    static void ResetVisibility() { isWeaponVisibleByCharacter().clear(); }

    std::string noweapon_tag = "HideWeapon";

private:
    ICharacter* Card(engine::Animator& animator);
    /// By entity id, for every fighter of the run.
    static std::unordered_map<std::int32_t, bool>& isWeaponVisibleByCharacter();

    engine::Handle<ICharacter> card;
};

/// Clears "IdleType" while the layer leaves its state by the transition of that name, so that an idle that has played
/// once is not started again.
struct ResetIdleTypeBehaviour final : engine::StateBehaviour {
    SCORVEX_POLYMORPHIC_BEHAVIOUR

    void OnStateUpdate(engine::Animator& animator, const engine::StateInfo& state, int layer) override;

    std::string exitTimeTransitionName = "HasExitTime";
};

/// Picks a variant when its group is entered: the integer parameter becomes a whole number from `minRange` up to but
/// excluding `maxRange`.
struct RandomState final : engine::StateBehaviour {
    SCORVEX_POLYMORPHIC_BEHAVIOUR

    void OnStateMachineEnter(engine::Animator& animator, int layer) override;

    std::int32_t minRange = 0;
    std::int32_t maxRange = 1;
    std::string parameterName;
};

/// Puts the figure where its state's root motion takes it.
struct RootMotionApply final : engine::StateBehaviour {
    void OnStateMove(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

/// Whether a message must find a component that hears it; one that finds none is logged.
enum class SendMessageOptions : std::int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };
SCORVEX_ENUM(SendMessageOptions, RequireReceiver, DontRequireReceiver)

/// A named moment that a state sends to the figure as it is entered or left, when the states around it are the ones
/// named.
struct StateAction {
    enum class StateSendMessage : std::int32_t { OnStateEnter = 0, OnStateExit = 1 };
    enum class State : std::int32_t { Any = 0, Current = 1, Next = 2, CurrentAndNext = 3 };

    static const RecordType& Table();

    std::string methodName;
    SendMessageOptions options = SendMessageOptions::RequireReceiver;
    StateSendMessage stateDispatch = StateSendMessage::OnStateEnter;
    State state = State::Any;
    /// The names below are the states' tags.
    bool byTagName = false;
    std::string currentStateName;
    std::string nextStateName;
};
SCORVEX_ENUM(StateAction::StateSendMessage, OnStateEnter, OnStateExit)
SCORVEX_ENUM(StateAction::State, Any, Current, Next, CurrentAndNext)

/// Sends "OnAnimatorEvent" with each message's name whose own condition holds: those of `OnStateEnter` when its state
/// is entered, those of `OnStateExit` when it is left, in list order.
struct SendMessageBehaviour final : engine::StateBehaviour {
    SCORVEX_POLYMORPHIC_BEHAVIOUR

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;

    std::vector<StateAction> messages;

private:
    void Dispatch(StateAction::StateSendMessage when, engine::Animator& animator, const engine::StateInfo& state,
                  int layer) const;
};

/// Adds the battle's behaviours to the engine's classes, under the names that controller files give them.
void RegisterStateBehaviours();

}  // namespace scorvex
