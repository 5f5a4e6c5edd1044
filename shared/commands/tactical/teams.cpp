/*
 * Changes a team's action points and marks a team as defeated, working on the team entity found
 * through TeamsHelper. Each function raises an event after the state has changed, and returns
 * early without one when there is nothing to do.
 */
#include "shared/commands/tactical/teams.h"

#include <algorithm>

#include "base/numerics.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::tactical::Teams {

float ModifyActionPoints(TeamId team, float value, ExecutionContext& context, const IdentityRef& source,
                         const Text& abilityTemplateId) {
    const auto activity = context.Get<TeamsHelper>().Get(team).GetComponent<ActivityComponent>();
    const auto change = RoundToInt(value);
    if (!activity || change == 0) return 0;

    const auto before = activity->ActionPoints;
    // With 2 points and a change of -5 the sum is -3, so the team is left with 0. The event then
    // reports a Delta of -2 beside an AttemptedValue of -5.
    activity->ActionPoints = std::max(0, WrappingAdd(before, change));
    const auto delta = WrappingSubtract(activity->ActionPoints, before);
    context.Raise(ActionPointsChangedEvent{.Team = team,
                                           .ChangeSource = source ? source : Identity::World(),
                                           .OriginalActionPoints = before,
                                           .ActionPoints = activity->ActionPoints,
                                           .AttemptedValue = change,
                                           .Delta = delta,
                                           .AbilityTemplateId = OrEmpty(abilityTemplateId)});
    return static_cast<float>(delta);
}

bool Surrender(TeamId team, ExecutionContext& context) {
    const auto& helpers = context.Get<TacticalHelpers>();
    auto& teamEntity = helpers.Teams.Get(team);
    if (TeamsFilter::IsDefeated(teamEntity)) return false;

    TeamHasSurrenderedEvent event{.Team = team, .TurnNumber = helpers.Grid.GetMission().Turn};
    for (const auto& playcard : helpers.Playcards.List(team)) {
        // Picks one of the two counters and increments it. A playcard without health counts as
        // dead.
        ++(playcard.Health() && playcard.IsAlive() ? event.AlivePlaycardsCount : event.DeadPlaycardsCount);
    }
    // Marked before the event is raised, so listeners already find the team defeated.
    teamEntity.AddComponent(DefeatedComponent{.AtTurnNumber = event.TurnNumber}).Refresh();
    event.IsAiControlled = TeamsFilter::IsAiControlled(teamEntity);
    context.Raise(event);
    return true;
}

}  // namespace scorvex::tactical::Teams
