#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that put their user on watch.
namespace scorvex {

/// Keeping watch uses up the turn's move and its attack.
class OverwatchAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// A watch that costs neither, and that the renewer restores while this ability's effects last.
class DonutsOverwatchAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Puts its owner back on a watch that was interrupted earlier in the same command, during the enemy's turn.
class DonutsOverwatchRenewerAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
