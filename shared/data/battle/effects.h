#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct AbilityTemplate;

/// One change that an ability or a weapon makes to a battle participant: an attribute, statuses or a granted ability.
struct EffectTemplate final : Document {
    std::int32_t Id = 0;
    EffectAttribute Attribute{};
    EffectStatus Status{};  ///< Carried by the subject while the effect is active.
    EffectSubject Subject{};
    EntityEvent DurationUnits{};           ///< The events that count the duration down.
    std::optional<std::int32_t> Duration;  ///< Absent: the effect does not run out.
    EffectApplicationTime ApplicationTime{};
    EffectTemplateValueExpression Value;
    EffectTemplateUIValueExpression UIValue;  ///< The amount that screens show for a playcard's level.
    EffectApplicationMethod ApplicationMethod{};
    EffectAttribute ValueReductionAttribute{};  ///< Lessens damage from this effect, beside DamageReduction.
    DocumentReference<AbilityTemplate> AbilityGranting;
};

/// A named shape of cells: the range of an ability or its area of impact.
struct EffectZone final : Document {
    std::string Id;
    EffectZoneZoneGeneratorExpression ZoneGenerator;

    /// The generator that the formula builds, evaluated once. A zone without a formula has no cells. A formula that
    /// fails throws and is tried again by the next call.
    const scorvex::ZoneGenerator& GetCachedZoneGenerator() const;

private:
    mutable scorvex::ZoneGenerator generator_;
};

/// Effects that a weapon may apply on a hit, a miss or a critical strike.
struct WeaponEffectTemplate final : Document {
    std::string Id;
    float ChanceOfOccurence = 0;
    WeaponEffectApplicationTime ApplicationTime{};
    /// An occasion for which this answers true is skipped.
    WeaponEffectTemplateApplicationConditionExpression ApplicationCondition;
    std::optional<std::int32_t> Charges;  ///< Absent is unlimited.
    std::int32_t Cooldown = 0;
    ReadOnlyList<EffectTemplate> Effects;
    DocumentReference<EffectZone> ImpactZone;
    ZoneLayer ImpactZoneLayer{};
};

/// What the screens say about one status.
struct StatusEffects final : Document {
    std::string Id;  ///< The name of an EffectStatus member.
    LocalizedString Name;
    LocalizedString Description;
    std::int16_t KindOfStatus = 0;  ///< 1 or more is a positive status, anything less a negative one.
    std::int32_t Value = 0;
};

}  // namespace scorvex
