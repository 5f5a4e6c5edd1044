#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/session/tactical_game_instance.h"
#include "client/net/bus/world_events.h"
#include "shared/ai/roles/team_ai.h"
#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/tactical/tutorial/tutorial_start.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/server_api/battle_room_messages.h"

namespace scorvex {

class StrategyHelpers;

/// A tutorial battle, played offline: a world of its own in memory with its own processor, set up with the commands
/// that the server would run, and a scripted opponent. When one side has lost, the tutorial mission is completed in
/// the player's world whichever side won.
class TutorialTacticalGameInstance final : public TacticalGameInstance {
public:
    static constexpr TeamId EnemyTeam = TeamId::Team2;

    TutorialTacticalGameInstance();

    /// Builds the world and sets the battle up at once; the promise completes when the player's world has loaded.
    Promise<> StartFakeMission(StrategyGameInstance& strategyGameInstance);
    void UpdateParentServiceProvider(StrategyGameInstance& strategyGameInstance) override;
    /// Lets the opponent play its first turn when it moves first.
    void OnStartGame();
    ai::AiTypes GetAiType() const;

    Shared<scorvex::GameWorld> FindGameWorld() const override { return gameWorld_; }
    Shared<scorvex::CommandProcessor> FindCommandProcessor() const override { return commandProcessor_; }

    /// The two sides as the battle screens show them; made when the battle is set up.
    const std::vector<api::OpponentInfo>& Opponents() const { return opponents_; }
    void SetOpponents(std::vector<api::OpponentInfo> opponents) { opponents_ = std::move(opponents); }

    /// The tutorial mission: a campaign mission and a map of the same id.
    std::string MissionId;
    /// The texts of the game data; its own when not set.
    std::optional<LocalizationStringsGetter> Localization;
    /// The start cells of each mission.
    std::map<std::string, std::vector<PlaycardPosition>> StartPositions;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    Coroutine<> LoadFake();
    Shared<scorvex::GameWorld> CreateFakeTacticalGameWorld() const;
    void StartMission();
    std::vector<SpawnPlaycardCommand> GetMissionPlaycards(const StrategyHelpers& strategy) const;
    api::SquadInfo SquadInfoOf(const std::string& playcardTemplateId) const;
    void ApplyTutorialBalance() const;
    ExecutionResult Execute(Shared<Command> command);
    void OnCommandExecuted(const CommandExecutedArgs& args);
    void TryPlayAi();
    void CheckTeamsForDefeat();
    void CheckEndOfGameConditions(MissionVictoryType victoryType);
    void OnEndOfGame(TeamId winningTeam, MissionVictoryType victoryType);
    BattleResult GetMissionResults(TeamId winningTeam, MissionVictoryType victoryType) const;

    engine::Handle<StrategyGameInstance> strategy_;
    Text accountId_;
    Shared<scorvex::GameWorld> gameWorld_;
    Shared<scorvex::CommandProcessor> commandProcessor_;
    TeamId firstTeam_ = TeamId::Neutral;
    std::vector<api::OpponentInfo> opponents_;
    std::deque<std::function<void()>> actionQueue_;
    std::deque<CommandExecutedEvent> commandEventsQueue_;
    std::deque<AnyOf<IEvent>> eventsQueue_;
    bool missionIsCompleted_ = false;
    std::optional<api::BattleResolutionEvent> resolution_;
    bool resolutionWaitsAFrame_ = false;
};

}  // namespace scorvex
