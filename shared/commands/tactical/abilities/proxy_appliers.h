#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that use other abilities.
namespace scorvex {

/// A passive that sets off the first of its owner's last-word abilities that can be used.
class LastWordAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Makes the target use "BribeItselfApplication".
class BribeAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// The caster leaves its team for one attack, which goes to the nearest playcard of any side.
class BribeItselfApplicationAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;

private:
    BattleEntityRef FindNearestVictim(const Zone& usePoints, const ExecutionContext& context) const;
};

}  // namespace scorvex
