#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "client/core/game_actions.h"
#include "client/core/player_api_service.h"
#include "client/net/async/promise.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/strategy_command.h"
#include "shared/commands/tactical_command.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/team_id.h"

namespace scorvex {

class CommandProcessor;
class ConnectionService;
class CoreService;
class ServerApi;
class StrategyGameInstance;
class TacticalGameInstance;
class TacticalViewInstance;
class WorldInstance;
class AccountInfo;
struct SurrenderCommand;
struct UseSelfAbilityCommand;

/// The door through which screens reach a world: it decides whether a command may run now, and follows the world
/// through reloads and rebuilt sessions.
class GameServiceBase : public engine::Owner, public IServiceProvider {
public:
    scorvex::ConnectionService& ConnectionService() const;
    const scorvex::GameData& GameData() const;

    /// Whether the server has caught up with the player's world, even for the tactical service.
    bool IsSynced() const;
    /// While a rule is set, only the command that it describes passes `Check`.
    void SetGameActionRule(std::optional<GameActionRule> rule) { gameActionRule_ = std::move(rule); }
    const std::optional<GameActionRule>& GetGameActionRule() const { return gameActionRule_; }

    scorvex::CoreService& CoreService;
    /// Absent before the first world. The last one stays readable while a session is being rebuilt.
    Shared<scorvex::GameWorld> GameWorld;
    Shared<scorvex::CommandProcessor> CommandProcessor;
    /// Whether the server takes cheat commands for this world.
    bool IsCheatsEnabled = false;

protected:
    GameServiceBase(scorvex::CoreService& service, ILog& log) : CoreService(service), log_(log) {}

    void TakeInstance(WorldInstance& instance);
    /// The instance answers; between instances, the last world does.
    bool OfferWorldServices(ServiceRequest& request) const;
    bool CheckCommand(const Command& command) const;
    /// False once the world has come to an end that the server has yet to announce: a command then would only be
    /// refused, and the server's own ending would break the chain of revisions.
    virtual bool TakesCommands() const { return true; }
    std::optional<ExecutionResult> TryExecuteCommand(Shared<Command> command);
    engine::Task<ExecutionResult> ExecuteCommandAsync(Shared<Command> command, bool executeEvenDeSync);

    ILog& log_;
    engine::Handle<WorldInstance> instance_;

private:
    bool IsInRevisionChain(const std::string& revision) const;

    std::optional<GameActionRule> gameActionRule_;
    Shared<const IServiceProvider> worldProvider_;
};

/// A game service for one family of commands.
template <class Family>
class GameService : public GameServiceBase {
public:
    /// Whether the tutorial's rule, or without one the command's own conditions, let it run.
    bool Check(const Family& command) const { return CheckCommand(command); }

    /// Runs the command at once; gives nothing when the client is disconnected or `Check` refuses it.
    /// Its events reach the bus in the next frame.
    template <std::derived_from<Family> T>
    std::optional<ExecutionResult> TryExecute(T command) {
        return TryExecuteCommand(std::make_shared<T>(std::move(command)));
    }

    /// Waits for a connection, runs the command, and waits for the server to catch up. With `executeEvenDeSync` it
    /// runs the command again if a reload of the world has lost it.
    template <std::derived_from<Family> T>
    engine::Task<ExecutionResult> ExecuteAsync(T command, bool executeEvenDeSync = false) {
        return ExecuteCommandAsync(std::make_shared<T>(std::move(command)), executeEvenDeSync);
    }

protected:
    using GameServiceBase::GameServiceBase;
};

/// The player's own world, with the requests of its room.
class StrategyGameService final : public GameService<StrategyCommand> {
public:
    explicit StrategyGameService(scorvex::CoreService& service);

    /// Starts to follow the watchdog and the bus.
    void Subscribe();
    void SetServiceProvider(StrategyGameInstance& serviceProvider);
    /// Null before the first session, and while one is being rebuilt.
    StrategyGameInstance* ServiceProvider() const;
    scorvex::ServerApi& ServerApi() const;

    /// Sends the account's values to the server. A failure is logged.
    Promise<> Sync();
    /// Saves the account on the device.
    void SaveAccount();

    /// Joins the battle that the world says is running, if any.
    void LookForStartedMissions();
    /// Sends the player's waiting commands and asks the server for what it has done since (the player room's
    /// `CatchUp`); nothing without a connected game.
    void CatchUp();
    /// Moves to the screen that waits for the battle when one is running, and says whether one is.
    bool CheckStartedMissions();
    Promise<api::BattleRoomResponse> StartCampaignMission(const std::string& campaignMissionId,
                                                          std::vector<std::int32_t> playcardItemIds,
                                                          std::int32_t carItemId);
    Promise<api::PendingRewardsResponse> RequestPendingRewards();
    Promise<api::SuccessResponse> ClaimReward(const Text& pendingRewardId);

    // Each says whether its command ran.
    bool TryConvertPremium();
    bool TryConvertTournamentPass();
    bool TryRefreshDailyQuests();

    bool GetService(ServiceRequest& request) const override;

    scorvex::PlayerApiService PlayerApiService;
    /// Both are absent before the first session.
    Shared<api::ProfileInfo> ProfileInfo;
    Shared<scorvex::AccountInfo> AccountInfo;

private:
    /// Between sessions it is a disposed one, which fails every request.
    Shared<PlayerRoomClient> playerRoom_;
};

enum class BattleState : std::int32_t {
    None,
    Loading,    ///< The battle's first message has arrived.
    Connected,  ///< Its game instance is in place.
};

struct BattleInfo {
    scorvex::BattleState BattleState{};
    Shared<api::BattleInitializationEvent> BattleInitializationEvent;
};

/// Every call makes a new command, since the journal and the send window hold on to those that have run.
struct TacticalCommands {
    static UseSelfAbilityCommand GetUseSelfAbilityCommand(std::int32_t stuffOrPlaycardId,
                                                          std::string abilityTemplateId);
    static SurrenderCommand GetSurrenderCommand(TeamId team);
};

/// The world of the battle that is running, or that ran last.
class TacticalGameService final : public GameService<TacticalCommand> {
public:
    explicit TacticalGameService(scorvex::CoreService& service);

    /// Starts to follow the watchdog and the bus.
    void Subscribe();
    void SetServiceProvider(TacticalGameInstance& serviceProvider);
    /// Null outside a battle.
    TacticalGameInstance* ServiceProvider() const;

    bool GetService(ServiceRequest& request) const override;

    TacticalCommands Commands;
    scorvex::BattleInfo BattleInfo;
    /// Set by the battle's screens while its scene is loaded.
    engine::Handle<scorvex::TacticalViewInstance> TacticalViewInstance;
    TeamId PlayerTeam{};

protected:
    /// Not after the blow that decides a battle against the server, which takes nothing more of it.
    bool TakesCommands() const override;
};

}  // namespace scorvex
