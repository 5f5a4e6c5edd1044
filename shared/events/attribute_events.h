#pragma once

// Changes of one value in battle. `AttemptedValue` is the difference asked for, `Delta` the one really made.

#include "shared/events/event.h"
#include "shared/world/identity.h"
#include "shared/world/team_id.h"

namespace scorvex {

/// A team's action points changed. `AbilityTemplateId` is empty unless an ability cost them.
struct ActionPointsChangedEvent final : IEvent {
    TeamId Team{};
    IdentityRef ChangeSource;
    std::int32_t OriginalActionPoints = 0;
    std::int32_t ActionPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    Text AbilityTemplateId;
    static const RecordType& Table();
};

/// A team's maximum of action points changed.
struct MaxActionPointsChangedEvent final : IEvent {
    TeamId Team{};
    IdentityRef ChangeSource;
    std::int32_t OriginalMaxActionPoints = 0;
    std::int32_t MaxActionPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity was hurt or healed.
struct EntityHitPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalHitPoints = 0;
    std::int32_t HitPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's maximum of hit points changed.
struct EntityMaxHitPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalMaxHitPoints = 0;
    std::int32_t MaxHitPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's armour changed.
struct EntityArmorPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalArmorPoints = 0;
    std::int32_t ArmorPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's maximum of armour changed.
struct EntityMaxArmorPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalMaxArmorPoints = 0;
    std::int32_t MaxArmorPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's own action points changed.
struct EntityActionPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalActionPoints = 0;
    std::int32_t ActionPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's own maximum of action points changed.
struct EntityMaxActionPointsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    std::int32_t OriginalMaxActionPoints = 0;
    std::int32_t MaxActionPoints = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// An entity's cells per action point changed.
struct EntitySpeedChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    float OriginalSpeed = 0;
    float Speed = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// An entity's evasion changed.
struct EntityEvasionChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    float OriginalEvasion = 0;
    float Evasion = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// One of an entity's damage reductions changed; the record does not say which.
struct EntityDamageReductionChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    float OriginalDamageReduction = 0;
    float DamageReduction = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// A weapon's accuracy changed.
struct EntityWeaponAccuracyChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalAccuracy = 0;
    float Accuracy = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// A weapon's chance of a critical strike changed.
struct EntityWeaponCriticalStrikeChanceChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalCriticalStrikeChance = 0;
    float CriticalStrikeChance = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// The shots in a weapon's magazine changed.
struct EntityWeaponMagazineShotsChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    std::int32_t OriginalShotsLeft = 0;
    std::int32_t ShotsLeft = 0;
    std::int32_t AttemptedValue = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// A weapon's damage modifier changed.
struct EntityWeaponDamageModifierChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalDamageModifier = 0;
    float DamageModifier = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// The damage factor of a weapon's critical strikes changed.
struct EntityWeaponCriticalStrikeDamageMultiplierChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalCriticalStrikeDamageMultiplier = 0;
    float CriticalStrikeDamageMultiplier = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// A weapon's nearest range, in whole cells, changed.
struct EntityWeaponMinimalAttackRangeChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalMinimalAttackRange = 0;
    float MinimalAttackRange = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

/// A weapon's farthest range, in whole cells, changed.
struct EntityWeaponMaximalAttackRangeChangedEvent final : IEvent {
    IdentityRef Weapon;
    IdentityRef ChangeSource;
    float OriginalMaximalAttackRange = 0;
    float MaximalAttackRange = 0;
    float AttemptedValue = 0;
    float Delta = 0;
    static const RecordType& Table();
};

}  // namespace scorvex
