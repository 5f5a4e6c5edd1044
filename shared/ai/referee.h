#pragma once

#include <optional>
#include <vector>

#include "shared/ai/ability_helper.h"
#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"

namespace scorvex {

class TacticalHelpers;
struct CampaignMission;

/// What one side brings to a battle.
struct BattleSquad {
    std::vector<SpawnPlaycardCommand> Playcards;  ///< Their team and position are filled in when they are deployed.
    Text CarTemplateId;

    /// From the items of a player's world.
    static BattleSquad Of(const StrategyHelpers& strategy, const std::vector<std::int32_t>& playcardItemIds,
                          std::int32_t carItemId);
};

/// No rule starts or ends a battle: whoever runs one does, with these steps.
///
///     execute(tactical::InitializeCommand(...));  Deploy(...);  DeployEnemies(...);  execute(StartGameCommand());
///     after each command: SurrenderEliminatedTeams(...), and once FindWinner(...) has an answer, ResultFor(...)
namespace Referee {

using ai::CommandExecutor;

/// Spawns the playcards, and grants the bonuses of the car and of the skin sets that they wear.
void Deploy(const TacticalHelpers& tactical, const BattleSquad& squad, TeamId team, const CommandExecutor& execute);
/// Spawns a mission's enemies, and grants the bonus of their car.
void DeployEnemies(const CampaignMission& mission, TeamId team, const CommandExecutor& execute);
/// Marks a deployed squad for the bots, which leave other playcards alone.
void HandToComputer(const TacticalHelpers& tactical, TeamId team, const CommandExecutor& execute);

/// `Neutral` before the start.
TeamId TeamOnTurn(const TacticalHelpers& tactical);
/// Makes each playing team without a living playcard give up. Answers whether there was one.
bool SurrenderEliminatedTeams(const TacticalHelpers& tactical, const CommandExecutor& execute);
/// Nothing while two teams still play; `Neutral` for a draw.
std::optional<TeamId> FindWinner(const TacticalHelpers& tactical);
/// Whether a battle that has begun is over: fewer than two teams play, or one that plays has no living playcard and
/// is still to give up. No command of a side belongs after that.
bool IsDecided(const TacticalHelpers& tactical);
MissionVictoryType VictoryTypeOf(SurrenderReason reason);

/// The finished battle as `team` sees it, with no change of score. Playcards that are nobody's items are numbered
/// -1, -2 and so on.
BattleResult ResultFor(const TacticalHelpers& tactical, TeamId team, TeamId winner, MissionVictoryType victoryType);
/// What a match that ended so adds to a player's score.
std::int32_t ScoreChange(const GameData& gameData, MissionCompletionStatus status, std::int32_t playerScore,
                         std::int32_t opponentScore);

}  // namespace Referee
}  // namespace scorvex
