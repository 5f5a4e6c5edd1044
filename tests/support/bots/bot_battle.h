#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/ai/referee.h"
#include "shared/commands/tactical/tactical_commands.h"
#include "shared/data/values/game_random.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/support/world/hosted_world.h"

namespace scorvex::test {

enum class Bot {
    Roles,
    ActionList,
    /// Does anything that the rules allow, and so reaches the abilities for which the real bots have no use.
    Erratic
};
SCORVEX_ENUM(Bot, Roles, ActionList, Erratic)

/// A battle on the game's own data in which the computer plays both teams. The seed decides everything.
class BotBattle : public HostedWorld {
public:
    BotBattle(const std::string& mapId, int seed, std::int32_t level = 1, TeamId firstTeam = TeamId::Team1);

    /// What a new account fights with.
    void SpawnStartingSquad(TeamId team);
    /// Four different playcards of that level in a car, with any skins, items, talents and modifications.
    void SpawnRandomSquad(TeamId team, std::int32_t level);
    /// The playcards, each with the weapon given beside it, at level 1.
    void SpawnSquad(TeamId team, const std::vector<std::pair<std::string, std::string>>& playcardsAndWeapons);
    /// The enemies of the map's mission, as the second team.
    void SpawnMissionEnemies();
    void Start() { Run(StartGameCommand()); }

    /// Lets a bot play for the team on turn. The turn stays open.
    void Play(Bot bot);
    /// Passes the turn on, unless the battle is decided.
    void EndTurn();
    /// Answers the winner, if there is one by the last turn.
    std::optional<TeamId> PlayOut(Bot first, Bot second, std::int32_t lastTurn);

    TacticalHelpers& Helpers() const { return World().Tactical(); }
    std::int32_t Turn() const { return Helpers().Grid.GetMission().Turn; }
    TeamId TeamOnTurn() const { return Referee::TeamOnTurn(Helpers()); }
    std::optional<TeamId> Winner() const { return Referee::FindWinner(Helpers()); }

    template <std::derived_from<Command> TCommand>
    void Run(TCommand command) {
        Run(std::make_shared<TCommand>(std::move(command)));
    }
    ExecutionResult Run(const Shared<Command>& command);

    std::function<void(ExecutionContext&)> AfterCommand;

private:
    void Deploy(const BattleSquad& squad, TeamId team);
    void PlayErratically();
    Shared<Command> MakeUpCommand(const BattleEntity& actor);

    const ai::CommandExecutor executor_ = [this](const Shared<Command>& command) { return Run(command); };
    GameRandom random_;
};

}  // namespace scorvex::test
