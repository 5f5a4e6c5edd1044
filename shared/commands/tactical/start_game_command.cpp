/*
 * Starts a battle: it opens round 1 and turn 1, walks the playcards to their starting points,
 * fixes the turn order and opens the first turn. Commit runs these steps in a fixed order over one
 * list of entities sorted by id. The mission held by GridHelper is the shared state: its
 * RoundEndingTeam decides whose turn opens first, and the PlaycardsTurnOrder written here is what
 * EndTurnCommand later reads. Chance enters only through the order in which playcards are placed.
 */
#include <algorithm>

#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/teams.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/values/magic_bag.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;

namespace {

// Added to what the team already holds, not set: a team with 2 points would go to 6.
constexpr float FirstActionPoints = 4;

// Multiplies speed by the configured factor for a duration of one EndOfTurn unit. The world is the
// source, so no playcard is named as its cause.
Effect FirstTurnSlowDown(const GameData& gameData) {
    Effect effect;
    effect.Source = Identity::World();
    effect.Attribute = EffectAttribute::Speed;
    effect.DurationUnits = EntityEvent::EndOfTurn;
    effect.Duration = 1;
    effect.ApplicationTime = EffectApplicationTime::Instant;
    effect.ApplicationMethod = EffectApplicationMethod::Multiplication;
    effect.Value = gameData.BattleSettings().FirstTurnSpeedMultiplier;
    return effect;
}

void ResetTurnDistance(const BattleEntity& playcard) {
    if (const auto movement = playcard.Movement()) movement->ResetTurnDistance();
}

/// A playcard that finds no way there stays where it was spawned.
void WalkToStartingLine(const BattleEntity& playcard, ExecutionContext& context) {
    const auto target = context.Get<GridHelper>().GetStartingPoint(playcard.Side());
    // The route is looked up when this playcard's turn to be placed comes, from the cell it stands
    // on then.
    if (const auto route = context.Get<MoveGraph>().GetMovementRoute(playcard.Cell(), target)) {
        Common::Walk(playcard, Identity::World(), *route, context);
    }
    ResetTurnDistance(playcard);
}

// The comparison is three-way: a negative result puts the first entity ahead, and 0 keeps the
// incoming order.
void Sort(std::vector<BattleEntity>& entities, int (*compare)(const BattleEntity&, const BattleEntity&)) {
    std::ranges::stable_sort(entities, [&](const auto& a, const auto& b) { return compare(a, b) < 0; });
}

}  // namespace

SCORVEX_TACTICAL_COMMAND(StartGameCommand)

RequirementsBlock StartGameCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::GameIsNotStarted>(Continue).Add<Check::PlaycardsAreSpawned>(Continue);
}

// The callback answers true each time, so every playcard in the bag is placed. FixTurnOrder
// filters its own copy of the list, and only the playcards it returns have their turn opened.
void StartGameCommand::Commit(ExecutionContext& context) {
    const auto entities = BeginFirstRound(context);
    PlaceInRandomOrder(entities, context, [&](const BattleEntity& playcard) {
        WalkToStartingLine(playcard, context);
        return true;
    });
    for (const auto& playcard : FixTurnOrder(entities, context)) {
        OpenFirstTurn(playcard, context);
        ResetTurnDistance(playcard);
    }
    GiveFirstActionPoints(context);
}

std::vector<BattleEntity> StartGameCommand::BeginFirstRound(ExecutionContext& context) {
    auto entities = Common::ListEntities(context);
    Sort(entities, BattleEntity::OrderById);

    // Round and turn are set before the events below are triggered, so handlers that read the
    // mission already see 1 and 1.
    auto& mission = context.Get<GridHelper>().GetMission();
    mission.Round = 1;
    mission.Turn = 1;
    for (const auto& entity : entities) {
        Common::Trigger(entity, EntityEvents::NewBeginingOfRoundEvent(1), context);
        Effects::AddEffect(entity, FirstTurnSlowDown(context.GameData()), context);
    }
    return entities;
}

bool StartGameCommand::PlaceInRandomOrder(const std::vector<BattleEntity>& entities, ExecutionContext& context,
                                          FunctionRef<bool(const BattleEntity&)> place) {
    // The bag holds pointers into the list, which must stay alive and unchanged until the loop
    // ends.
    MagicBag<const BattleEntity*> bag;
    for (const auto& entity : entities) {
        if (entity.IsPlaycard() && entity.Side() != TeamId::Neutral) bag.Add(&entity);
    }
    while (!bag.IsEmpty()) {
        // Stops at the first refusal, leaving the remaining playcards unplaced. With nothing to
        // place the answer is true.
        if (!place(*bag.Pull(context.Random()))) return false;
    }
    return true;
}

std::vector<BattleEntity> StartGameCommand::FixTurnOrder(std::vector<BattleEntity> entities,
                                                         ExecutionContext& context) {
    auto& mission = context.Get<GridHelper>().GetMission();
    std::erase_if(entities, [](const BattleEntity& entity) { return !entity.IsPlaycard() || !entity.Team(); });
    Sort(entities, BattleEntity::OrderByTeam);
    // Brings the RoundEndingTeam to the front without disturbing the order inside either group. If
    // that team is B, then A1, A2, B3 becomes B3, A1, A2; all three are stored in the mission, and
    // only B3 is returned.
    const auto others = std::ranges::stable_partition(
        entities, [&](const BattleEntity& playcard) { return playcard.Side() == mission.RoundEndingTeam; });

    mission.PlaycardsTurnOrder.clear();
    for (const auto& playcard : entities) mission.PlaycardsTurnOrder.push_back(playcard.Id());
    return {entities.begin(), others.begin()};
}

void StartGameCommand::OpenFirstTurn(const BattleEntity& playcard, ExecutionContext& context) {
    Common::Trigger(playcard, EntityEvents::NewBeginingOfTurnEvent(1), context);
    playcard.Entity().AddComponent(EnabledComponent{}).Refresh();
    // The team entity is marked as well as the playcard; PassTurn later moves the team's mark to
    // the other side.
    context.Get<TeamsHelper>().Get(playcard.Side()).AddComponent(EnabledComponent{}).Refresh();
}

void StartGameCommand::GiveFirstActionPoints(ExecutionContext& context) {
    Teams::ModifyActionPoints(context.Get<GridHelper>().GetMission().RoundEndingTeam, FirstActionPoints, context);
}

}  // namespace scorvex
