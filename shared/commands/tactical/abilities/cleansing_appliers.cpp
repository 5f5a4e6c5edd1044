#include "shared/commands/tactical/abilities/cleansing_appliers.h"

#include "base/function_ref.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/game_data.h"

namespace scorvex {

using namespace tactical;

namespace {

constexpr auto NegativeStatuses = EffectStatus::Burning | EffectStatus::Frozen | EffectStatus::Stunned |
                                  EffectStatus::Bleeding | EffectStatus::Poisoned | EffectStatus::Silenced |
                                  EffectStatus::Broken | EffectStatus::Rooted | EffectStatus::Taunted |
                                  EffectStatus::Disarmed;

bool IsNegativeEffect(const Effect& effect) { return HasAnyFlag(effect.Status, NegativeStatuses); }

bool IsNegativelyAffectAttribute(const Effect& effect, const BattleEntity& target) {
    return (effect.IsApplied ? effect.AppliedValue : Effects::GetChange(target, effect)) < 0;
}

bool IsHarmful(const Effect& effect, const BattleEntity& target) {
    return IsNegativeEffect(effect) || IsNegativelyAffectAttribute(effect, target);
}

bool IsCausedByEntity(const Effect& effect) {
    return effect.Source->FirstOrDefault(IdentityType::Playcard) || effect.Source->FirstOrDefault(IdentityType::Stuff);
}

bool HasActiveEffects(const BattleEntity& entity) { return entity.Effects() && !entity.Effects()->Active.empty(); }

/// Shows `shouldCancel` each active effect in turn, including those that a cancellation brings about.
void CancelEffects(const BattleEntity& subject, const IdentityRef& source, ExecutionContext& context,
                   FunctionRef<bool(Effect&)> shouldCancel) {
    const auto effects = subject.Effects();
    if (!effects) return;
    for (std::size_t index = 0; index < effects->Active.size();) {
        if (shouldCancel(*effects->Active[index])) {
            Effects::CancelEffect(subject, static_cast<std::int32_t>(index), context, source);
        } else {
            ++index;
        }
    }
}

}  // namespace

bool CleansingAbilityApplier::Apply(ExecutionContext& context) {
    if (!HasImpactZone(context)) return false;
    for (const auto& target : GetTargets(context)) {
        CancelEffects(target, AbilityIdentity(), context, [&](Effect& effect) { return ShouldCancel(effect, target); });
    }
    return TargetedAbilityApplier::Apply(context);
}

bool CallOldSpiritsAbilityApplier::ShouldCancel(const Effect& effect, const BattleEntity& target) const {
    return IsHarmful(effect, target);
}

bool DispellAbilityApplier::ShouldCancel(const Effect& effect, const BattleEntity& target) const {
    return IsCausedByEntity(effect) && IsHarmful(effect, target);
}

bool MassDispellAbilityApplier::ShouldCancel(const Effect& effect, const BattleEntity&) const {
    return IsCausedByEntity(effect) && (effect.Status == EffectStatus::None || IsNegativeEffect(effect));
}

bool DecreaseEffectDurationAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    const bool followsTurns =
        HasAnyFlag(AbilityTemplate().Trigger, EntityEvent::BeginingOfTurn | EntityEvent::EndOfTurn);
    if (!followsTurns || !HasActiveEffects(Source())) return false;

    CancelEffects(Source(), AbilityIdentity(), context,
                  [&](Effect& effect) { return ShouldShorten(effect, context.GameData()) && --*effect.Duration <= 0; });
    return TargetedAbilityApplier::Apply(context);
}

bool DecreaseEffectDurationAbilityApplier::ShouldShorten(const Effect& effect, const GameData& gameData) const {
    if (!effect.Duration || *effect.Duration < MINIMUM_DURATION) return false;
    const auto* effectTemplate = gameData.FindEffectTemplate(effect.TemplateId);
    if (!effectTemplate || !effectTemplate->Duration) return false;

    // The event that fired this passive may already have counted a new effect down once.
    const auto unitsLost = std::int64_t{*effectTemplate->Duration} - *effect.Duration;
    if (AbilityTemplate().Trigger == EntityEvent::EndOfTurn ||
        HasFlag(effect.DurationUnits, EntityEvent::BeginingOfTurn)) {
        return unitsLost == SAME_TURN;
    }
    return HasFlag(effect.DurationUnits, EntityEvent::EndOfTurn) && *effect.Duration > MINIMUM_DURATION &&
           unitsLost == 0;
}

bool ValdoroPassiveRemover::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context) || !HasActiveEffects(Source())) return false;

    const auto& passiveId = context.GameData().Abilities().Valdoro_passive().Id;
    CancelEffects(Source(), AbilityIdentity(), context, [&](Effect& effect) {
        const auto cause = effect.Source->FirstOrDefault(IdentityType::Ability);
        return cause && cause->TemplateId == passiveId;
    });
    return true;
}

}  // namespace scorvex
