#pragma once

#include <vector>

#include "shared/commands/tactical/abilities/ability_applier.h"

namespace scorvex {

struct WeaponTemplate;

/// One attack with a weapon. It takes no hit points and no ammunition by itself: the ability's effects do, while a
/// passing effect on the attacker scales the weapon's damage for critical strikes, cover and targets further back.
class AttackAbilityApplier : public TargetedAbilityApplier {
public:
    using TargetedAbilityApplier::TargetedAbilityApplier;

    void BeforeApply(ExecutionContext& context) override;
    bool Apply(ExecutionContext& context) override;
    void AfterApply(ExecutionContext& context, bool successful) override;

protected:
    /// Whom the attack may reach: the playcards on the line of fire, nearest first, and the main target.
    virtual void FillAbilityTargets(const ExecutionContext& context, std::vector<BattleEntity>& abilityTargets) const;

    /// Fires once at as many of `targets_` as the kind of weapon reaches. False without a weapon.
    bool OnAttack(ExecutionContext& context);
    /// Fires once at that entity alone.
    void AttackTarget(ExecutionContext& context, const BattleEntity& target);

    std::vector<BattleEntity> targets_;

private:
    /// What was drawn for one pull of the trigger; it serves every target that the shot reaches.
    struct Shot {
        float Accuracy = 0;
        float AccuracyChallenge = 0;
        bool IsCriticalStrike = false;
        float DamageModifier = 1;
        Zone ShelterCells;
    };

    void ChooseWeapon(const GameData& gameData);
    Shot RollShot(const BattleEntity& target, Point targetCell, ExecutionContext& context) const;
    void AttackAlong(std::size_t maxTargets, float falloff, const Shot& shot, ExecutionContext& context);
    void OnAttackOnTarget(const BattleEntity& target, float damageModifier, const Shot& shot,
                          ExecutionContext& context);
    void OnHitTarget(const BattleEntity& target, bool isCriticalStrike, ExecutionContext& context);
    void OnMissTarget(const BattleEntity& target, ExecutionContext& context);

    Shared<tactical::WeaponComponent> weapon_;
    const WeaponTemplate* weaponTemplate_ = nullptr;  // there whenever the weapon is
    IdentityRef attackIdentity_;                      // the ability under its weapon
    std::vector<Point> attackLine_;
};

/// Attacks twice on one roll for success.
class DoubleAttackAbilityApplier final : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// Keeps firing while the ability may be used and the target lives.
class SustainedFireAbilityApplier final : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

/// After a death anywhere in the same command, spreads the impact effects over the whole map.
class HolyBulletAbilityApplier final : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    void AfterApply(ExecutionContext& context, bool successful) override;
};

/// One shot each at the first few playcards in the use zone, as far as the magazine goes. Never rolls for success.
class BarrageAbilityApplier : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    bool Apply(ExecutionContext& context) override;

protected:
    void FillAbilityTargets(const ExecutionContext& context, std::vector<BattleEntity>& abilityTargets) const override;
};

class C400AbilityApplier final : public BarrageAbilityApplier {
public:
    using BarrageAbilityApplier::BarrageAbilityApplier;
};

/// Gives up nine tenths of the caster's hit points, and deals them as the attack's damage.
class SuicideAttacksAbilityApplier final : public AttackAbilityApplier {
public:
    using AttackAbilityApplier::AttackAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
