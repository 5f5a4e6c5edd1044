/*
 * Plays a single hammer blow on the target. The sequence only turns the fighter, starts the
 * animation and waits; the animation's events put the hammer in the hand, show the hit, take the
 * hammer away and finally let the sequence go on.
 */
#include "client/battle/presentations/signature/hammer_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(HammerAbilityBehaviour, SignatureAbilityBehaviour, weapon)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;

/// The blow: damage on every entry that changed; light, caption and the blow's text on all but the owner.
constexpr SignatureAbilityBehaviour::HitRow HammerHit{.damage = Who::Every,
                                                      .lighting = Who::EveryButOwner,
                                                      .label = Who::EveryButOwner,
                                                      .labelEffect = BaseAbilityBehaviour::AbilityTypeEffect::Negative,
                                                      .weaponText = Who::EveryButOwner};

}  // namespace

HammerAbilityBehaviour::HammerAbilityBehaviour() {
    // These strings must match the animation's event names, or the handler is never called.
    Expose("OnEquipHummer", [this] { OnEquipHummer(); });
    Expose("OnHummerHit", [this] { OnHummerHit(); });
    Expose("OnUnEquipHummer", [this] { OnUnEquipHummer(); });
    Expose("OnHummerComplete", [this] { OnHummerComplete(); });
}

SequencePtr HammerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // The default AnimationStart is used, and OnHummerComplete ends the wait.
    AddAnimationSteps(Facing::ToTarget, AnimationStart{});
    return actions;
}

void HammerAbilityBehaviour::OnEquipHummer() {
    if (ActivatedAbility()) EquipProp(weapon, Holder::RightHand, true);
}

void HammerAbilityBehaviour::OnHummerHit() {
    if (ActivatedAbility()) ShowHits(HammerHit);
}

void HammerAbilityBehaviour::OnUnEquipHummer() {
    // Separate from completion, so the hand is empty while the animation plays out.
    if (ActivatedAbility()) DestroyProp();
}

void HammerAbilityBehaviour::OnHummerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
