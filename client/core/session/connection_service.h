#pragma once

#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "client/core/ui_service.h"
#include "client/net/bus/connection_states.h"
#include "engine/core/signal.h"
#include "engine/tasks/task.h"

namespace scorvex {

class ILog;
class PlayerApi;
class ServerApi;
class StrategyGameInstance;
class TacticalGameInstance;
class GameSettings;
class AccountInfo;

namespace api {
struct AccountLockStateInfo;
}

/// The watchdog of the session. It notices one that has gone silent and builds a new one from scratch, waiting longer
/// and moving to the next server address after each failure.
class ConnectionService final : public engine::Owner, public IEachSecondUpdateReceiver {
public:
    static constexpr float MaxReconnectDelay = 15;
    static constexpr float ReconnectDelayPerAttempt = 5;

    ConnectionService(CoreService& service, Shared<scorvex::GameSettings> gameSettings);

    void Subscribe();

    ConnectionState GameState() const { return gameState_; }
    /// Ignores a change that the current state does not allow; `Locked` allows none.
    void SetGameState(ConnectionState value);
    /// `Connected`, or waiting for a sign of life after a pause.
    bool HasLiveState() const;
    bool IsConnected() const;
    bool IsDisconnected() const { return !IsConnected(); }
    /// Whether the server has confirmed every command of the player's world.
    bool IsSynced() const;
    /// Fails before an account is loaded.
    const std::string& AccountId() const;

    /// Once a frame: starts a rebuild that is due, and gives up one that takes too long.
    void CheckGameState();
    /// Once a second: gives up a session that has been silent for too long.
    void CheckLastUpdateTime();
    void EachSecondUpdate() override { UpdateTime(); }
    /// Gives the session up; the rebuild starts in the next frame.
    void GoToReconnect();
    /// After a pause the session has a few seconds to show that it lives.
    void WaitConnectionState();
    void UpdateTime();
    void Sync();

    /// The instance starts to load in its first frame, and logs in by itself unless it has a session by then.
    scorvex::StrategyGameInstance& CreateStrategyGameInstance(Shared<PlayerApi> playerApi = nullptr);
    /// Takes any battle with it.
    void DestroyStrategyGameInstance(scorvex::StrategyGameInstance& sgi);

    const Shared<scorvex::GameSettings> GameSettings;
    /// Made anew for each session, since the address may have changed.
    Shared<scorvex::ServerApi> ServerApi;
    engine::Handle<scorvex::StrategyGameInstance> StrategyGameInstance;
    /// The latest server time known, renewed once a second. It never goes back.
    DateTime ServerTime = DateTime::MinValue.AddDays(356);
    Shared<scorvex::AccountInfo> AccountInfo;

    engine::Signal<scorvex::StrategyGameInstance&> OnStrategyInstanceUpdated;
    engine::Signal<TacticalGameInstance&> OnTacticalInstanceUpdated;

private:
    static constexpr TimeSpan LastActivityTimeTimeoutOriginal = TimeSpan::FromSeconds(18);

    double SecondsSinceReload() const;
    void RestartStrategyGameInstance();
    engine::Task<ConnectionState> Auth();
    engine::Task<Shared<PlayerApi>> Authorize();
    engine::Task<> OnRestartComplete(engine::Task<ConnectionState> rebuild);
    void DestroyTacticalGameInstance();
    void OnGameInitialized();
    void OnAccountLoaded(const Shared<scorvex::AccountInfo>& accountInfo);
    void OnLockStateReceived(const Shared<api::AccountLockStateInfo>& lockState);

    ILog& log_;
    CoreService& coreService_;
    ConnectionState gameState_ = ConnectionState::Initializing;
    /// When the current rebuild was asked for, in unscaled engine time.
    double reloadTime_;
    std::int32_t reconnectAttemptsCount_ = 0;
    float reconnectDelay_ = 0;
    TimeSpan lastActivityTimeTimeout_ = LastActivityTimeTimeoutOriginal;
    engine::Task<ConnectionState> rebuild_;
};

}  // namespace scorvex
