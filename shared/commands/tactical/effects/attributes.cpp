/*
 * Reads and changes the numeric attributes of a battle entity that effects act on. A change first
 * picks a function by attribute: values with rules of their own have dedicated functions, damage
 * reductions are recognised by their enum range, and the remaining weapon values go through one
 * table. The chosen function writes the bounded result into the entity's component and then raises
 * a record with the old, new, attempted and real change. Losses of hit points or armour, and
 * healing, then fire triggers, whose passive abilities can change the same components again, so
 * the state is written before others hear of it.
 */
#include "shared/commands/tactical/effects/attributes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex::tactical::Effects {
namespace {

// Rounding after each change keeps float noise out of evasion, but swallows tiny steps: 0.25 +
// 0.0004 is stored as 0.25 again, and is reported with a delta of 0.
constexpr int EvasionDecimals = 3;

/// Raises the record of one changed value and answers its delta. All such records have the same six fields.
template <class Event, class Number>
float Report(ExecutionContext& context, const IdentityRef& owner, const IdentityRef& source, Number original,
             Number value, Number attempted) {
    // Subtracted in the value's own type, so whole numbers stay exact in the record and only the
    // answer becomes a float.
    const Number delta = value - original;
    // The fields are filled by position. Swapping two of the same type, such as `original` and
    // `value`, would still compile and report the change backwards.
    context.Raise(Event{{}, owner, source, original, value, attempted, delta});
    return static_cast<float>(delta);
}

/// Reports a value that has only followed its maximum, if it has changed at all.
template <class Event>
void ReportSideEffect(ExecutionContext& context, const IdentityRef& owner, const IdentityRef& source,
                      std::int32_t original, std::int32_t value) {
    // The attempted change equals the real one here, so a listener never takes a side effect for a
    // change that hit a bound.
    if (value != original) Report<Event>(context, owner, source, original, value, value - original);
}

/// The sum, kept within bounds however large the change is.
std::int32_t AddWithin(std::int32_t value, std::int32_t change, std::int32_t low,
                       std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
    // The sum is formed in 64 bits because two 32-bit values can overflow: 2000000000 + 2000000000
    // comes to 4000000000 and is then cut to `high`.
    return static_cast<std::int32_t>(Clamp<std::int64_t>(std::int64_t{value} + change, low, high));
}

/// What `part` of `oldWhole` comes to in `newWhole`.
float Rescale(std::int32_t part, std::int32_t oldWhole, std::int32_t newWhole) {
    // Dividing first, in floats, avoids overflow in the product, and the lower limit of 1 avoids
    // division by zero. For 30 of 40 with a new whole of 60 this gives 0.75 * 60 = 45.
    return static_cast<float>(part) / static_cast<float>(std::max(1, oldWhole)) * static_cast<float>(newWhole);
}

Text AbilityBehind(const IdentityRef& source) {
    // `source` is dereferenced without a check, so callers that bypass `ModifyAttribute` must pass
    // one that is not null. A source with no ability in it gives no template id.
    const auto ability = source->FirstOrDefault(IdentityType::Ability);
    return ability ? ability->TemplateId : std::nullopt;
}

void RaiseArmorLost(const BattleEntity& subject, const IdentityRef& source, ExecutionContext& context) {
    context.Raise(EntityLostArmorEvent{.Entity = subject.Identity(), .DamageSource = source});
}

/// A value that both weapons have, with the attribute that names it on each.
struct WeaponValue {
    EffectAttribute OfRanged;
    EffectAttribute OfMelee;
    // Plain function pointers, so that the table of these can be built at compile time.
    float (*Get)(const WeaponComponent& weapon);
    float (*Modify)(WeaponComponent& weapon, float change, const IdentityRef& source, ExecutionContext& context);

    Shared<WeaponComponent> WeaponOf(const BattleEntity& subject, EffectAttribute attribute) const {
        // Whatever is not `OfRanged` counts as melee, so pass only an attribute that
        // `GetWeaponValue` matched to this very row.
        if (attribute == OfRanged) return subject.RangedWeapon();
        return subject.MeleeWeapon();
    }
};

/// None goes below 0, and the whole-numbered ones drop their fraction.
template <auto Member, class Event>
constexpr WeaponValue Describe(EffectAttribute ofRanged, EffectAttribute ofMelee) {
    // The lambdas capture nothing, since `Member` and `Event` are template parameters. That is
    // what lets them convert to the function pointers.
    return {ofRanged, ofMelee, [](const WeaponComponent& weapon) { return static_cast<float>(weapon.*Member); },
            [](WeaponComponent& weapon, float change, const IdentityRef& source, ExecutionContext& context) {
                const auto original = static_cast<float>(weapon.*Member);
                const float sum = std::max(0.0f, original + change);
                // The member's type decides the storage. A whole-numbered 5 changed by -1.5 sums
                // to 3.5 and is stored as 3, so the delta is -2 while the record still carries
                // -1.5 as attempted. A gain of 0.5 on 5 changes nothing.
                if constexpr (std::is_same_v<decltype(Member), float WeaponComponent::*>) {
                    weapon.*Member = sum;
                } else {
                    weapon.*Member = TruncateToInt(sum);
                }
                const auto value = static_cast<float>(weapon.*Member);
                // The owner in the record is the weapon's identity and not the entity's.
                return Report<Event>(context, weapon.GetIdentity(), source, original, value, change);
            }};
}

/// Throws for an attribute that is none of these.
const WeaponValue& GetWeaponValue(EffectAttribute attribute) {
    using enum EffectAttribute;
    using Weapon = WeaponComponent;
    // In each row the ranged attribute comes first and the melee one second; swapped, they would
    // change the other weapon. The table is static because a reference into it is returned.
    static constexpr WeaponValue values[] = {
        Describe<&Weapon::Accuracy, EntityWeaponAccuracyChangedEvent>(RangedWeaponAccuracy, MeleeWeaponAccuracy),
        Describe<&Weapon::DamageModifier, EntityWeaponDamageModifierChangedEvent>(RangedWeaponDamageModifier,
                                                                                  MeleeWeaponDamageModifier),
        Describe<&Weapon::CriticalStrikeChance, EntityWeaponCriticalStrikeChanceChangedEvent>(
            RangedWeaponCriticalStrikeChance, MeleeWeaponCriticalStrikeChance),
        Describe<&Weapon::CriticalStrikeDamageMultiplier, EntityWeaponCriticalStrikeDamageMultiplierChangedEvent>(
            RangedWeaponCriticalStrikeDamageMultiplier, MeleeWeaponCriticalStrikeDamageMultiplier),
        Describe<&Weapon::MinimalAttackRange, EntityWeaponMinimalAttackRangeChangedEvent>(
            RangedMinimalWeaponAttackRange, MeleeMinimalWeaponAttackRange),
        Describe<&Weapon::MaximalAttackRange, EntityWeaponMaximalAttackRangeChangedEvent>(
            RangedMaximalWeaponAttackRange, MeleeMaximalWeaponAttackRange),
    };
    for (const auto& value : values) {
        if (attribute == value.OfRanged || attribute == value.OfMelee) return value;
    }
    // Both callers look here last, so an attribute added to the enum without a case, a reduction
    // range or a row ends up at this throw.
    throw InvalidOperationException(fmt::format("Unknown effect type '{0}'.", EnumName(attribute)));
}

bool IsDamageReduction(EffectAttribute attribute) {
    // Relies on the order of the enum: whatever is declared between these two is treated as a
    // damage reduction.
    return attribute >= EffectAttribute::DamageReduction && attribute <= EffectAttribute::PoisonDamageReduction;
}

template <class Component, class Number>
float Read(const Shared<Component>& component, Number Component::* member) {
    // A missing component and a stored 0 look the same to the caller.
    return component ? static_cast<float>((*component).*member) : 0;
}

}  // namespace

float GetAttribute(const BattleEntity& subject, EffectAttribute attribute) {
    using enum EffectAttribute;
    switch (attribute) {
        case None:
        case ActionPoints:
        case MaxActionPoints:
        case Ability: return 0;
        case HitPoints:
        // Passing through armour matters only when changing the value; read, both are the plain
        // hit points.
        case HitPointsPassingArmorPoints: return Read(subject.Health(), &HealthComponent::HitPoints);
        case MaxHitPoints: return Read(subject.Health(), &HealthComponent::MaxHitPoints);
        case ArmorPoints: return Read(subject.Armor(), &ArmorComponent::ArmorPoints);
        case MaxArmorPoints: return Read(subject.Armor(), &ArmorComponent::MaxArmorPoints);
        case ShotsInMagazine: return Read(subject.WeaponMagazine(), &WeaponMagazineComponent::ShotsLeft);
        case MagazineCapacity: return Read(subject.WeaponMagazine(), &WeaponMagazineComponent::Capacity);
        case Speed: return Read(subject.Movement(), &MovementComponent::Speed);
        case Evasion: return Read(subject.Defense(), &DefenceComponent::Evasion);
        default: break;
    }
    if (IsDamageReduction(attribute)) {
        const auto defence = subject.Defense();
        // The key is the enum's number, the same one that `ModifyDamageReduction` writes under.
        return defence ? defence->DamageReductions.GetValueOrDefault(static_cast<std::int32_t>(attribute)) : 0;
    }
    // The lookup precedes the weapon check, so an unknown attribute throws even for an entity
    // without weapons.
    const auto& weaponValue = GetWeaponValue(attribute);
    const auto weapon = weaponValue.WeaponOf(subject, attribute);
    return weapon ? weaponValue.Get(*weapon) : 0;
}

float ModifyAttribute(const BattleEntity& subject, EffectAttribute attribute, float value, const IdentityRef& source,
                      ExecutionContext& context) {
    // Checked before the early exit, so that a null source is caught even when the change is 0.
    RequireNotNull(source, "source");
    // Only an exact 0 stops here. A change such as 0.4 goes on, and the functions that round it to
    // 0 drop it without a record.
    if (value == 0) return 0;

    using enum EffectAttribute;
    switch (attribute) {
        case None:
        case ActionPoints:  // these belong to the team
        case MaxActionPoints:
        case Ability: return 0;
        case HitPoints: return ModifyHitPoints(subject, value, source, context);
        case HitPointsPassingArmorPoints: return ModifyHitPointsPassingArmorPoints(subject, value, source, context);
        case MaxHitPoints: return ModifyMaxHitPoints(subject, value, source, context);
        case ArmorPoints: return ModifyArmorPoints(subject, value, source, context);
        case MaxArmorPoints: return ModifyMaxArmorPoints(subject, value, source, context);
        case ShotsInMagazine: return ModifyShotsInMagazine(subject, value, source, context);
        case MagazineCapacity: return ModifyMagazineCapacity(subject, value, source, context);
        case Speed: return ModifySpeed(subject, value, source, context);
        case Evasion: return ModifyEvasion(subject, value, source, context);
        default: break;
    }
    if (IsDamageReduction(attribute)) return ModifyDamageReduction(subject, value, attribute, source, context);
    const auto& weaponValue = GetWeaponValue(attribute);
    const auto weapon = weaponValue.WeaponOf(subject, attribute);
    return weapon ? weaponValue.Modify(*weapon, value, source, context) : 0;
}

float ModifyAttribute(const BattleEntity& subject, EffectAttribute attribute, float value, ExecutionContext& context) {
    return ModifyAttribute(subject, attribute, value, Identity::World(), context);
}

float ModifyHitPoints(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context) {
    const auto change = RoundToInt(value);
    const auto health = subject.Health();
    // The mark counts and not the hit points: until it is set, a passive ability may still heal an entity at 0.
    if (!health || change == 0 || health->IsDead || subject.HasStatus(EffectStatus::Invulnerable)) return 0;

    const auto original = health->HitPoints;
    // The real change may be smaller than the one asked for: 3 hit points changed by -5 become 0,
    // with a delta of -3 and -5 as attempted.
    health->HitPoints = AddWithin(original, change, 0, health->MaxHitPoints);
    const auto delta = health->HitPoints - original;
    Report<EntityHitPointsChangedEvent>(context, subject.Identity(), source, original, health->HitPoints, change);

    const auto author = BattleEntity::Find(source, context);
    const auto abilityId = AbilityBehind(source);
    // Tests the real change, so a further hit on an entity at 0 that is not yet marked dead fires
    // no damage trigger, though it still reaches `Kill` below.
    if (delta < 0) {
        Common::Trigger(subject, EntityEvents::NewGotHpDamageEvent(author, -delta, change, abilityId, author), context);
    }
    // Tests the attempted change instead, so healing at full health still fires the trigger, with
    // an amount of 0.
    if (change > 0) {
        Common::Trigger(subject, EntityEvents::NewGotHealedEvent(author, std::abs(delta), change, abilityId), context);
    }
    // Must come after the triggers and read the hit points anew: a passive ability that has just
    // healed the entity keeps it from being killed.
    if (health->HitPoints == 0) Common::Kill(subject, source, context);
    // Counts this change alone, not what the triggers did afterwards.
    return static_cast<float>(delta);
}

float ModifyHitPointsPassingArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                                        ExecutionContext& context) {
    const auto change = RoundToInt(value);
    const auto health = subject.Health();
    if (!health || change == 0 || health->IsDead) return 0;

    const auto armor = subject.Armor();
    // Hands on the unrounded value, since `ModifyHitPoints` rounds it itself.
    if (change > 0 || !armor) return ModifyHitPoints(subject, value, source, context);

    // Each part is rounded by itself.
    const float absorbed = std::min(-value, static_cast<float>(armor->ArmorPoints));
    const float armorDelta = absorbed > 0 ? ModifyArmorPoints(subject, -absorbed, source, context) : 0;
    const float rest = -value - absorbed;
    // The armour's triggers have already run by now. If they led to the entity's death,
    // `ModifyHitPoints` sees the mark and adds 0.
    return rest > 0 ? armorDelta + ModifyHitPoints(subject, -rest, source, context) : armorDelta;
}

float ModifyMaxHitPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                         ExecutionContext& context) {
    const auto change = RoundToInt(value);
    const auto health = subject.Health();
    // Tests the points and not the death mark, because the lower bound of 1 below would otherwise
    // lift an entity at 0 back to life.
    if (!health || change == 0 || health->HitPoints <= 0) return 0;

    const auto originalPoints = health->HitPoints;
    const auto originalMax = health->MaxHitPoints;
    const auto max = AddWithin(originalMax, change, 1);
    health->MaxHitPoints = max;
    // 30 of 40 with the maximum raised by 20 becomes 45 of 60. 1 of 100 with the maximum halved
    // gives 0.5, which truncates to 0 and is lifted to 1.
    health->HitPoints = Clamp(TruncateToInt(Rescale(originalPoints, originalMax, max)), 1, max);

    const auto entity = subject.Identity();
    // Both values are already written, so whoever handles the first record finds them consistent.
    const float delta = Report<EntityMaxHitPointsChangedEvent>(context, entity, source, originalMax, max, change);
    ReportSideEffect<EntityHitPointsChangedEvent>(context, entity, source, originalPoints, health->HitPoints);
    return delta;
}

float ModifyArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                        ExecutionContext& context) {
    const auto change = RoundToInt(value);
    if (change == 0) return 0;
    const auto armor = subject.Armor();
    // Without armour a gain creates it there, and a loss answers 0.
    if (!armor) return ModifyMaxArmorPoints(subject, static_cast<float>(change), source, context);

    const auto original = armor->ArmorPoints;
    armor->ArmorPoints = AddWithin(original, change, 0);
    if (armor->ArmorPoints > armor->MaxArmorPoints) {
        // The points are written first, since the excess is measured from them. 8 of 10 with a
        // gain of 5 gives 13, so the maximum rises by 3, and its record precedes that of the
        // points.
        ModifyMaxArmorPoints(subject, static_cast<float>(armor->ArmorPoints - armor->MaxArmorPoints), source, context);
    }

    const auto delta = armor->ArmorPoints - original;
    Report<EntityArmorPointsChangedEvent>(context, subject.Identity(), source, original, armor->ArmorPoints, change);
    // Needs points before the change, so hits on armour already at 0 do not announce the loss
    // again.
    if (original > 0 && armor->ArmorPoints == 0) RaiseArmorLost(subject, source, context);
    if (delta < 0) {
        const auto attacker = BattleEntity::Find(source, context);
        const auto event =
            EntityEvents::NewGotArmorDamageEvent(attacker, -delta, change, AbilityBehind(source), attacker);
        Common::Trigger(subject, event, context);
    }
    return static_cast<float>(delta);
}

float ModifyMaxArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                           ExecutionContext& context) {
    const auto change = RoundToInt(value);
    if (change == 0) return 0;
    if (!subject.Armor()) {
        if (change < 0) return 0;
        // Added only for a gain. The component is fetched again below, because the entity had none
        // until now.
        subject.Entity().AddComponent(ArmorComponent{}).Refresh();
    }

    const auto armor = subject.Armor();
    const auto originalPoints = armor->ArmorPoints;
    const auto originalMax = armor->MaxArmorPoints;
    const auto max = AddWithin(originalMax, change, 0);
    armor->MaxArmorPoints = max;
    // From 0 to 5 gives 5 of 5, while 4 of 10 raised by 2 stays at 4, now of 12. A maximum of 0
    // takes all points with it.
    if (max == 0 || originalMax == 0) armor->ArmorPoints = max;
    if (max == 0) RaiseArmorLost(subject, source, context);

    const auto entity = subject.Identity();
    const float delta = Report<EntityMaxArmorPointsChangedEvent>(context, entity, source, originalMax, max, change);
    // Points that follow the maximum are only reported; no armour damage trigger fires for them.
    ReportSideEffect<EntityArmorPointsChangedEvent>(context, entity, source, originalPoints, armor->ArmorPoints);
    return delta;
}

float ModifyShotsInMagazine(const BattleEntity& subject, float value, const IdentityRef& source,
                            ExecutionContext& context) {
    const auto change = RoundToInt(value);
    const auto weapon = subject.RangedWeapon();
    const auto magazine = subject.WeaponMagazine();
    // The ranged weapon is needed too, because the record names it as the owner.
    if (change == 0 || !weapon || !magazine) return 0;

    const auto original = magazine->ShotsLeft;
    magazine->ShotsLeft = AddWithin(original, change, 0, magazine->Capacity);
    return Report<EntityWeaponMagazineShotsChangedEvent>(context, weapon->GetIdentity(), source, original,
                                                         magazine->ShotsLeft, change);
}

float ModifyMagazineCapacity(const BattleEntity& subject, float value, const IdentityRef& source,
                             ExecutionContext& context) {
    const auto change = RoundToInt(value);
    const auto weapon = subject.RangedWeapon();
    const auto magazine = subject.WeaponMagazine();
    if (change == 0 || !weapon || !magazine) return 0;

    const auto originalShots = magazine->ShotsLeft;
    const auto originalCapacity = magazine->Capacity;
    const auto capacity = AddWithin(originalCapacity, change, 1);
    magazine->Capacity = capacity;
    // Rounds where hit points truncate, and may reach 0: 2 shots of 4 become 3 of 6, but 1 of 4
    // with the capacity cut to 1 gives 0.25 and leaves none.
    magazine->ShotsLeft = Clamp(RoundToInt(Rescale(originalShots, originalCapacity, capacity)), 0, capacity);

    using Event = EntityWeaponMagazineShotsChangedEvent;  // the capacity has no record of its own
    const float delta = Report<Event>(context, weapon->GetIdentity(), source, originalCapacity, capacity, change);
    // Capacity 4 to 6 with 2 shots thus raises two records of one type, first 4 to 6 and then 2 to
    // 3. Keep this order, as nothing else here tells them apart.
    ReportSideEffect<Event>(context, weapon->GetIdentity(), source, originalShots, magazine->ShotsLeft);
    return delta;
}

float ModifyDamageReduction(const BattleEntity& subject, float value, EffectAttribute reduction,
                            const IdentityRef& source, ExecutionContext& context) {
    const auto defence = subject.Defense();
    if (!defence || value == 0) return 0;

    auto& fraction = defence->DamageReductions[static_cast<std::int32_t>(reduction)];
    // Writes through the reference into the stored entry and hands back the old fraction. Changes
    // add up, and no bound is applied.
    const float original = std::exchange(fraction, fraction + value);
    return Report<EntityDamageReductionChangedEvent>(context, subject.Identity(), source, original, fraction, value);
}

float ModifyEvasion(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context) {
    const auto defence = subject.Defense();
    if (!defence || value == 0) return 0;

    const float original = defence->Evasion;
    defence->Evasion = static_cast<float>(RoundHalfToEven(static_cast<double>(original + value), EvasionDecimals));
    return Report<EntityEvasionChangedEvent>(context, subject.Identity(), source, original, defence->Evasion, value);
}

float ModifySpeed(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context) {
    const auto movement = subject.Movement();
    if (!movement || value == 0) return 0;

    const float original = movement->Speed;
    // Has a floor but no ceiling, and is not rounded: 2 changed by -5 gives 0, with a delta of -2.
    movement->Speed = std::max(0.0f, original + value);
    return Report<EntitySpeedChangedEvent>(context, subject.Identity(), source, original, movement->Speed, value);
}

}  // namespace scorvex::tactical::Effects
