/*
 * Sets up an ability's battle state from its template, finds the zones it works on and names it by
 * an identity. Zones are stored as ids and looked up in `GameData` on each call.
 */
#include "shared/world/tactical/ability.h"

#include <fmt/format.h>

#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/wire_namespaces.h"

namespace scorvex {
namespace {

using ZoneMember = DocumentReference<EffectZone> AbilityTemplate::*;

// A stored zone id wins; without one the template's own reference decides. The member pointer lets
// one function serve both use and impact zones.
const ZoneGenerator* FindZone(const GameData& gameData, const Text& zoneId, const std::string& templateId,
                              ZoneMember templateZone) {
    const auto* zone = IsNullOrEmpty(zoneId) ? (gameData.GetAbilityTemplate(templateId).*templateZone).Get()
                                             : &gameData.GetEffectZone(*zoneId);
    // Null can come only from the template's reference, so callers must allow for an ability
    // without a zone.
    return zone ? &zone->GetCachedZoneGenerator() : nullptr;
}

}  // namespace

// `identity_` is not listed, as it can be rebuilt from `TemplateId` and `ProvidedBy`.
SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, Ability, TemplateId, UseCount, Cooldown, Charges, UseZoneId,
                    UseZoneLayer, ImpactZoneId, ImpactZoneLayer, ProvidedBy)

Ability::Ability(const AbilityTemplate& abilityTemplate, IdentityRef providedBy, Text useZoneId, Text impactZoneId)
    : TemplateId(abilityTemplate.Id),
      Cooldown(abilityTemplate.Warmup.value_or(0)),
      Charges(abilityTemplate.Charges),
      UseZoneId(abilityTemplate.UseZone ? abilityTemplate.UseZone->Id : std::move(useZoneId)),
      UseZoneLayer(abilityTemplate.UseZoneLayer),
      ImpactZoneId(abilityTemplate.ImpactZone ? abilityTemplate.ImpactZone->Id : std::move(impactZoneId)),
      ImpactZoneLayer(abilityTemplate.ImpactZoneLayer),
      ProvidedBy(std::move(providedBy)) {}

const ZoneGenerator* Ability::GetUseZone(const GameData& gameData) const {
    return FindZone(gameData, UseZoneId, TemplateId, &AbilityTemplate::UseZone);
}

const ZoneGenerator* Ability::GetImpactZone(const GameData& gameData) const {
    return FindZone(gameData, ImpactZoneId, TemplateId, &AbilityTemplate::ImpactZone);
}

const IdentityRef& Ability::GetIdentity() const {
    // Built once and then kept, so both fields must be settled before the first call. Without a
    // provider the world stands in.
    if (!identity_) {
        identity_ =
            Identity(TemplateId, TemplateId, IdentityType::Ability, ProvidedBy ? ProvidedBy : Identity::World());
    }
    return identity_;
}

std::int32_t Ability::GetHashCode() const { return HashOf(TemplateId); }

// Calls `GetIdentity`, so even printing an ability fixes its identity.
std::string Ability::ToString() const {
    return fmt::format("{0}, Cooldown: {1}, Charges: {2}, Use Count: {3}, Identity: {4}", TemplateId, Cooldown,
                       TextOf(Charges), UseCount, GetIdentity().ToString());
}

}  // namespace scorvex
