/*
 * Resolves abilities that reach their targets through the impact zone around the target cell. Each
 * `Apply` rolls for success first and puts the self effects on the caster next, so a failed roll
 * changes nobody, while an empty zone still leaves the caster affected. The receivers are gathered
 * after that, so the self effects can already influence who qualifies.
 */
#include "shared/commands/tactical/abilities/area_appliers.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "shared/commands/execution_context.h"

namespace scorvex {

bool MainAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);

    const auto candidates = GetImpactTargets(context);
    if (candidates.empty()) return false;
    const auto& chosen = context.Random().Choose(candidates);
    ApplyEffectsOnTarget(abilityContext_, chosen, AbilityTemplate().AllEffects(), AbilityIdentity(), context);
    return true;
}

bool NRandomTargetAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);

    auto candidates = GetImpactTargets(context);
    // With no more candidates than places everyone is taken, so the order is left alone and no
    // random numbers are drawn.
    if (TargetsCount() < candidates.size()) context.Random().Shuffle(candidates);
    for (const auto& chosen : candidates | std::views::take(TargetsCount())) {
        ApplyEffectsOnTarget(abilityContext_, chosen, AbilityTemplate().AllEffects(), AbilityIdentity(), context);
    }
    return true;
}

bool DecreaseImpactWithDistanceAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);
    if (!HasImpactZone(context) || !HasImpactEffects()) return false;

    auto targets = GetTargets(context);
    SortByDistanceFromCaster(targets);
    for (const auto& target : targets) {
        ApplyImpactEffectsToTarget(target, context, [&](float value) {
            // A distance of 2.8 counts as 2, so a value of 30 arrives as 15. Raising the distance
            // to at least 1 keeps the divisor from being zero.
            const float divisor = std::trunc(std::max(Point::Distance(casterPosition_, target.Cell()), 1.0f));
            return static_cast<float>(static_cast<double>(value) / static_cast<double>(divisor));
        });
    }
    return !targets.empty();
}

}  // namespace scorvex
