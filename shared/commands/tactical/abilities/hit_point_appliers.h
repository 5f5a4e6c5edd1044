#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that work out a change of hit points themselves. Reductions and invulnerability still apply to it.
namespace scorvex {

/// Kills the caster or the target, at even odds.
class RussianRouletteAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;

private:
    const BattleEntity& RollForTargetSelection(const ExecutionContext& context) const;
};

/// Exchanges the hit points of the caster and the target.
class SwapHpAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// A passive that deals a playcard three times the loss that it caused.
class ReflectDamageTargetPassiveAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
