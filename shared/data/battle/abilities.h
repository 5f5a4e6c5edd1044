#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/data/battle/battle_enums.h"
#include "shared/data/battle/effects.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"

namespace scorvex {

/// Anything a battle participant can do or undergo beyond plain movement. An ability may name a base ability: it then
/// carries the base's effects and must pass the base's conditions too. Base chains are free of loops once loaded.
struct AbilityTemplate final : Document {
    std::string Id;
    DocumentReference<AbilityPrefab> Prefab;
    DocumentReference<AbilityTemplate> BaseAbility;
    Text Group;  ///< Abilities of one group rest together; absent or empty for none.
    LocalizedString AbilityName;
    DocumentReference<AbilityIconSet> Icon;
    LocalizedString Description;
    AbilityType Type{};
    EntityEvent Trigger{};                 ///< The events on which the ability fires by itself.
    std::optional<std::int32_t> Cooldown;  ///< Turns of rest after a use.
    std::optional<std::int32_t> Warmup;    ///< The cooldown that a battle starts with.
    std::optional<std::int32_t> Charges;   ///< Uses per battle; absent is unlimited.
    float ChanceOfSuccess = 0;
    AbilityTemplateUseConditionExpression UseCondition;
    AbilityTemplateUseCostExpression UseCost;  ///< Action points; the absolute value is paid.
    AbilityTemplateTargetSelectorExpression TargetSelector;
    AbilityTemplateTargetPointSelectorExpression TargetPointSelector;
    ReadOnlyList<EffectTemplate> Effects;  ///< This record's own effects; rules want AllEffects().
    DocumentReference<EffectZone> UseZone;
    ZoneLayer UseZoneLayer{};
    DocumentReference<EffectZone> ImpactZone;
    ZoneLayer ImpactZoneLayer{};
    ItemSlot InheritZones{};  ///< A weapon slot makes that weapon's attack zone the use zone.
    DocumentReference<AnimationSoundEvent> Sound;
    AbilityTemplateDescriptionVisibility DescriptionVisibility{};
    ReferenceList<SoundEventAnimation> Sounds;

    /// The effects of the whole base chain, the root's first. Gathered on first use and kept.
    const ReadOnlyList<EffectTemplate>& AllEffects() const;
    /// Appends the effects of the whole base chain, the root's first.
    std::vector<const EffectTemplate*> GatherEffects(std::vector<const EffectTemplate*> effects = {}) const;

    // Each check asks the base chain from its root down and stops at the first refusal. A formula that fails refuses.
    bool CheckUseCondition(const AbilityContext& abilityContext, ILog* log = nullptr) const;
    bool CheckTarget(const AbilityContext& abilityContext, const BattleEntity& target, ILog* log = nullptr) const;
    bool CheckTargetPoint(const AbilityContext& abilityContext, const TargetPointInfo& targetPointInfo,
                          ILog* log = nullptr) const;

    bool IsPassive() const;
    bool IsEqualsOrDescendantOf(const AbilityTemplate& baseAbilityTemplate) const;
    bool IsAttackAbility(const ReadOnlyList<AbilityTemplate>& baseAttackAbilities) const;

private:
    /// This ability and its ancestors, the root first. Built on first use and kept.
    const std::vector<const AbilityTemplate*>& Lineage() const;

    mutable std::vector<const AbilityTemplate*> lineage_;
    mutable std::optional<ReadOnlyList<EffectTemplate>> allEffects_;
};

/// An ability paired with a chance.
struct AbilityRollTemplate final : Document {
    std::int32_t Id = 0;
    DocumentReference<AbilityTemplate> Ability;
    float RollChance = 0;
};

}  // namespace scorvex
