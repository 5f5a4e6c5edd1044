#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that give back a move, a cooldown or a charge. No event tells of that.
namespace scorvex {

/// Lets a playcard move again.
class CarteBlancheAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Lets the target move again, once the effects are on.
class UnlimitedMoveAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// The same for its owner.
class UnlimitedMovePassiveAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Lets the target attack again.
class UnlimitedAttackAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// A passive that lets its owner attack again after a plain attack.
class UnlimitedAttackPassiveAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Ends the cooldowns of a playcard's own active abilities.
class RefreshCooldownAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Ends the cooldown of only the first of them.
class DeathRowAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Adds a charge to the caster's Molotov cocktail.
class BagMolotovAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
