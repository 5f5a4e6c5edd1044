/*
 * Works out what an ability takes over from its base abilities. `Lineage` lists the ability and
 * its ancestors, and the rest walks that list: effects are joined along it, the three checks ask
 * each record's own condition, and kinship is a search in it. The lineage and the joined effects
 * are kept once built, so base links and effects must be final before the first call.
 */
#include "shared/data/battle/abilities.h"

#include <algorithm>

namespace scorvex {
namespace {

/// Whether every ability of a lineage that has the given condition agrees. Each formula sees its own record as `this`.
template <class Condition, class... Arguments>
bool AllAgree(const std::vector<const AbilityTemplate*>& lineage, Condition AbilityTemplate::* member, ILog* log,
              const Arguments&... arguments) {
    return std::ranges::all_of(lineage, [&](const AbilityTemplate* ability) {
        const Condition& condition = ability->*member;
        // A missing condition counts as agreement, so a child that sets none is bound by its
        // ancestors' conditions alone.
        return !condition || condition.InvokeSafe(arguments..., false, log);
    });
}

}  // namespace

const std::vector<const AbilityTemplate*>& AbilityTemplate::Lineage() const {
    // Empty can only mean not built yet, since a built lineage holds at least this ability.
    if (lineage_.empty()) {
        std::vector<const AbilityTemplate*> lineage;
        for (const auto* ability = this; ability != nullptr; ability = ability->BaseAbility.Get()) {
            lineage.push_back(ability);
        }
        // The walk goes upward, so its result is reversed: C based on B based on A is collected as
        // C, B, A and kept as A, B, C.
        lineage_.assign(lineage.rbegin(), lineage.rend());
    }
    return lineage_;
}

const ReadOnlyList<EffectTemplate>& AbilityTemplate::AllEffects() const {
    // Tests the optional and not the list's length, because a chain without any effects is also a
    // result worth keeping.
    if (!allEffects_) {
        allEffects_.emplace(GatherEffects());
    }
    return *allEffects_;
}

std::vector<const EffectTemplate*> AbilityTemplate::GatherEffects(std::vector<const EffectTemplate*> effects) const {
    for (const auto* ability : Lineage()) {
        for (const auto& effect : ability->Effects) {
            effects.push_back(&effect);
        }
    }
    return effects;
}

bool AbilityTemplate::CheckUseCondition(const AbilityContext& abilityContext, ILog* log) const {
    return AllAgree(Lineage(), &AbilityTemplate::UseCondition, log, abilityContext);
}

bool AbilityTemplate::CheckTarget(const AbilityContext& abilityContext, const BattleEntity& target, ILog* log) const {
    return AllAgree(Lineage(), &AbilityTemplate::TargetSelector, log, abilityContext, target);
}

bool AbilityTemplate::CheckTargetPoint(const AbilityContext& abilityContext, const TargetPointInfo& targetPointInfo,
                                       ILog* log) const {
    return AllAgree(Lineage(), &AbilityTemplate::TargetPointSelector, log, abilityContext, targetPointInfo);
}

// A trigger alone is not enough: a `Ground` ability that has one is still not passive.
bool AbilityTemplate::IsPassive() const {
    return Trigger != EntityEvent::None && (Type == AbilityType::Self || Type == AbilityType::Targeted);
}

// An ability counts as its own descendant, because its lineage includes itself.
bool AbilityTemplate::IsEqualsOrDescendantOf(const AbilityTemplate& baseAbilityTemplate) const {
    // Choosing an applier asks this dozens of times, and nearly always the ids settle it.
    return std::ranges::any_of(Lineage(), [&](const AbilityTemplate* ability) {
        return ability->Id == baseAbilityTemplate.Id && *ability == baseAbilityTemplate;
    });
}

bool AbilityTemplate::IsAttackAbility(const ReadOnlyList<AbilityTemplate>& baseAttackAbilities) const {
    return baseAttackAbilities.Exists([this](const AbilityTemplate& attack) { return IsEqualsOrDescendantOf(attack); });
}

}  // namespace scorvex
