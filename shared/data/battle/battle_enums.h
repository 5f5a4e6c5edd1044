#pragma once

#include <cstdint>

#include "base/enums.h"

// The game data stores these by number and formulas name them, so neither numbers nor spellings may change.

namespace scorvex {

/// The kinds of things that happen to a battle entity. Ability triggers and effect durations are sets of them.
enum class EntityEvent : std::uint32_t {
    None = 0,
    Kill = 1 << 0,
    Move = 1 << 1,
    BeforeAttack = 1 << 3,
    Attack = 1 << 4,
    AttackMiss = 1 << 5,
    AttackHit = 1 << 6,
    BeforeAbilityUse = 1 << 7,
    AbilityUse = 1 << 8,
    BeginingOfTurn = 1 << 9,
    EndOfTurn = 1 << 10,
    BeforeGotHit = 1 << 11,
    GotHit = 1 << 12,
    GotMissed = 1 << 13,
    GotHpDamage = 1 << 14,
    GotArmorDamage = 1 << 15,
    GotHealed = 1 << 16,
    BeginingOfRound = 1 << 17,
    DamageAbsorbed = 1 << 18,
    AfterAttack = 1 << 19
};
SCORVEX_FLAGS(EntityEvent, None, Kill, Move, BeforeAttack, Attack, AttackMiss, AttackHit, BeforeAbilityUse, AbilityUse,
              BeginingOfTurn, EndOfTurn, BeforeGotHit, GotHit, GotMissed, GotHpDamage, GotArmorDamage, GotHealed,
              BeginingOfRound, DamageAbsorbed, AfterAttack)

/// How an ability is aimed.
enum class AbilityType : std::uint32_t { None, Self = 2, Targeted, Ground };
SCORVEX_ENUM(AbilityType, None, Self, Targeted, Ground)

/// The obstacles against which lines of sight are traced.
enum class ZoneLayer : std::uint32_t { Movement, Attack, Impact, Air, Cover };
SCORVEX_ENUM(ZoneLayer, Movement, Attack, Impact, Air, Cover)

/// A playcard's equipment slots.
enum class ItemSlot : std::uint32_t { None, Utility = 3, RangedWeapon, MeleeWeapon, Skin, Armor, Ammo };
SCORVEX_ENUM(ItemSlot, None, Utility, RangedWeapon, MeleeWeapon, Skin, Armor, Ammo)

/// Screens list an ability's description only for `Show`.
enum class AbilityTemplateDescriptionVisibility : std::uint32_t { None, Show, Hide };
SCORVEX_ENUM(AbilityTemplateDescriptionVisibility, None, Show, Hide)

/// What an effect changes.
enum class EffectAttribute : std::uint32_t {
    None,
    HitPointsPassingArmorPoints,
    MaxHitPoints,
    ArmorPoints,
    MaxArmorPoints,
    ActionPoints,
    RangedWeaponAccuracy = 8,
    MeleeWeaponAccuracy,
    RangedWeaponDamageModifier,
    MeleeWeaponDamageModifier,
    RangedWeaponCriticalStrikeChance,
    MeleeWeaponCriticalStrikeChance,
    RangedWeaponCriticalStrikeDamageMultiplier,
    MeleeWeaponCriticalStrikeDamageMultiplier,
    ShotsInMagazine,
    MagazineCapacity,
    DamageReduction,
    MeleeDamageReduction,
    RangedDamageReduction,
    ExplosivesDamageReduction,
    FireDamageReduction,
    ColdDamageReduction,
    PoisonDamageReduction,
    HitPoints = 31,
    Speed,
    Evasion,
    MaxActionPoints,
    RangedMaximalWeaponAttackRange,
    RangedMinimalWeaponAttackRange,
    MeleeMaximalWeaponAttackRange,
    MeleeMinimalWeaponAttackRange,
    Ability
};
SCORVEX_ENUM(EffectAttribute, None, HitPointsPassingArmorPoints, MaxHitPoints, ArmorPoints, MaxArmorPoints,
             ActionPoints, RangedWeaponAccuracy, MeleeWeaponAccuracy, RangedWeaponDamageModifier,
             MeleeWeaponDamageModifier, RangedWeaponCriticalStrikeChance, MeleeWeaponCriticalStrikeChance,
             RangedWeaponCriticalStrikeDamageMultiplier, MeleeWeaponCriticalStrikeDamageMultiplier, ShotsInMagazine,
             MagazineCapacity, DamageReduction, MeleeDamageReduction, RangedDamageReduction, ExplosivesDamageReduction,
             FireDamageReduction, ColdDamageReduction, PoisonDamageReduction, HitPoints, Speed, Evasion,
             MaxActionPoints, RangedMaximalWeaponAttackRange, RangedMinimalWeaponAttackRange,
             MeleeMaximalWeaponAttackRange, MeleeMinimalWeaponAttackRange, Ability)

/// The statuses that active effects put on their subject.
enum class EffectStatus : std::uint32_t {
    None = 0,
    Burning = 1 << 0,
    Frozen = 1 << 1,
    Stunned = 1 << 2,
    Bleeding = 1 << 3,
    Poisoned = 1 << 4,
    Invisible = 1 << 5,
    Silenced = 1 << 6,
    Broken = 1 << 7,
    Rooted = 1 << 8,
    Taunted = 1 << 9,
    Hidden = 1 << 10,
    Invulnerable = 1 << 11,
    Disarmed = 1 << 12,
    Placeholder = 1 << 13
};
SCORVEX_FLAGS(EffectStatus, None, Burning, Frozen, Stunned, Bleeding, Poisoned, Invisible, Silenced, Broken, Rooted,
              Taunted, Hidden, Invulnerable, Disarmed, Placeholder)

/// Who receives an effect: the user, the target, or everyone in the impact zone.
enum class EffectSubject : std::uint32_t { Self, Target, Impact };
SCORVEX_ENUM(EffectSubject, Self, Target, Impact)

/// When an effect makes its change.
enum class EffectApplicationTime : std::uint32_t { Never, Instant, EveryDurationUnit, Delayed };
SCORVEX_ENUM(EffectApplicationTime, Never, Instant, EveryDurationUnit, Delayed)

/// How an effect's amount changes the attribute.
enum class EffectApplicationMethod : std::uint32_t { None, Addition, Multiplication, Set };
SCORVEX_ENUM(EffectApplicationMethod, None, Addition, Multiplication, Set)

/// The occasions on which a weapon effect may fire.
enum class WeaponEffectApplicationTime : std::uint32_t { Never = 0, Hit = 1, Miss = 2, CriticalStrike = 4 };
SCORVEX_FLAGS(WeaponEffectApplicationTime, Never, Hit, Miss, CriticalStrike)

/// Kinds of action on the battle screen. `abilityAction` is no bit of its own: a set with move and attack holds it.
enum class ActionType : std::uint32_t {
    None = 0,
    moveAction = 1,
    attackAction = 2,
    abilityAction = 3,
    utilityAction = 4
};
SCORVEX_FLAGS(ActionType, None, moveAction, attackAction, abilityAction, utilityAction)

/// Whether a placed object makes its cell an obstacle.
enum class StuffTemplateSize : std::uint32_t { None, SmallObject, LargeObject };
SCORVEX_ENUM(StuffTemplateSize, None, SmallObject, LargeObject)

/// What a zone of a location is for.
enum class LocationZoneKind : std::uint32_t { None, CapturePoint, StuffSpawnPoint };
SCORVEX_ENUM(LocationZoneKind, None, CapturePoint, StuffSpawnPoint)

/// The kinds of action that a computer player prefers.
enum class AiActionTags : std::uint32_t { None = 0, Neutral = 1, Aggressive = 2, Defensive = 4, Cowardly = 8 };
SCORVEX_FLAGS(AiActionTags, None, Neutral, Aggressive, Defensive, Cowardly)

}  // namespace scorvex
