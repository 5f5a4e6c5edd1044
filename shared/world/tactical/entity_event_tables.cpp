// The part of entity events that needs the whole of BattleEntity.

#include "base/record.h"
#include "shared/data/formulas/entity_events.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

// Each entry names a payload type and then the fields of its record, so a new field has to be
// listed here to be part of it. The two damage events carry the lost and the attempted amount as
// separate fields.
SCORVEX_RECORD(EntityEvents::KillEvent, Victim)
SCORVEX_RECORD(EntityEvents::MoveEvent, DistanceTraveled)
SCORVEX_RECORD(EntityEvents::BeforeAttackEvent, Target)
SCORVEX_RECORD(EntityEvents::AttackEvent, Target)
SCORVEX_RECORD(EntityEvents::AttackMissEvent, Target)
SCORVEX_RECORD(EntityEvents::AttackHitEvent, Target)
SCORVEX_RECORD(EntityEvents::BeforeAbilityUseEvent, Target, Position)
SCORVEX_RECORD(EntityEvents::AbilityUseEvent, Target, Position, AbilityTemplateId)
SCORVEX_RECORD(EntityEvents::BeginingOfTurnEvent, TurnNumber)
SCORVEX_RECORD(EntityEvents::EndOfTurnEvent, TurnNumber)
SCORVEX_RECORD(EntityEvents::BeforeGotHitEvent, Target)
SCORVEX_RECORD(EntityEvents::GotHitEvent, Target)
SCORVEX_RECORD(EntityEvents::GotMissedEvent, Target)
SCORVEX_RECORD(EntityEvents::GotHpDamageEvent, Attacker, LostHp, AttemptedHpDamage, DamageAbilityTemplateId, Target)
SCORVEX_RECORD(EntityEvents::GotArmorDamageEvent, Attacker, LostArmor, AttemptedArmorDamage, DamageAbilityTemplateId,
               Target)
SCORVEX_RECORD(EntityEvents::GotHealedEvent, Healer, HealedHp, AttemptedHealHp, HealAbilityTemplateId)
SCORVEX_RECORD(EntityEvents::BeginingOfRoundEvent, RoundNumber)
SCORVEX_RECORD(EntityEvents::DamageAbsorbedEvent, Target)
SCORVEX_RECORD(EntityEvents::AfterAttackEvent, Target)

std::string EntityEvents::ToString() const {
    // The visit passes on whichever payload the variant holds now. The lambda is instantiated for
    // every alternative, so a payload type added to the variant needs a TextOf that accepts it, or
    // this stops compiling.
    return std::visit([](const auto& payload) { return TextOf(payload); }, payload_);
}

}  // namespace scorvex
