/*
 * Carries out the turn-level commands: moving, ending a turn, surrendering and the tutorial
 * victory. In each, GetCondition lists the checks that Commit relies on. EndTurnCommand closes the
 * ending team's turn, opens the other team's, hands over the action points and only then advances
 * the counters in the mission. Action points change through Teams::ModifyActionPoints, and both
 * ways of giving up a battle go through Teams::Surrender.
 */
#include "shared/commands/tactical/turn_commands.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/commands/tactical/teams.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;
using namespace tactical::Check;

namespace {

// Combined into one mask for MoveCommand's check; being hidden prevents a move just as being
// stunned does.
constexpr auto Immobilizing =
    EffectStatus::Stunned | EffectStatus::Rooted | EffectStatus::Taunted | EffectStatus::Hidden;
// Keeps the divisor of the move cost above zero. At speed 0, 3 steps cost 3 / 0.1 = 30 points.
constexpr float SlowestSpeed = 0.1f;

std::string DescribeTeamCommand(const Command& command, TeamId team) {
    return fmt::format("{0}, Team: {1}.", command.ShortName(), EnumName(team));
}

// Counts down to 0 and stays there: 3 becomes 2, 1 becomes 0, 0 remains 0. Raising to 1 before
// subtracting also keeps the lowest integer from overflowing.
void CoolDown(std::int32_t& cooldown) { cooldown = std::max(cooldown, 1) - 1; }

/// One of the two teams between which the turn passes. Without an entity in the turn order there is none.
struct Party {
    // Points at an entity owned elsewhere. A PlaycardId of 0 means that no playcard was chosen.
    Entity* Team = nullptr;
    std::int32_t PlaycardId = 0;

    TeamId Id() const { return Team ? Team->RequireComponent<TeamComponent>().Id : TeamId::Neutral; }
    // Unlike Id, this needs a team: callers test Team first.
    ActivityComponent& Activity() const { return Team->RequireComponent<ActivityComponent>(); }
};

// The first entity of the team supplies the party's playcard id. OnEndOfTurn runs for the dead
// ones too.
Party CloseTurn(const std::vector<BattleEntity>& inTurnOrder, TeamId team, std::int32_t turn,
                ExecutionContext& context) {
    Party ending;
    for (const auto& entity : inTurnOrder) {
        if (entity.Side() != team) continue;
        if (!ending.Team) ending = {&context.Get<TeamsHelper>().Get(team), entity.Id()};
        EndTurnCommand::OnEndOfTurn(entity, turn, context);
    }
    return ending;
}

Party OpenTurn(const std::vector<BattleEntity>& inTurnOrder, TeamId endingTeam, std::int32_t turn,
               ExecutionContext& context) {
    Party next;
    for (const auto& entity : inTurnOrder) {
        if (entity.Side() == endingTeam) continue;
        // The first entity not on the ending side decides the next team. It is recorded before the
        // check for defeat, so the turn passes even to a team with nobody left to act.
        if (!next.Team) next.Team = &context.Get<TeamsHelper>().Get(entity.Side());
        if (TeamsFilter::IsDefeated(*next.Team) || entity.IsDead()) continue;
        EndTurnCommand::OnBeginningOfTurn(entity, turn, context);
        // Tested after OnBeginningOfTurn, so it sees the hidden state which that call leaves
        // behind. The first living playcard that is not hidden is chosen.
        if (next.PlaycardId == 0 && !entity.IsHidden()) next.PlaycardId = entity.Id();
    }
    return next;
}

/// Hands the turn and its action points over, and answers the points that went unused.
std::int32_t PassTurn(const Party& ending, const Party& next, ExecutionContext& context) {
    // The mark is taken from every team first, so that only the next one carries it afterwards.
    for (auto& team : context.Get<TeamsHelper>().List()) team.RemoveComponent<EnabledComponent>().Refresh();

    const auto unused = ending.Team ? ending.Activity().ActionPoints : 0;
    // Subtracting what is left brings the ending team to 0. With nothing left the change is 0, and
    // no event is raised.
    if (ending.Team) Teams::ModifyActionPoints(ending.Id(), -static_cast<float>(unused), context);
    if (next.Team) {
        // Adds the maximum to whatever the next team holds: with 0 left and a maximum of 6, it
        // starts with 6.
        Teams::ModifyActionPoints(next.Id(), static_cast<float>(next.Activity().MaxActionPoints), context);
        next.Team->AddComponent(EnabledComponent{}).Refresh();
    }
    return unused;
}

}  // namespace

SCORVEX_TACTICAL_COMMAND(MoveCommand)

RequirementsBlock MoveCommand::GetCondition() const {
    // Existence is checked first, because the later checks ask about that same entity.
    return RequirementsBlock()
        .Add<GameIsStarted>(Continue)
        .Add<EntityIsExists>(Stop, StuffOrPlaycardId)
        .Add<EntityTeamHasTurn>(Continue, StuffOrPlaycardId)
        .Add<EntityIsNotDead>(Continue, StuffOrPlaycardId)
        .Add<EntityNotMovedInTurn>(Continue, StuffOrPlaycardId)
        .Add<EntityHasNoStatusEffect>(Continue, StuffOrPlaycardId, Immobilizing)
        .Add<GridCellState>(Continue, Position, CellState::Clear)
        .Add<EntityHasActionPoints>(Stop, StuffOrPlaycardId)
        .Add<EntityCanMoveIntoCell>(Continue, StuffOrPlaycardId, Position);
}

// Expects GetCondition to have passed: the entity, its route and its movement are used here
// without a fallback.
void MoveCommand::Commit(ExecutionContext& context) {
    const auto entity = *BattleEntity::Find(StuffOrPlaycardId, context);
    const auto route = Dereference(context.Get<MoveGraph>().GetMovementRoute(entity.Cell(), Position));
    const auto movement = entity.Movement();
    // The route includes the starting cell, so 4 cells make 3 steps. At speed 2 that is 1.5,
    // rounded up to a cost of 2 points.
    const auto steps = static_cast<std::int32_t>(route.size()) - 1;
    const auto cost = CeilToInt(static_cast<float>(steps) / std::max(SlowestSpeed, movement->Speed));

    Common::StopOverwatch(entity, nullptr, context);
    // Paid in full before the walk, so a walk that is cut short costs the same.
    Teams::ModifyActionPoints(entity.Side(), -static_cast<float>(cost), context, entity.Identity());
    Common::Walk(entity, Identity::World(), route, context);
    movement->AddTurnDistance(steps);  // all of them, even if a watcher's shot cut the walk short
    // Comes after AddTurnDistance, so the event is built from the movement as updated by this
    // move.
    Common::Trigger(entity, EntityEvents::NewMoveEvent(movement->DistanceTraveled), context);
}

std::string MoveCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Position: {2}.", ShortName(), StuffOrPlaycardId, Position.ToString());
}

SCORVEX_TACTICAL_COMMAND(EndTurnCommand)

RequirementsBlock EndTurnCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<GameIsStarted>(Continue)
        .Add<TeamIsExists>(Stop, Team)
        .Add<TeamHasTurn>(Continue, Team);
}

void EndTurnCommand::Commit(ExecutionContext& context) {
    auto& mission = context.Get<GridHelper>().GetMission();
    const auto entities = Common::ListEntities(context);
    auto inTurnOrder = entities;
    // Entities outside the stored order take no turns but remain in the full list, which serves
    // the round events and pending effects below. This is only a filter: the order given by
    // ListEntities is kept.
    std::erase_if(inTurnOrder, [&](const BattleEntity& entity) {
        return std::ranges::count(mission.PlaycardsTurnOrder, entity.Id()) == 0;
    });

    const auto nextTurn = WrappingAdd(mission.Turn, 1);
    // The old turn closes under its own number and the new one opens under the next, while the
    // mission still holds the old values.
    const auto ending = CloseTurn(inTurnOrder, Team, mission.Turn, context);
    const auto next = OpenTurn(inTurnOrder, Team, nextTurn, context);
    const auto unusedActionPoints = PassTurn(ending, next, context);

    // Turn numbers run on across rounds, two turns to each: ending turn 1 stays in round 1, and
    // ending turn 2 leads to round 2 and turn 3.
    const bool endsRound = mission.Turn % 2 == 0;
    const auto nextRound = endsRound ? WrappingAdd(mission.Round, 1) : mission.Round;
    for (const auto& entity : entities) {
        if (endsRound) Common::Trigger(entity, EntityEvents::NewBeginingOfRoundEvent(nextRound), context);
        Effects::ApplyPendingEffects(entity, context);
    }

    // Written after all the triggers above, so their handlers still read the old turn and round
    // from the mission, while listeners to the event below read the new ones.
    mission.Turn = nextTurn;
    mission.Round = nextRound;
    context.Raise(EndOfTurnEvent{.CurrentPlaycardId = ending.PlaycardId,
                                 .CurrentTeam = ending.Id(),
                                 .NextPlaycardId = next.PlaycardId,
                                 .NextTeam = next.Id(),
                                 .UnusedActionPoints = unusedActionPoints,
                                 .NewTurnNumber = nextTurn,
                                 .NewRoundNumber = nextRound});
}

// Cooldowns drop before the event is triggered, so its handlers see the lowered values. Only the
// ending side's playcards come through here, so a cooldown counts that side's own turns.
void EndTurnCommand::OnEndOfTurn(const BattleEntity& playcard, std::int32_t turnNumber, ExecutionContext& context) {
    playcard.Entity().RemoveComponent<EnabledComponent>().Refresh();
    if (const auto abilities = playcard.Abilities()) {
        for (const auto& ability : *abilities) CoolDown(ability->Cooldown);
    }
    // Either weapon may be missing, hence the null test in the loop.
    const Shared<WeaponComponent> weapons[] = {playcard.MeleeWeapon(), playcard.RangedWeapon()};
    for (const auto& weapon : weapons) {
        if (!weapon) continue;
        for (const auto& effect : weapon->WeaponEffects) CoolDown(effect->Cooldown);
    }
    Common::Trigger(playcard, EntityEvents::NewEndOfTurnEvent(turnNumber), context);
}

// An overwatch set in the previous turn lasts through the opponent's turn and ends here. The
// distance is cleared before the event, so its handlers find a fresh turn.
void EndTurnCommand::OnBeginningOfTurn(const BattleEntity& playcard, std::int32_t turnNumber,
                                       ExecutionContext& context) {
    playcard.Entity().AddComponent(EnabledComponent{}).Refresh();
    Common::StopOverwatch(playcard, nullptr, context);
    if (const auto movement = playcard.Movement()) movement->ResetTurnDistance();
    Common::Trigger(playcard, EntityEvents::NewBeginingOfTurnEvent(turnNumber), context);
}

std::string EndTurnCommand::ToString() const { return DescribeTeamCommand(*this, Team); }

SCORVEX_TACTICAL_COMMAND(SurrenderCommand)

RequirementsBlock SurrenderCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<GameIsStarted>(Continue)
        .Add<TeamIsExists>(Stop, Team)
        .Add<TeamIsNotDefeated>(Stop, Team);
}

// The answer can be ignored, since the condition has already ruled out a defeated team. The turn
// is not passed on here.
void SurrenderCommand::Commit(ExecutionContext& context) { Teams::Surrender(Team, context); }

std::string SurrenderCommand::ToString() const { return DescribeTeamCommand(*this, Team); }

SCORVEX_TACTICAL_COMMAND(TutorialVictoryCommand)

RequirementsBlock TutorialVictoryCommand::GetCondition() const {
    // Team is the side that wins, so it must not have been defeated itself.
    return RequirementsBlock()
        .Add<GameIsStarted>(Continue)
        .Add<TeamIsExists>(Stop, Team)
        .Add<TeamIsNotDefeated>(Continue, Team);
}

void TutorialVictoryCommand::Commit(ExecutionContext& context) {
    const auto& teams = context.Get<TeamsHelper>();
    for (const auto& teamEntity : teams.List()) {
        const auto team = teams.GetTeam(teamEntity).Id;
        // Neutral is left out along with the winner. A team that was defeated earlier is passed
        // over by Surrender, which raises no second event for it.
        if (team != TeamId::Neutral && team != Team) Teams::Surrender(team, context);
    }
}

std::string TutorialVictoryCommand::ToString() const { return DescribeTeamCommand(*this, Team); }

}  // namespace scorvex
