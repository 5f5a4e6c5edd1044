/*
 * Lists the record fields for changes of a single battle value, held by a team, an entity or a
 * weapon. The records share one layout: whose value it is, what changed it, the value before and
 * after, the difference asked for and the difference made. A reader can therefore handle them
 * alike, apart from the names and the number type.
 */
#include "shared/events/attribute_events.h"

namespace scorvex {

// The two differences part when a change is cut short: if 30 hit points are asked to change by -50
// and end at 0, `AttemptedValue` is -50 and `Delta` is -30. The team's `ActionPointsChangedEvent`
// is the one record here with a field after `Delta`. Points and shots are whole numbers, while
// speed, evasion, damage reduction and the other weapon values are floats, so their differences
// can carry rounding.
SCORVEX_RECORD(ActionPointsChangedEvent, Team, ChangeSource, OriginalActionPoints, ActionPoints, AttemptedValue, Delta,
               AbilityTemplateId)
SCORVEX_RECORD(MaxActionPointsChangedEvent, Team, ChangeSource, OriginalMaxActionPoints, MaxActionPoints,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntityHitPointsChangedEvent, Entity, ChangeSource, OriginalHitPoints, HitPoints, AttemptedValue, Delta)
SCORVEX_RECORD(EntityMaxHitPointsChangedEvent, Entity, ChangeSource, OriginalMaxHitPoints, MaxHitPoints, AttemptedValue,
               Delta)
SCORVEX_RECORD(EntityArmorPointsChangedEvent, Entity, ChangeSource, OriginalArmorPoints, ArmorPoints, AttemptedValue,
               Delta)
SCORVEX_RECORD(EntityMaxArmorPointsChangedEvent, Entity, ChangeSource, OriginalMaxArmorPoints, MaxArmorPoints,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntityActionPointsChangedEvent, Entity, ChangeSource, OriginalActionPoints, ActionPoints, AttemptedValue,
               Delta)
SCORVEX_RECORD(EntityMaxActionPointsChangedEvent, Entity, ChangeSource, OriginalMaxActionPoints, MaxActionPoints,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntitySpeedChangedEvent, Entity, ChangeSource, OriginalSpeed, Speed, AttemptedValue, Delta)
SCORVEX_RECORD(EntityEvasionChangedEvent, Entity, ChangeSource, OriginalEvasion, Evasion, AttemptedValue, Delta)
SCORVEX_RECORD(EntityDamageReductionChangedEvent, Entity, ChangeSource, OriginalDamageReduction, DamageReduction,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponAccuracyChangedEvent, Weapon, ChangeSource, OriginalAccuracy, Accuracy, AttemptedValue,
               Delta)
SCORVEX_RECORD(EntityWeaponCriticalStrikeChanceChangedEvent, Weapon, ChangeSource, OriginalCriticalStrikeChance,
               CriticalStrikeChance, AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponMagazineShotsChangedEvent, Weapon, ChangeSource, OriginalShotsLeft, ShotsLeft,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponDamageModifierChangedEvent, Weapon, ChangeSource, OriginalDamageModifier, DamageModifier,
               AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponCriticalStrikeDamageMultiplierChangedEvent, Weapon, ChangeSource,
               OriginalCriticalStrikeDamageMultiplier, CriticalStrikeDamageMultiplier, AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponMinimalAttackRangeChangedEvent, Weapon, ChangeSource, OriginalMinimalAttackRange,
               MinimalAttackRange, AttemptedValue, Delta)
SCORVEX_RECORD(EntityWeaponMaximalAttackRangeChangedEvent, Weapon, ChangeSource, OriginalMaximalAttackRange,
               MaximalAttackRange, AttemptedValue, Delta)

}  // namespace scorvex
