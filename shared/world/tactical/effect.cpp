/*
 * Builds effects and weapon effects from their templates, declares the fields of their wire
 * records and renders them as text. The constructors copy fields out of the template and leave
 * progress fields, such as IsApplied and Cooldown, at their defaults.
 */
#include "shared/world/tactical/effect.h"

#include <fmt/format.h>

#include "base/number_text.h"
#include "shared/data/battle/effects.h"
#include "shared/world/wire_namespaces.h"

namespace scorvex {
namespace {

// Any method other than Multiplication and Set reads as an addition.
std::string_view SignOf(EffectApplicationMethod method) {
    if (method == EffectApplicationMethod::Multiplication) return "*";
    return method == EffectApplicationMethod::Set ? "=" : "+";
}

}  // namespace

SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, Effect, TemplateId, Source, Attribute, Status,
                    ValueReductionAttribute, ApplicationTime, ApplicationMethod, DurationUnits, Duration, IsApplied,
                    IsWithdrawed, Value, AppliedValue, AttributeValueAfterApply)
SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, WeaponEffect, TemplateId, Cooldown, Charges, ImpactZoneId,
                    ProvidedBy)

Effect::Effect(const EffectTemplate& effectTemplate, float value, IdentityRef source)
    : TemplateId(effectTemplate.Id),
      Source(std::move(source)),
      Attribute(effectTemplate.Attribute),
      Status(effectTemplate.Status),
      ValueReductionAttribute(effectTemplate.ValueReductionAttribute),
      ApplicationTime(effectTemplate.ApplicationTime),
      ApplicationMethod(effectTemplate.ApplicationMethod),
      DurationUnits(effectTemplate.DurationUnits),
      Duration(effectTemplate.Duration),
      Value(value) {
    // Tests the member, not the parameter, which the initialiser list has already moved from.
    RequireNotNull(Source, "source");
}

std::string Effect::ToString() const {
    auto text = fmt::format("{} {} {}", EnumName(Attribute), SignOf(ApplicationMethod), NumberText(Value));
    // Duration is tested for presence, not for value, so a duration of 0 still prints "on 0".
    if (DurationUnits != EntityEvent::None && Duration) {
        text += fmt::format(" on {0} {1}", *Duration, EnumName(DurationUnits));
    }
    if (Source && Source != Identity::World()) text += " from ( " + Source.ToString() + " )";
    return text;
}

// Cooldown is not set here and stays 0. A template without an impact zone gives a null
// ImpactZoneId.
WeaponEffect::WeaponEffect(const WeaponEffectTemplate& weaponEffectTemplate, IdentityRef providedBy)
    : TemplateId(weaponEffectTemplate.Id),
      Charges(weaponEffectTemplate.Charges),
      ImpactZoneId(weaponEffectTemplate.ImpactZone ? Text(weaponEffectTemplate.ImpactZone->Id) : std::nullopt),
      ProvidedBy(std::move(providedBy)) {}

// Cooldown and Charges count, so two effects of one template and provider differ once one has been
// used up further.
bool WeaponEffect::operator==(const WeaponEffect& other) const {
    return TemplateId == other.TemplateId && Charges == other.Charges && Cooldown == other.Cooldown &&
           ProvidedBy == other.ProvidedBy;
}

// Uses only fields that operator== also compares, so equal effects hash alike, and a change of
// Cooldown or Charges leaves the hash as it was.
std::int32_t WeaponEffect::GetHashCode() const { return HashOf(TemplateId) ^ HashOf(ProvidedBy); }

std::string WeaponEffect::ToString() const { return fmt::format("{0}, cooldown: {1}", TemplateId, Cooldown); }

}  // namespace scorvex
