#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that end effects before their time.
namespace scorvex {

/// Cancels some effects of everyone in the impact zone. That stands even when the roll for success then fails.
class CleansingAbilityApplier : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;

protected:
    virtual bool ShouldCancel(const Effect& effect, const BattleEntity& target) const = 0;
};

/// Cancels every harmful effect.
class CallOldSpiritsAbilityApplier final : public CleansingAbilityApplier {
public:
    using CleansingAbilityApplier::CleansingAbilityApplier;

protected:
    bool ShouldCancel(const Effect& effect, const BattleEntity& target) const override;
};

/// Cancels the harmful effects that a playcard or a placed object caused.
class DispellAbilityApplier final : public CleansingAbilityApplier {
public:
    using CleansingAbilityApplier::CleansingAbilityApplier;

protected:
    bool ShouldCancel(const Effect& effect, const BattleEntity& target) const override;
};

/// Cancels whatever a playcard or a placed object caused, good or bad, except for the good statuses.
class MassDispellAbilityApplier final : public CleansingAbilityApplier {
public:
    using CleansingAbilityApplier::CleansingAbilityApplier;

protected:
    bool ShouldCancel(const Effect& effect, const BattleEntity& target) const override;
};

/// A passive that takes one turn off each of its owner's effects, once, while the effect is new.
class DecreaseEffectDurationAbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    static constexpr std::int32_t SAME_TURN = 1;
    static constexpr std::int32_t MINIMUM_DURATION = 1;

    bool Apply(ExecutionContext& context) override;

private:
    bool ShouldShorten(const Effect& effect, const GameData& gameData) const;
};

/// Cancels what the "Valdoro_passive" ability has put on the caster.
class ValdoroPassiveRemover final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
