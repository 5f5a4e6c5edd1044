#include "shared/commands/tactical/abilities/hit_point_appliers.h"

#include <optional>

#include "base/numerics.h"
#include "shared/commands/execution_context.h"

namespace scorvex {
namespace {

constexpr double RouletteOdds = 0.5;

/// The hit points or armour that a damage event cost; absent for any other event.
std::optional<std::int32_t> LossOf(const EntityEvents* event) {
    if (!event) return std::nullopt;
    if (const auto* damage = event->GotHpDamage()) return damage->LostHp;
    if (const auto* damage = event->GotArmorDamage()) return damage->LostArmor;
    return std::nullopt;
}

}  // namespace

bool RussianRouletteAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    const auto& victim = RollForTargetSelection(context);
    ApplyInstantEffect(victim, EffectAttribute::HitPoints, EffectApplicationMethod::Set, 0, context);
    return true;
}

const BattleEntity& RussianRouletteAbilityApplier::RollForTargetSelection(const ExecutionContext& context) const {
    return context.Random().NextDouble() <= RouletteOdds ? Source() : Target();
}

bool SwapHpAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    if (!Source().Health() || !Target().Health() || Source().IsDead() || Target().IsDead()) return false;

    const auto casterPoints = static_cast<float>(Source().Health()->HitPoints);
    const auto targetPoints = static_cast<float>(Target().Health()->HitPoints);
    ApplyInstantEffect(Target(), EffectAttribute::HitPoints, EffectApplicationMethod::Set, casterPoints, context);
    ApplyInstantEffect(Source(), EffectAttribute::HitPoints, EffectApplicationMethod::Set, targetPoints, context);
    return TargetedAbilityApplier::Apply(context);
}

bool ReflectDamageTargetPassiveAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context) || !Target().IsPlaycard()) return false;
    const auto loss = LossOf(abilityContext_.Event);
    if (!loss || *loss < 0) return false;

    // The loss is taken for the quarter of a blow that got through, and the other three quarters go back.
    const auto reflected = static_cast<float>(RoundHalfToEven(*loss / 25.0 * 100 * 0.75));
    ApplyInstantEffect(Target(), EffectAttribute::HitPointsPassingArmorPoints, EffectApplicationMethod::Addition,
                       -reflected, context);
    return true;
}

}  // namespace scorvex
