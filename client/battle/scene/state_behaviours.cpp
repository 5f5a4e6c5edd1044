/*
 * Turns the events of animation states into effects on the figure that the animator sits on. Most
 * behaviours keep no state of their own: they look at the state that was entered or left and at
 * the layer's current or next one, then send a message by name to the node or write a parameter or
 * the node's place. Weapon visibility is different, as its choices live in one map shared by all
 * fighters. `RegisterStateBehaviours` must have run before controllers can refer to these classes
 * by name.
 */
#include "client/battle/scene/state_behaviours.h"

#include "client/battle/entities/contracts.h"
#include "client/net/logging/game_log.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"

namespace scorvex {

using engine::Animator;
using engine::StateInfo;

namespace {

// States are compared by the hash of their name, so the spelling and case must match the
// controller's exactly.
bool IsNamed(const StateInfo& state, const std::string& name) { return state.IsName(engine::NameHash(name)); }

}  // namespace

// Looks at layer 0 whichever layer the event came from. Leaving a state tagged "Stoping" while
// "Stand" is current sends both messages, the stop first. `standsUp` is read before anything is
// sent, so a receiver that changes the animator cannot alter whether the second one follows.
void MovementBehaviour::OnStateExit(Animator& animator, const StateInfo& state, int /*layer*/) {
    engine::Node& node = animator.GetNode();
    const bool standsUp = IsNamed(animator.CurrentState(0), "Stand");
    if (IsNamed(animator.CurrentState(0), "Idle") || IsNamed(animator.NextState(0), "Idle") || state.IsTag("Stoping") ||
        IsNamed(state, "Stand")) {
        node.Send("OnStopMovement");
    }
    if (standsUp) node.Send("AnalizePath", "-1");
}

void WeaponBehaviourReload::OnStateExit(Animator& animator, const StateInfo& /*state*/, int /*layer*/) {
    animator.GetNode().Send("OnReloadComplete");
}

void ShotBehaviour::OnStateExit(Animator& animator, const StateInfo& /*state*/, int /*layer*/) {
    animator.GetNode().Send("OnShotAnimationEnd");
}

// The fighter is searched for among the parents while the handle is empty, and kept after that;
// the result is null when there is none.
ICharacter* WeaponVisibilityBehaviour::Card(Animator& animator) {
    if (!card) card = animator.GetNode().GetComponentInParent<ICharacter>();
    return card.Get();
}

void WeaponVisibilityBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int /*layer*/) {
    SetVisibleWeapon(Card(animator), !state.IsTag(noweapon_tag));
}

// Judges the state the layer is in now, not the one being left, so that going from one hiding
// state to another does not bring the weapon back.
void WeaponVisibilityBehaviour::OnStateExit(Animator& animator, const StateInfo& /*state*/, int layer) {
    SetVisibleWeapon(Card(animator), !animator.CurrentState(layer).IsTag(noweapon_tag));
}

std::unordered_map<std::int32_t, bool>& WeaponVisibilityBehaviour::isWeaponVisibleByCharacter() {
    static std::unordered_map<std::int32_t, bool> visible;
    return visible;
}

// The choice is stored even when the fighter has no weapon or is hidden itself. With `visible`
// true on a hidden fighter, the map holds true but the weapon stays off. Fighters without a model
// share the entry of id 0.
void WeaponVisibilityBehaviour::SetVisibleWeapon(ICharacter* card, bool visible) {
    if (!card) return;
    const std::int32_t id = card->model() ? card->model()->Id : 0;
    auto& shown = isWeaponVisibleByCharacter();
    shown[id] = visible;
    if (IWeapon* weapon = card->Weapon()) weapon->SetVisible(card->Visible() && shown[id]);
}

// Checked on every update, since the transition begins while the state is still running; writing 0
// again during it changes nothing.
void ResetIdleTypeBehaviour::OnStateUpdate(Animator& animator, const StateInfo& /*state*/, int layer) {
    if (animator.IsInTransition(layer) && animator.TransitionName(layer) == exitTimeTransitionName) {
        animator.SetInteger("IdleType", 0);
    }
}

void RandomState::OnStateMachineEnter(Animator& animator, int /*layer*/) {
    // With the default range of 0 to 1 the result is always 0; a range of 0 to 3 gives 0, 1 or 2.
    animator.SetInteger(parameterName, engine::RandomInt(minRange, maxRange));
}

void RootMotionApply::OnStateMove(Animator& animator, const StateInfo& /*state*/, int /*layer*/) {
    engine::Node& node = animator.GetNode();
    node.SetPosition(animator.RootPosition());
    node.SetRotation(animator.RootRotation());
}

void SendMessageBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
    Dispatch(StateAction::StateSendMessage::OnStateEnter, animator, state, layer);
}

void SendMessageBehaviour::OnStateExit(Animator& animator, const StateInfo& state, int layer) {
    Dispatch(StateAction::StateSendMessage::OnStateExit, animator, state, layer);
}

// Walks a copy of the list, so a receiver that changes `messages` does not disturb the loop. The
// state passed in counts as the current one, for entering and leaving alike.
void SendMessageBehaviour::Dispatch(StateAction::StateSendMessage when, Animator& animator, const StateInfo& state,
                                    int layer) const {
    // Each message is judged by its own condition: one that is sent says nothing of the next.
    for (const StateAction& message : std::vector<StateAction>(messages)) {
        if (message.stateDispatch != when) continue;
        const auto matches = [&](const StateInfo& info, const std::string& name) {
            return message.byTagName ? info.IsTag(name) : IsNamed(info, name);
        };
        const bool current = matches(state, message.currentStateName);
        const bool next = matches(animator.NextState(layer), message.nextStateName);
        bool holds = true;
        // With `CurrentAndNext`, "Idle" as current and "Walk" as next, the message goes out only
        // if both match; with `Any` the two names play no part.
        switch (message.state) {
            case StateAction::State::Any: break;
            case StateAction::State::Current: holds = current; break;
            case StateAction::State::Next: holds = next; break;
            case StateAction::State::CurrentAndNext: holds = current && next; break;
        }
        if (!holds) continue;
        // The message is sent whatever its options are; they decide only whether a missing
        // receiver is logged.
        if (!animator.GetNode().Send("OnAnimatorEvent", message.methodName) &&
            message.options == SendMessageOptions::RequireReceiver) {
            GameLogManager::Default()
                .GetLogger<SendMessageBehaviour>(LogGroup::TacticalView)
                .Error("'OnAnimatorEvent' with '" + message.methodName + "' has no receiver");
        }
    }
}

SCORVEX_RECORD(WeaponVisibilityBehaviour, noweapon_tag)
SCORVEX_RECORD(ResetIdleTypeBehaviour, exitTimeTransitionName)
SCORVEX_RECORD(RandomState, minRange, maxRange, parameterName)
SCORVEX_RECORD(StateAction, methodName, options, stateDispatch, state, byTagName, currentStateName, nextStateName)
SCORVEX_RECORD(SendMessageBehaviour, messages)

void RegisterStateBehaviours() {
    engine::StateBehaviours& classes = engine::StateBehaviourClasses();
    // The strings are the keys that controller files use, so a renamed struct must keep its old
    // string here.
    classes.Add<MovementBehaviour>("MovementBehaviour");
    classes.Add<WeaponBehaviourReload>("WeaponBehaviourReload");
    classes.Add<ShotBehaviour>("ShotBehaviour");
    classes.Add<WeaponVisibilityBehaviour>("WeaponVisibilityBehaviour");
    classes.Add<ResetIdleTypeBehaviour>("ResetIdleTypeBehaviour");
    classes.Add<RandomState>("RandomState");
    classes.Add<RootMotionApply>("RootMotionApply");
    classes.Add<SendMessageBehaviour>("SendMessageBehaviour");
}

}  // namespace scorvex
