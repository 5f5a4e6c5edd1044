/*
 * Runs a playcard's turn as a loop over four groups of actions. DoAction asks a group's guard, and
 * DoActionsInGroup tries its actions until one returns success and all its commands run. That
 * action's AfterStep then updates the shared context, and the loop starts again from the first
 * group, because the action may have changed which guards hold. The turn ends when a whole pass
 * achieves nothing, when points or enemies run out, at the action limit, or on StopActions.
 */
#include "shared/ai/roles/role_frame.h"

#include "shared/ai/playcard_helper.h"
#include "shared/ai/selection.h"

namespace scorvex::ai {
namespace {

using namespace TacticalAlgoritm;
using enum TacticalResult;

/// An action that is free, or that the rules accept and then ignore, would otherwise be repeated for ever.
constexpr std::int32_t MaxActions = 16;

/// With more playcards than this, each holds back so that the others get some of the team's points.
constexpr std::int32_t SmallTeam = 2;

ActionResultInfo CheckEnemyInAttackZone(AiDecisionContext& context) {
    if (context.GetEnemiesForAttackZone().empty()) return EnemyForAttackNotFound;
    return PlaycardHelper::CanUseWeapon(context.Self, context.ActionPoints()) ? Success : CantUseWeapon;
}

// Not the exact opposite of CheckEnemyInAttackZone: with an enemy in the zone and a weapon that
// cannot be used, both guards refuse and just the two common groups remain.
ActionResultInfo CheckAttackZoneIsEmpty(AiDecisionContext& context) {
    return context.GetEnemiesForAttackZone().empty() ? Success : EnemyFound;
}

ActionResultInfo MoveToForFinishOffAttack(AiDecisionContext& context) {
    return DoMoveToAttackPosition(context, GetEnemiesForKill, GetMinimalPointsForKilled);
}

// The complement of `classes` without None. An empty list therefore gives all the real classes.
Goals GetExpectedClasses(const Goals& classes) {
    return Where(EnumValues<PlaycardClass>(), [&](PlaycardClass other) {
        return other != PlaycardClass::None && std::ranges::count(classes, other) == 0;
    });
}

bool CanGoOn(AiDecisionContext& context) { return context.ActionPoints() >= 1 && !context.Enemies().empty(); }

/// Stops at the first command whose conditions fail; those before it stay done.
bool ExecuteAll(AiDecisionContext& context, const ActionResultInfo& result, const CommandExecutor& execute) {
    // Each condition is tested right before its command, so it sees what the earlier commands did.
    // A result without commands counts as carried out.
    for (const auto& command : result.Commands) {
        if (!command->CheckCondition(context.Tactical)) return false;
        execute(command);
        context.OnCommandRun();
    }
    return true;
}

}  // namespace

// OtherGoals is computed from the member, since the parameter has been moved from; this relies on
// MainGoals being declared first. The order of the groups must match GroupId, which indexes them.
BaseTactial::BaseTactial(Goals mainGoals)
    : MainGoals(std::move(mainGoals)),
      OtherGoals(GetExpectedClasses(MainGoals)),
      groups_{{
          {"FirstCommon", "Группа общих действий"},
          {"Target", "Группа действий, когда есть цель для атаки", CheckEnemyInAttackZone},
          {"NonTarget", "Группа действий, когда нет цели для атаки", CheckAttackZoneIsEmpty},
          {"LastCommon", "Группа общих действий"},
      }} {
    const AfterStep afterKill{.Refresh = UpdateTarget::Enemies | UpdateTarget::Friends};
    const AfterStep afterMove{.Refresh = UpdateTarget::AttackPoints | UpdateTarget::MovePoints};
    // Added before a role can add its own actions, so these come first in their groups.
    AddToGroup(TargetForAttack, {
                                    {"FinishOffAttackAction", "Атака(добитие)", DoFinishingOffAttackAction, afterKill},
                                    {"BarrelAttackAction", "Атака(по бочке)", DoBarrelAttackAction, afterKill},
                                });
    AddToGroup(NonTargetForAttack,
               {
                   {"MoveToForFinishOffAttack", "Перемещение к жертве(добитие)", MoveToForFinishOffAttack, afterMove},
               });
}

void BaseTactial::AddToGroup(GroupId group, std::initializer_list<TacticalAction> actions) {
    // The list's elements are const, so each action is copied before its name is changed. With the
    // goals Tank and Sniper, "X({main})" becomes "X(Tank,Sniper)".
    for (TacticalAction action : actions) {
        action.Name = Replace(action.Name, "{main}", Join(",", MainGoals, EnumName<PlaycardClass>));
        action.Name = Replace(action.Name, "{other}", Join(",", OtherGoals, EnumName<PlaycardClass>));
        groups_[group].Actions.push_back(std::move(action));
    }
}

void BaseTactial::DoAction(const AiTurn& turn) {
    AiDecisionContext context(turn.Tactical, turn.Playcard);
    context.AggressiveMode = turn.AggressiveMode;

    const bool isCrowded = turn.ActivePlaycardCount > SmallTeam;
    for (std::size_t index = 0; index < groups_.size() && CanGoOn(context);) {
        // In a team of three a playcard stops after two actions; in a team of two it may take
        // sixteen.
        if (context.ActionCount >= (isCrowded ? 2 : MaxActions)) return;
        // Once a crowded playcard has acted, the last group is out of reach, which leaves points
        // to the others.
        if (isCrowded && context.ActionCount > 0 && index == LastCommon) return;

        const auto& group = groups_[index++];
        const auto result =
            group.SafeCheckGroup(context).IsSuccess() ? DoActionsInGroup(context, group, turn.Execute) : NotAction;
        if (result == StopActions) return;
        if (result == Success) {
            ++context.ActionCount;
            index = 0;
        }
    }
}

TacticalResult BaseTactial::DoActionsInGroup(AiDecisionContext& context, const TacticalGroup& group,
                                             const CommandExecutor& execute) {
    for (const auto& action : group.Actions) {
        if (!CanGoOn(context)) break;
        const auto result = action.MainAction(context);
        if (result.Result == StopActions) return StopActions;
        // An action that fails, or stops between its commands, gets no AfterStep, and the next one
        // in the group is tried.
        if (!result.IsSuccess() || !ExecuteAll(context, result, execute)) continue;

        // An unset UseMoveAction leaves the gate as it was.
        context.UseMoveAction = action.PostAction.UseMoveAction.value_or(context.UseMoveAction);
        context.UpdateContext(action.PostAction.Refresh);
        return Success;
    }
    return NotAction;
}

}  // namespace scorvex::ai
