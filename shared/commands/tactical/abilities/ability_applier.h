#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shared/data/battle/abilities.h"
#include "shared/world/tactical/battle_contexts.h"

namespace scorvex {

class ExecutionContext;

/// Carries out one use of an ability, in three steps. The base pays for the use and spends it; a subclass says in
/// `Apply` what the ability does. Most abilities are only their effects, and need no more than the plain kinds below.
class AbilityApplier {
public:
    using EffectTemplates = ReadOnlyList<EffectTemplate>;
    using TargetFilter = std::function<bool(const BattleEntity&)>;

    /// The one way in for commands, passive abilities and overwatch: checks the use, chooses the applier and runs it.
    /// Answers whether one ran, successfully or not. `entityEvent` is what set off a passive ability, or null.
    static bool CreateAndCheckThenApply(Shared<scorvex::Ability> ability,
                                        const scorvex::AbilityTemplate& abilityTemplate, const BattleEntity& caster,
                                        BattleEntityRef target, Point targetPosition, const EntityEvents* entityEvent,
                                        ExecutionContext& context);

    /// Whether the use condition, the charges, the cooldown and the caster's status allow a use now.
    static bool CheckConditions(const AbilityContext& abilityContext, const IServiceProvider& serviceProvider);

    /// True the first time that a command asks about this very ability, so that each applies once a command at most.
    static bool CheckForInfiniteRecursion(const Shared<scorvex::Ability>& ability, ExecutionContext& context);

    /// The class name of the applier that a use is given to; empty when there is none for it.
    static std::string GetApplierName(const scorvex::AbilityTemplate& abilityTemplate, bool hasTarget,
                                      const GameData& gameData);
    /// Every name that `GetApplierName` can answer.
    static std::vector<std::string> GetApplierNames();

    // Each of these adds the effects of one subject. Without a source they come from the ability.

    static void ApplyEffectsOnCaster(const AbilityContext& abilityContext, const EffectTemplates& effects,
                                     const IdentityRef& source, ExecutionContext& context);
    static void ApplyEffectsOnTarget(const AbilityContext& abilityContext, const BattleEntity& target,
                                     const EffectTemplates& effects, const IdentityRef& source,
                                     ExecutionContext& context);
    static void ApplyEffectsOnImpactZone(const AbilityContext& abilityContext, Point center,
                                         const EffectTemplates& effects, const ZoneGenerator& impactZone,
                                         ZoneLayer layer, const IdentityRef& source, const TargetFilter& targetFilter,
                                         ExecutionContext& context);

    /// Rolls for each effect of the weapon, and fires those meant for this occasion.
    static void ApplyWeaponEffects(const AbilityContext& abilityContext, const EffectContext& effectContext,
                                   tactical::WeaponComponent& weapon, WeaponEffectApplicationTime applicationTime,
                                   ExecutionContext& context);

    AbilityApplier(const AbilityContext& abilityContext, BattleEntityRef target, Point targetPosition);
    AbilityApplier(const AbilityApplier&) = delete;
    AbilityApplier& operator=(const AbilityApplier&) = delete;
    virtual ~AbilityApplier() = default;

    /// Announces the use and pays its cost.
    virtual void BeforeApply(ExecutionContext& context);
    /// Answers whether the ability took place.
    virtual bool Apply(ExecutionContext& context) = 0;
    /// Spends a charge and starts the cooldown, also after a failure.
    virtual void AfterApply(ExecutionContext& context, bool successful);

protected:
    scorvex::Ability& Ability() const { return *abilityContext_.Ability; }
    const BattleEntity& Source() const { return abilityContext_.Source; }
    const scorvex::AbilityTemplate& AbilityTemplate() const { return abilityContext_.AbilityTemplate; }
    const IdentityRef& AbilityIdentity() const { return Ability().GetIdentity(); }

    /// Draws only for a chance below 1, and reports a failure.
    bool RollForSuccess(ExecutionContext& context) const;
    /// Whether the ability's target selectors accept the entity.
    bool CheckTarget(const BattleEntity& candidate) const;

    void ApplySelfEffects(ExecutionContext& context) const;
    /// Does nothing without a target.
    void ApplyTargetEffects(ExecutionContext& context) const;
    /// Around the target cell, on whoever passes `CheckTarget` when its turn comes.
    void ApplyImpactEffects(ExecutionContext& context) const;
    /// Adds the impact effects to one entity, each value passed through `scale` if that is given.
    void ApplyImpactEffectsToTarget(const BattleEntity& target, ExecutionContext& context,
                                    const std::function<float(float)>& scale = {}) const;
    /// Adds an effect that no template describes: instant, from this ability, and without a duration.
    void ApplyInstantEffect(const BattleEntity& subject, EffectAttribute attribute, EffectApplicationMethod method,
                            float value, ExecutionContext& context) const;

    bool HasImpactZone(const ExecutionContext& context) const;
    bool HasImpactEffects() const;

    /// Those in the impact zone around the target cell who pass `CheckTarget`, in the order of the entity store.
    std::vector<BattleEntity> GetImpactTargets(const ExecutionContext& context) const;
    /// The same in the order of their cells.
    std::vector<BattleEntity> GetTargets(const ExecutionContext& context) const;
    /// Everyone whom a zone around the target cell reaches, in the order of the entity store. Null reaches nobody.
    std::vector<BattleEntity> GetEntitiesInZone(const ZoneGenerator* zone, ZoneLayer layer,
                                                const ExecutionContext& context) const;

    static Effect MakeInstantEffect(EffectAttribute attribute, EffectApplicationMethod method, float value,
                                    IdentityRef source);
    static void SortByPosition(std::vector<BattleEntity>& entities);
    /// Nearest first.
    void SortByDistanceFromCaster(std::vector<BattleEntity>& entities) const;

    const AbilityContext& abilityContext_;
    const BattleEntityRef target_;
    const Point casterPosition_;  ///< Where the caster stood when the use began.
    const Point targetPosition_;

private:
    IdentityRef TargetIdentity() const;
    void StartCooldowns(ExecutionContext& context) const;
};

/// Puts the ability's effects on the caster, on the target and around the target.
class TargetedAbilityApplier : public AbilityApplier {
public:
    TargetedAbilityApplier(const AbilityContext& abilityContext, const BattleEntityRef& target);

    bool Apply(ExecutionContext& context) override;

protected:
    const BattleEntity& Target() const { return *target_; }
};

/// The caster is its own target.
class SelfAbilityApplier : public TargetedAbilityApplier {
public:
    explicit SelfAbilityApplier(const AbilityContext& abilityContext)
        : TargetedAbilityApplier(abilityContext, abilityContext.Source) {}
};

/// Puts the ability's effects on the caster and around a cell.
class GroundAbilityApplier : public AbilityApplier {
public:
    GroundAbilityApplier(const AbilityContext& abilityContext, Point targetPosition)
        : AbilityApplier(abilityContext, nullptr, targetPosition) {}

    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex
