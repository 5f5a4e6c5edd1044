/*
 * Has one ability use another through CreateAndCheckThenApply. A bribe passes from
 * BribeAbilityApplier to an ability that the target uses on itself, which in turn uses the
 * target's weapon attack on a nearby playcard. For that attack the traitor's team component is
 * taken off and then put back, so the steps between must not return early.
 */
#include "shared/commands/tactical/abilities/proxy_appliers.h"

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/abilities/weapon_ability.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

bool LastWordAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;

    const auto& gameData = context.GameData();
    for (const auto& ability : Source().Abilities()->ToVector()) {
        const auto& abilityTemplate = gameData.GetAbilityTemplate(ability->TemplateId);
        // A candidate that fails does not end the search: if the first is refused and the second
        // applies, the third is not tried.
        if (gameData.BattleSettings().LastWordAbilities.Contains(abilityTemplate) &&
            CreateAndCheckThenApply(ability, abilityTemplate, Source(), target_, targetPosition_, nullptr, context)) {
            break;
        }
    }
    return TargetedAbilityApplier::Apply(context);
}

bool BribeAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;

    const auto& betrayal = context.GameData().Abilities().BribeItselfApplication();
    // The target is passed as both user and victim. The result is dropped, so the bribe succeeds
    // even if no attack follows.
    CreateAndCheckThenApply(scorvex::Ability(betrayal, AbilityIdentity()), betrayal, Target(), target_, Target().Cell(),
                            nullptr, context);
    return true;
}

bool BribeItselfApplicationAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    const auto& traitor = Source();
    const auto attack = GetWeaponAbility(traitor, context.GameData());
    if (!attack) return false;

    auto usePoints = context.Get<PlaycardsHelper>().GetAbilityPointsFromZone(*attack, traitor.Cell());
    // The traitor is itself a playcard, at distance 0, and could otherwise be picked as its own
    // victim.
    usePoints.Remove(traitor.Cell());

    // Without a team, everyone passes the attack's test for an enemy.
    const auto team = traitor.Side();
    traitor.Entity().RemoveComponent<TeamComponent>().Refresh();
    traitor.Refresh();

    bool hasAttacked = false;
    if (const auto victim = FindNearestVictim(usePoints, context)) {
        const auto& attackTemplate = context.GameData().GetAbilityTemplate(attack->TemplateId);
        hasAttacked =
            CreateAndCheckThenApply(attack, attackTemplate, traitor, victim, victim->Cell(), nullptr, context);
        // Done whether or not the attack went through, so the bribe does not use up the traitor's
        // own attack.
        attack->Cooldown = 0;
    }

    traitor.Entity().AddComponent(TeamComponent{.Id = team}).Refresh();
    traitor.Refresh();
    return hasAttacked;
}

BattleEntityRef BribeItselfApplicationAbilityApplier::FindNearestVictim(const Zone& usePoints,
                                                                        const ExecutionContext& context) const {
    const auto distanceTo = [&](const BattleEntity& other) { return Point::Distance(Source().Cell(), other.Cell()); };
    BattleEntityRef nearest;
    for (const auto& playcard : context.Get<PlaycardsHelper>().List()) {
        if (playcard.IsDead() || playcard.IsHidden() || playcard.IsInvisible()) continue;
        if (!usePoints.Contains(playcard.Cell())) continue;
        // Only a strictly nearer playcard replaces the pick, so a tie keeps the earlier one:
        // distances 3, 2, 2 give the second.
        if (!nearest || distanceTo(playcard) < distanceTo(*nearest)) nearest = playcard;
    }
    return nearest;
}

}  // namespace scorvex
