#pragma once

#include "shared/commands/tactical/abilities/attack_applier.h"

// Abilities that move their user or their victims. A watch may cut any such move short.
namespace scorvex {

/// The caster and the target walk to each other's cells, whatever the roll then gives.
class CastlingAbilityApplier : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

class SwapAbilityApplier final : public CastlingAbilityApplier {
public:
    using CastlingAbilityApplier::CastlingAbilityApplier;
};

/// Jumps to a clear cell.
class TeleportAbilityApplier final : public GroundAbilityApplier {
public:
    using GroundAbilityApplier::GroundAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Runs to the team's starting point. The impact zone stays on the cell that the caster left.
class EscapeAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// A passive that flees to a random cell away from whoever hurt its owner.
class FugitivesAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;

private:
    bool FleeFrom(const BattleEntity& attacker, ExecutionContext& context) const;
};

/// Runs up to the target, and applies the effects if it gets there.
class PawsAndClawsAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Runs up to the target, and attacks if it gets there. One who cannot move may still attack a neighbour.
class SavageRushAbilityApplier final : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Runs up to an ally. Only the target effects depend on getting there.
class MoveToAllyDamageUpAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Pulls the target along a straight line towards the caster.
class CaptureChainAbilityApplier final : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Hits everyone in the impact zone and knocks each a cell away.
class RoundKickAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;

private:
    void KnockBack(const BattleEntity& target, ExecutionContext& context) const;
};

}  // namespace scorvex
