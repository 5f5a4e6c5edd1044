#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that pick from their impact zone, or treat it unevenly.
namespace scorvex {

/// Puts the target effects on one random entity of the zone, and fails when there is none.
class MainAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Puts the target effects on a few random entities of the zone.
class NRandomTargetAbilityApplier : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;

protected:
    virtual std::size_t TargetsCount() const = 0;
};

class ArmorUpAbilityApplier final : public NRandomTargetAbilityApplier {
public:
    using NRandomTargetAbilityApplier::NRandomTargetAbilityApplier;

protected:
    std::size_t TargetsCount() const override { return 2; }
};

class RandomImmobilityAbilityApplier final : public NRandomTargetAbilityApplier {
public:
    using NRandomTargetAbilityApplier::NRandomTargetAbilityApplier;

protected:
    std::size_t TargetsCount() const override { return 2; }
};

/// Divides the impact effects by each receiver's distance from the caster, in whole cells.
class DecreaseImpactWithDistanceAbilityApplier final : public GroundAbilityApplier {
public:
    using GroundAbilityApplier::GroundAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
