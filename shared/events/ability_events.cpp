/*
 * Lists, for each ability event, the fields that make up its record, from the start of a use
 * through its rolls and hits to its end, and for abilities granted or withdrawn.
 */
#include "shared/events/ability_events.h"

namespace scorvex {

// Each list names the struct's members in their declared order and with their exact spelling,
// `Successfull` included. The hit and miss records share their fields up to `AccuracyChallenge`,
// and only the hit adds `IsCriticalStrike`.
SCORVEX_RECORD(AbilityIsUsedEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition)
SCORVEX_RECORD(AbilityRollFailedEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition)
SCORVEX_RECORD(ShotCriticalStrikeTargetEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition,
               WeaponCriticalStrikeChance, RolledCriticalStrikeChance)
SCORVEX_RECORD(ShotHitTargetEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition, WeaponAccuracy,
               WeaponEffectiveAccuracy, AccuracyChallenge, IsCriticalStrike)
SCORVEX_RECORD(ShotMissTargetEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition, WeaponAccuracy,
               WeaponEffectiveAccuracy, AccuracyChallenge)
SCORVEX_RECORD(AbilityChargeIsUsedEvent, Ability, AbilityTemplateId, ChargesLeft)
SCORVEX_RECORD(AbilityIsOnCooldownEvent, Ability, AbilityTemplateId, Cooldown)
SCORVEX_RECORD(AbilityHasBeenUsedEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition, Successfull)
SCORVEX_RECORD(AbilityIsGrantedEvent, AbilityTemplateId, Target, Source)
SCORVEX_RECORD(AbilityIsWithdrawedEvent, AbilityTemplateId, Target, Source)
SCORVEX_RECORD(CounterAttackPerformedEvent, Ability, Target, AbilityTemplateId, SourcePosition, TargetPosition)

}  // namespace scorvex
