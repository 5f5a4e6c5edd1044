/*
 * Builds battle events by pairing a kind tag with the payload struct that belongs to it, and reads
 * the target back out of whichever payload an event holds. The private constructor does not
 * compare the tag with the payload, so the pairs written here are what keeps `Type()` in step with
 * the accessor that returns non-null. Entity handles and texts are taken by value and moved into
 * the payload, whose fields are filled by position in their declared order.
 */
#include "shared/data/formulas/entity_events.h"

namespace scorvex {

// The entity is stored as `Victim`, so `Target()` finds nothing in a kill event.
EntityEvents EntityEvents::NewKillEvent(Shared<BattleEntity> victim) {
    return {EntityEvent::Kill, KillEvent{std::move(victim)}};
}

EntityEvents EntityEvents::NewMoveEvent(std::int32_t distanceTraveled) {
    return {EntityEvent::Move, MoveEvent{distanceTraveled}};
}

EntityEvents EntityEvents::NewBeforeAttackEvent(Shared<BattleEntity> target) {
    return {EntityEvent::BeforeAttack, BeforeAttackEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewAttackEvent(Shared<BattleEntity> target) {
    return {EntityEvent::Attack, AttackEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewAttackMissEvent(Shared<BattleEntity> target) {
    return {EntityEvent::AttackMiss, AttackMissEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewAttackHitEvent(Shared<BattleEntity> target) {
    return {EntityEvent::AttackHit, AttackHitEvent{std::move(target)}};
}

// An empty `target` is stored as it comes, so an empty `Target()` does not tell this kind from one
// without such a field; `Type()` does.
EntityEvents EntityEvents::NewBeforeAbilityUseEvent(Shared<BattleEntity> target, Point position) {
    return {EntityEvent::BeforeAbilityUse, BeforeAbilityUseEvent{std::move(target), position}};
}

EntityEvents EntityEvents::NewAbilityUseEvent(Shared<BattleEntity> target, Point position, Text abilityTemplateId) {
    return {EntityEvent::AbilityUse, AbilityUseEvent{std::move(target), position, std::move(abilityTemplateId)}};
}

EntityEvents EntityEvents::NewBeginingOfTurnEvent(std::int32_t turnNumber) {
    return {EntityEvent::BeginingOfTurn, BeginingOfTurnEvent{turnNumber}};
}

EntityEvents EntityEvents::NewEndOfTurnEvent(std::int32_t turnNumber) {
    return {EntityEvent::EndOfTurn, EndOfTurnEvent{turnNumber}};
}

EntityEvents EntityEvents::NewBeforeGotHitEvent(Shared<BattleEntity> target) {
    return {EntityEvent::BeforeGotHit, BeforeGotHitEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewGotHitEvent(Shared<BattleEntity> target) {
    return {EntityEvent::GotHit, GotHitEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewGotMissedEvent(Shared<BattleEntity> target) {
    return {EntityEvent::GotMissed, GotMissedEvent{std::move(target)}};
}

// `Target()` returns the last argument, not `attacker`, so both must be passed to serve readers of
// either field. The two numbers share a type, and swapping them would still compile: the lost
// amount comes first, then the attempted one.
EntityEvents EntityEvents::NewGotHpDamageEvent(Shared<BattleEntity> attacker, std::int32_t lostHp,
                                               std::int32_t attemptedHpDamage, Text damageAbilityTemplateId,
                                               Shared<BattleEntity> target) {
    return {EntityEvent::GotHpDamage, GotHpDamageEvent{std::move(attacker), lostHp, attemptedHpDamage,
                                                       std::move(damageAbilityTemplateId), std::move(target)}};
}

EntityEvents EntityEvents::NewGotArmorDamageEvent(Shared<BattleEntity> attacker, std::int32_t lostArmor,
                                                  std::int32_t attemptedArmorDamage, Text damageAbilityTemplateId,
                                                  Shared<BattleEntity> target) {
    return {EntityEvent::GotArmorDamage, GotArmorDamageEvent{std::move(attacker), lostArmor, attemptedArmorDamage,
                                                             std::move(damageAbilityTemplateId), std::move(target)}};
}

// The entity is stored as `Healer`, so `Target()` finds nothing here either.
EntityEvents EntityEvents::NewGotHealedEvent(Shared<BattleEntity> healer, std::int32_t healedHp,
                                             std::int32_t attemptedHealHp, Text healAbilityTemplateId) {
    return {EntityEvent::GotHealed,
            GotHealedEvent{std::move(healer), healedHp, attemptedHealHp, std::move(healAbilityTemplateId)}};
}

EntityEvents EntityEvents::NewBeginingOfRoundEvent(std::int32_t roundNumber) {
    return {EntityEvent::BeginingOfRound, BeginingOfRoundEvent{roundNumber}};
}

EntityEvents EntityEvents::NewDamageAbsorbedEvent(Shared<BattleEntity> target) {
    return {EntityEvent::DamageAbsorbed, DamageAbsorbedEvent{std::move(target)}};
}

EntityEvents EntityEvents::NewAfterAttackEvent(Shared<BattleEntity> target) {
    return {EntityEvent::AfterAttack, AfterAttackEvent{std::move(target)}};
}

// The reference points into this event's payload or at the static below, so it must not be kept
// beyond the event's life.
const Shared<BattleEntity>& EntityEvents::Target() const {
    static const Shared<BattleEntity> nobody;
    return std::visit(
        [](const auto& payload) -> const Shared<BattleEntity>& {
            // The choice is made at compile time by field name: an `AttackHitEvent` yields its own
            // `Target`, a `MoveEvent` yields `nobody`. A new payload with a `Target` joins in
            // without a change here, while renaming the field would silently turn the answer into
            // `nobody`.
            if constexpr (requires { payload.Target; }) {
                return payload.Target;
            } else {
                return nobody;
            }
        },
        payload_);
}

}  // namespace scorvex
