#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/entity_events.h"
#include "shared/world/identity.h"

namespace scorvex {

struct EffectTemplate;
struct WeaponEffectTemplate;

/// An effect in force on an entity.
struct Effect {
    std::int32_t TemplateId = 0;
    IdentityRef Source;
    EffectAttribute Attribute{};
    EffectStatus Status{};                      ///< Imposed while the effect is in force.
    EffectAttribute ValueReductionAttribute{};  ///< The damage reduction that lessens it.
    EffectApplicationTime ApplicationTime{};
    EffectApplicationMethod ApplicationMethod{};
    EntityEvent DurationUnits{};           ///< The events that use up the duration.
    std::optional<std::int32_t> Duration;  ///< Absent: it lasts until removed.
    bool IsApplied = false;
    bool IsWithdrawed = false;
    float Value = 0;
    float AppliedValue = 0;  ///< The change that it actually made.
    float AttributeValueAfterApply = 0;

    Effect() = default;
    Effect(const EffectTemplate& effectTemplate, float value, IdentityRef source);

    /// Such as "HitPoints + 10 on 2 EndOfTurn".
    std::string ToString() const;

    static const RecordType& Table();
};

/// An effect that a weapon applies when it attacks.
struct WeaponEffect {
    std::string TemplateId;
    std::int32_t Cooldown = 0;
    std::optional<std::int32_t> Charges;  ///< Absent is unlimited.
    Text ImpactZoneId;
    IdentityRef ProvidedBy;

    WeaponEffect() = default;
    /// Ready at once, whatever the template's cooldown.
    WeaponEffect(const WeaponEffectTemplate& weaponEffectTemplate, IdentityRef providedBy);

    bool GetHasChages() const { return !Charges || *Charges > 0; }

    /// The impact zone plays no part.
    bool operator==(const WeaponEffect& other) const;
    std::int32_t GetHashCode() const;
    std::string ToString() const;

    static const RecordType& Table();
};

}  // namespace scorvex
