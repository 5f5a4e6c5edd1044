/*
 * Applies, tracks and undoes changes to a battle entity's attributes, statuses and abilities. An
 * effect enters through `AddEffect`, which carries out an instant one at once and then files what
 * is worth keeping under `Active` or `Applied`. `ApplyPendingEffects` settles active effects whose
 * time is over, and `CancelEffect` ends one early; both take it out through `RemoveActiveEffect`.
 * `AppliedValue`, recorded while applying, is the amount that withdrawing takes back. `Duration`
 * is read here but not lowered, so it has to be counted down before pending effects are settled.
 */
#include "shared/commands/tactical/effects/effects.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/log.h"
#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/effect_events.h"

namespace scorvex::tactical::Effects {
namespace {

using enum EffectApplicationTime;

// The sign decides, whichever method produced the change: setting hit points from 10 to 4 gives -6
// and is damage, while a change of exactly 0 is not.
bool IsDamage(EffectAttribute attribute, float change) {
    return change < 0 && (attribute == EffectAttribute::HitPointsPassingArmorPoints ||
                          attribute == EffectAttribute::ArmorPoints || attribute == EffectAttribute::HitPoints);
}

bool GrantsAbility(const Effect& effect) { return effect.Attribute == EffectAttribute::Ability; }

// Decides between `Active` and `Applied`. An instant effect is active just when it has a duration
// to be undone after, `Never` yields false, and the other two kinds wait in `Active` even without
// a duration.
bool Lasts(const Effect& effect) {
    return effect.ApplicationTime == Instant
               ? effect.Duration.has_value()
               : effect.ApplicationTime == EveryDurationUnit || effect.ApplicationTime == Delayed;
}

// An instant effect without a duration is permanent. The two flags are tested because
// `WithdrawEffect` throws for an effect that was not applied or was already withdrawn.
bool HasExpired(const Effect& effect) {
    return effect.ApplicationTime == Instant && effect.Duration && *effect.Duration <= 0 && effect.IsApplied &&
           !effect.IsWithdrawed;
}

// A missing duration counts as 0, so such an effect is due the next time pending effects are
// settled. One with a duration of 2 waits until that falls below 1.
bool IsDue(const Effect& effect) { return !effect.IsApplied && effect.Duration.value_or(0) < 1; }

/// The general reduction, that of the effect's kind and that of the weapon behind it; none counts twice.
float TotalReduction(const BattleEntity& subject, const Effect& effect, const GameData& gameData) {
    using enum EffectAttribute;
    const auto kind = effect.ValueReductionAttribute;
    const auto& reductions = subject.Defense()->DamageReductions;
    const auto reduction = [&](EffectAttribute of) {
        return reductions.GetValueOrDefault(static_cast<std::int32_t>(of));
    };

    float total = reduction(DamageReduction);
    // `DamageReduction` as the kind is already in the total. With 0.1 general and 0.2 melee
    // reduction, a melee kind gives 0.3, and the weapon test below then leaves the melee share
    // out.
    if (kind != None && kind != DamageReduction) total += reduction(kind);
    const auto weapon = effect.Source->FirstOrDefault(IdentityType::Weapon);
    // An effect of another kind also meets the reduction for the weapon behind it: 0.1 general,
    // 0.2 for the kind and 0.3 for melee add up to 0.6.
    if (weapon && kind != MeleeDamageReduction && kind != RangedDamageReduction) {
        const bool isMelee = gameData.GetWeaponTemplate(weapon->TemplateId).IsMelee();
        total += reduction(isMelee ? MeleeDamageReduction : RangedDamageReduction);
    }
    return total;
}

void SetStatus(const BattleEntity& subject, EffectsComponent& effects, EffectStatus status, const IdentityRef& source,
               ExecutionContext& context) {
    const auto original = std::exchange(effects.Status, status);
    if (status == original) return;
    context.Raise(EntityStatusEffectsChangedEvent{.Entity = subject.Identity(),
                                                  .ChangeSource = source,
                                                  .OriginalStatusEffect = original,
                                                  .StatusEffect = status});
}

void ApplyDueEffect(const BattleEntity& subject, Effect& effect, ExecutionContext& context) {
    switch (effect.ApplicationTime) {
        case Instant:
        case Delayed: return ApplyEffect(subject, effect, context);
        case Never:
        // Neither kind changes an attribute here; the mark just closes an effect whose time is
        // over.
        case EveryDurationUnit: effect.IsApplied = true; return;
    }
    throw InvalidOperationException(
        fmt::format("Unknown effect's application type '{0}'.", EnumName(effect.ApplicationTime)));
}

const AbilityTemplate* FindGrantedAbility(const Effect& effect, const GameData& gameData) {
    const auto* effectTemplate = gameData.FindEffectTemplate(effect.TemplateId);
    return effectTemplate ? effectTemplate->AbilityGranting.Get() : nullptr;
}

void RaiseAbilityWithdrawn(const BattleEntity& subject, const std::string& abilityTemplateId, const Effect& effect,
                           ExecutionContext& context) {
    context.Raise(AbilityIsWithdrawedEvent{
        .AbilityTemplateId = abilityTemplateId, .Target = subject.Identity(), .Source = effect.Source});
}

/// Makes room for an ability that `effect` grants anew. One that an earlier such effect lent goes with that effect.
void DisplaceAbility(const BattleEntity& subject, const Shared<Ability>& held, const Effect& effect,
                     ExecutionContext& context) {
    const auto& active = subject.Effects()->Active;
    const auto lender = std::ranges::find_if(active, [&](const Shared<Effect>& other) {
        return other->TemplateId == effect.TemplateId && other->Source == effect.Source;
    });
    if (lender != active.end()) {
        // Cancelling withdraws the lender, which removes the ability and raises its event through
        // `RemoveAbility`. The index is used at once, before a trigger can make it stale.
        CancelEffect(subject, static_cast<std::int32_t>(lender - active.begin()), context, Identity::World());
    } else {
        subject.Abilities()->Remove(held);
        RaiseAbilityWithdrawn(subject, held->TemplateId, effect, context);
    }
}

}  // namespace

void AddEffect(const BattleEntity& subject, Shared<Effect> effect, ExecutionContext& context) {
    RequireNotNull(effect, "effect");
    const auto effects = subject.Effects();
    if (!effects) {
        context.Log().WarnFormat("Unable to apply effect to entity '{0}' because it has no Effects component.",
                                 subject.Id());
        return;
    }

    effect->IsWithdrawed = false;
    effect->IsApplied = false;
    effect->AppliedValue = 0;
    context.Raise(EffectIsAddedEvent{.Target = subject.Identity(),
                                     .Source = effect->Source,
                                     .EffectTemplateId = effect->TemplateId,
                                     .Attribute = effect->Attribute,
                                     .Value = effect->Value,
                                     .ApplicationMethod = effect->ApplicationMethod});
    // Applied while still outside `Active`, so `DisplaceAbility` cannot mistake this effect for
    // the earlier lender of the same ability.
    if (effect->ApplicationTime == Instant) ApplyEffect(subject, *effect, context);

    // An effect that changed nothing, carries no status and grants no ability leaves nothing to
    // undo, so it goes into neither list. Ability effects are exempt because their result does not
    // show in `AppliedValue`.
    const bool cameToNothing = effect->IsApplied && effect->AppliedValue == 0 && effect->Status == EffectStatus::None &&
                               !GrantsAbility(*effect);
    if (cameToNothing) return;

    if (Lasts(*effect)) {
        // A new effect can just widen the union, so `|` is enough here. This has to precede the
        // move below, which empties `effect`.
        SetStatus(subject, *effects, effects->Status | effect->Status, effect->Source, context);
        effects->Active.push_back(std::move(effect));
    } else {
        effects->Applied.push_back(std::move(effect));
    }
}

void AddEffect(const BattleEntity& subject, const EffectTemplate& effectTemplate, float value, IdentityRef source,
               ExecutionContext& context) {
    AddEffect(subject, Effect(effectTemplate, value, std::move(source)), context);
}

void AddWeaponEffect(const BattleEntity& subject, const WeaponEffectTemplate& weaponEffectTemplate,
                     const IdentityRef& source, ExecutionContext& context) {
    RequireNotNull(source, "source");
    const Shared<tactical::WeaponComponent> weapons[] = {subject.MeleeWeapon(), subject.RangedWeapon()};
    if (!weapons[0] && !weapons[1]) {
        context.Log().WarnFormat(
            "Unable to apply weapon effect '{0}' because no ranged/melee weapon on playcard's entity.",
            weaponEffectTemplate.Id);
    }
    for (const auto& weapon : weapons) {
        if (!weapon) continue;
        weapon->WeaponEffects.emplace_back(WeaponEffect(weaponEffectTemplate, source));
        context.Raise(WeaponEffectIsAddedEvent{.Weapon = weapon->GetIdentity(),
                                               .WeaponEffectTemplateId = weaponEffectTemplate.Id,
                                               .ApplicationTime = weaponEffectTemplate.ApplicationTime,
                                               .Charges = weaponEffectTemplate.Charges});
    }
}

void ApplyPendingEffects(const BattleEntity& subject, ExecutionContext& context) {
    const auto effects = subject.Effects();
    if (!effects) return;

    // Settling one effect may rearrange the list, so the next is sought afresh.
    const auto nextPending = [&]() -> Shared<Effect> {
        const auto found = std::ranges::find_if(
            effects->Active, [](const Shared<Effect>& effect) { return HasExpired(*effect) || IsDue(*effect); });
        return found == effects->Active.end() ? nullptr : *found;
    };

    bool changed = false;
    // Each pass takes its effect out of `Active`, which is what lets the loop end. Effects that
    // triggers add meanwhile are settled in the same run if they are due.
    while (const auto effect = nextPending()) {
        if (HasExpired(*effect)) {
            WithdrawEffect(subject, *effect, context);
        } else {
            ApplyDueEffect(subject, *effect, context);
        }
        RemoveActiveEffect(*effects, *effect);
        changed = true;
    }
    if (changed) UpdateStatusEffects(subject, context, *effects);
}

void CancelEffect(const BattleEntity& subject, std::int32_t effectIndex, ExecutionContext& context,
                  const IdentityRef& source) {
    const auto effects = subject.Effects();
    if (!effects) return;
    if (effectIndex < 0 || effectIndex >= std::ssize(effects->Active)) throw ArgumentOutOfRangeException("effectIndex");

    // An effect that is both active and withdrawn is being undone further up the stack.
    const auto effect = effects->Active[static_cast<std::size_t>(effectIndex)];
    if (effect->IsApplied && !effect->IsWithdrawed) WithdrawEffect(subject, *effect, context, source);
    // Finds nothing if a trigger already took the effect out during the withdrawal.
    RemoveActiveEffect(*effects, *effect);
    if (effects->Status != EffectStatus::None) UpdateStatusEffects(subject, context, *effects, source);
}

// Turns each method into a difference to be added. For a current value of 10, `Addition` of 3
// gives 3, `Multiplication` by 1.5 gives 5 and `Set` to 4 gives -6. The attribute is read at the
// moment of the call, so successive multiplications compound.
float GetChange(const BattleEntity& subject, const Effect& effect) {
    switch (effect.ApplicationMethod) {
        case EffectApplicationMethod::Addition: return effect.Value;
        case EffectApplicationMethod::Multiplication: {
            const float current = GetAttribute(subject, effect.Attribute);
            return current * effect.Value - current;
        }
        case EffectApplicationMethod::Set: return effect.Value - GetAttribute(subject, effect.Attribute);
        default:
            throw InvalidOperationException(
                fmt::format("Unknown effect's application method '{0}'.", EnumName(effect.ApplicationMethod)));
    }
}

void ApplyEffect(const BattleEntity& subject, Effect& effect, ExecutionContext& context) {
    float change = GetChange(subject, effect);
    // Judged before the reduction, so that damage reduced to 0 still counts as damage for the
    // trigger and the event below.
    const bool isDamage = IsDamage(effect.Attribute, change);
    if (isDamage && subject.Defense()) {
        // The cap at 1 keeps a larger reduction from turning damage into healing. A change of -10
        // with a total of 0.25 becomes -7.5 and is rounded to -8; a negative total enlarges the
        // damage.
        change = RoundHalfToEven(change * (1 - std::min(1.0f, TotalReduction(subject, effect, context.GameData()))));
    }

    // Set before the attribute changes, so that a trigger which settles pending effects does not
    // find a delayed effect still due and apply it twice.
    effect.IsApplied = true;
    // Records what `ModifyAttribute` returns rather than the change asked for, since withdrawing
    // relies on this number.
    effect.AppliedValue = ModifyAttribute(subject, effect.Attribute, change, effect.Source, context);
    effect.AttributeValueAfterApply = GetAttribute(subject, effect.Attribute);

    if (GrantsAbility(effect)) GrantAbility(subject, effect, context);
    if (isDamage && effect.AppliedValue == 0) {
        Common::Trigger(subject, EntityEvents::NewDamageAbsorbedEvent(subject), context);
    }
    // Damage and ability effects are reported even with a value of 0, but healing that changed
    // nothing is not.
    if (GrantsAbility(effect) || isDamage || effect.AppliedValue != 0) {
        context.Raise(EffectIsAppliedEvent{.Target = subject.Identity(),
                                           .Source = effect.Source,
                                           .EffectTemplateId = effect.TemplateId,
                                           .Attribute = effect.Attribute,
                                           .Value = effect.AppliedValue,
                                           .ValueReductionAttribute = effect.ValueReductionAttribute});
    }
}

void WithdrawEffect(const BattleEntity& subject, Effect& effect, ExecutionContext& context,
                    const IdentityRef& sourceOverride) {
    if (!effect.IsApplied) throw ArgumentException("Effect should be applied first before withdraw.", "effect");
    if (effect.IsWithdrawed) throw ArgumentException("Effect should not be withdrawed.", "effect");
    // There is nothing to undo, so no event is raised and the effect stays unmarked. Callers still
    // have to remove it from `Active`.
    if (effect.AppliedValue == 0 && !GrantsAbility(effect)) return;

    effect.IsWithdrawed = true;  // first, or a trigger fired by the undoing could undo it once more
    const auto& source = sourceOverride ? sourceOverride : effect.Source;
    // Takes back the recorded amount without the reduction in `ApplyEffect`: armor that was raised
    // by 5 falls by exactly 5 in this request.
    ModifyAttribute(subject, effect.Attribute, -effect.AppliedValue, source, context);
    if (GrantsAbility(effect)) RemoveAbility(subject, effect, context);
    context.Raise(EffectIsWithdrawedEvent{.Target = subject.Identity(),
                                          .Source = source,
                                          .EffectTemplateId = effect.TemplateId,
                                          .Attribute = effect.Attribute,
                                          .Value = effect.AppliedValue});
}

void RemoveActiveEffect(EffectsComponent& effects, const Effect& effect) {
    // Matches by address, because stacked effects may be equal in every field.
    const auto found = std::ranges::find(effects.Active, &effect, &Shared<Effect>::get);
    if (found == effects.Active.end()) return;
    // Copied to `Applied` before the erase, which invalidates `found`.
    if (effect.AppliedValue != 0) effects.Applied.push_back(*found);
    effects.Active.erase(found);
}

void UpdateStatusEffects(const BattleEntity& subject, ExecutionContext& context, EffectsComponent& effects,
                         const IdentityRef& source) {
    // Rebuilt from scratch because several effects may carry the same status: when one of two such
    // effects ends, the other must keep it set.
    auto status = EffectStatus::None;
    for (const auto& effect : effects.Active) status = status | effect->Status;
    SetStatus(subject, effects, status, source ? source : Identity::World(), context);
}

void GrantAbility(const BattleEntity& subject, const Effect& effect, ExecutionContext& context) {
    const auto* granted = FindGrantedAbility(effect, context.GameData());
    if (!granted) return;

    if (const auto held = subject.GetAbility(granted->Id)) DisplaceAbility(subject, held, effect, context);
    // `RemoveAbility` recognizes the ability by this identity, so its type, template id and parent
    // have to agree with the test there.
    const IdentityRef giver = Identity(granted->Id, granted->Id, IdentityType::Effect, effect.Source);
    subject.Abilities()->Add(Ability(*granted, giver));
    context.Raise(
        AbilityIsGrantedEvent{.AbilityTemplateId = granted->Id, .Target = subject.Identity(), .Source = giver});
}

void RemoveAbility(const BattleEntity& subject, const Effect& effect, ExecutionContext& context) {
    const auto* granted = FindGrantedAbility(effect, context.GameData());
    if (!granted) return;

    // The same ability held from another origin fails this test and stays with the entity.
    const auto removed = subject.Abilities()->RemoveWhere([&](const Shared<Ability>& ability) {
        const auto& giver = ability->ProvidedBy;
        return ability->TemplateId == granted->Id && giver && giver->Type == IdentityType::Effect &&
               giver->TemplateId == granted->Id && giver->Parent == effect.Source;
    });
    // If another source's effect has displaced the ability meanwhile, nothing is removed here and
    // no second event goes out.
    if (removed > 0) RaiseAbilityWithdrawn(subject, granted->Id, effect, context);
}

}  // namespace scorvex::tactical::Effects
