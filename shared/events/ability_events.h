#pragma once

// What using, gaining and losing abilities reports. One use raises its records in the order declared here.

#include "shared/data/model/point.h"
#include "shared/events/event.h"
#include "shared/world/identity.h"

namespace scorvex {

/// An ability use begins, before its cost is paid. Without a target entity, `Target` is the world.
struct AbilityIsUsedEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    static const RecordType& Table();
};

/// The roll for success failed, so the ability has no effect.
struct AbilityRollFailedEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    static const RecordType& Table();
};

/// The critical-strike roll of an attack succeeded.
struct ShotCriticalStrikeTargetEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    float WeaponCriticalStrikeChance = 0;
    float RolledCriticalStrikeChance = 0;
    static const RecordType& Table();
};

/// An attack hit one target: its draw, `AccuracyChallenge`, was not above the effective accuracy.
struct ShotHitTargetEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    float WeaponAccuracy = 0;
    float WeaponEffectiveAccuracy = 0;
    float AccuracyChallenge = 0;
    bool IsCriticalStrike = false;
    static const RecordType& Table();
};

/// An attack missed one target.
struct ShotMissTargetEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    float WeaponAccuracy = 0;
    float WeaponEffectiveAccuracy = 0;
    float AccuracyChallenge = 0;
    static const RecordType& Table();
};

/// An ability with limited charges spent one.
struct AbilityChargeIsUsedEvent final : IEvent {
    IdentityRef Ability;
    Text AbilityTemplateId;
    std::int32_t ChargesLeft = 0;
    static const RecordType& Table();
};

/// An ability went on cooldown, after its own use or that of another in its group.
struct AbilityIsOnCooldownEvent final : IEvent {
    IdentityRef Ability;
    Text AbilityTemplateId;
    std::int32_t Cooldown = 0;
    static const RecordType& Table();
};

/// An ability use is over. `SourcePosition` is where the caster stands now.
struct AbilityHasBeenUsedEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    bool Successfull = false;
    static const RecordType& Table();
};

/// An entity gained an ability from an effect, a car or a skin set.
struct AbilityIsGrantedEvent final : IEvent {
    Text AbilityTemplateId;
    IdentityRef Target;
    IdentityRef Source;
    static const RecordType& Table();
};

/// An entity lost an ability that an effect had granted.
struct AbilityIsWithdrawedEvent final : IEvent {
    Text AbilityTemplateId;
    IdentityRef Target;
    IdentityRef Source;
    static const RecordType& Table();
};

/// An ability struck back at an attacker.
struct CounterAttackPerformedEvent final : IEvent {
    IdentityRef Ability;
    IdentityRef Target;
    Text AbilityTemplateId;
    Point SourcePosition;
    Point TargetPosition;
    static const RecordType& Table();
};

}  // namespace scorvex
