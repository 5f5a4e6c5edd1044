#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ordered_set.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/world/identity.h"

namespace scorvex {

class GameData;
class ZoneGenerator;
struct AbilityTemplate;

/// An ability that an entity owns. Two abilities of one template count as the same.
class Ability {
public:
    std::string TemplateId;
    std::int32_t UseCount = 0;
    std::int32_t Cooldown = 0;            ///< Turns until it is ready.
    std::optional<std::int32_t> Charges;  ///< Absent is unlimited.
    Text UseZoneId;                       ///< Where it can be aimed.
    ZoneLayer UseZoneLayer{};
    Text ImpactZoneId;  ///< What it hits around the aimed cell.
    ZoneLayer ImpactZoneLayer{};
    IdentityRef ProvidedBy;  ///< Absent for the entity's own.

    Ability() = default;
    /// The zone ids apply only where the template has no zone of its own.
    Ability(const AbilityTemplate& abilityTemplate, IdentityRef providedBy, Text useZoneId = {},
            Text impactZoneId = {});

    bool HasCharges() const { return !Charges || *Charges > 0; }
    bool HasNoCharges() const { return !HasCharges(); }
    bool IsOnCooldown() const { return Cooldown > 0; }
    bool IsNotOnCooldown() const { return !IsOnCooldown(); }

    /// Null when there is no such zone.
    const ZoneGenerator* GetUseZone(const GameData& gameData) const;
    const ZoneGenerator* GetImpactZone(const GameData& gameData) const;

    /// Built on first use and never again.
    const IdentityRef& GetIdentity() const;

    int CompareTo(const Ability& other) const { return CompareOrdinal(TemplateId, other.TemplateId); }
    bool operator==(const Ability& other) const { return TemplateId == other.TemplateId; }
    std::int32_t GetHashCode() const;
    std::string ToString() const;

    static const RecordType& Table();

private:
    mutable IdentityRef identity_;
};

struct AbilityOrder {
    bool operator()(const Shared<Ability>& a, const Shared<Ability>& b) const { return a->CompareTo(*b) < 0; }
};

/// At most one ability per template, in the ordinal order of the template ids.
using AbilitySet = OrderedSet<Shared<Ability>, AbilityOrder>;

}  // namespace scorvex
