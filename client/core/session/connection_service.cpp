/*
 * Keeps the player's game instance tied to a working server session by means of a state machine.
 * State changes go through SetGameState, which drops those that IsAllowed forbids, so callers may
 * ask for a change without checking first. The checks and event handlers notice a dead session and
 * ask for NeedToReconnect; CheckGameState then starts a rebuild. Auth waits, asks the server for
 * its status, replaces the old instance and loads the new one, and OnRestartComplete turns the
 * outcome into the next state. A failure moves on to the next server address and leads to another,
 * later attempt.
 */
#include "client/core/session/connection_service.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/accounts/account_info.h"
#include "client/core/accounts/authentication.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_settings.h"
#include "client/core/platform.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/rooms/matchmaker_client.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "engine/core/time.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

using enum ConnectionState;

/// How long a rebuild may take beyond its wait.
constexpr float RebuildTimeoutSeconds = 30;
/// After a pause, a session that has been heard from this recently is taken to be alive.
constexpr TimeSpan RecentActivity = TimeSpan::FromSeconds(3);

// Locked is final, and a change to the current state is refused, so its side effects do not run
// twice. NeedToReconnect is refused while Reconnecting, which protects a rebuild under way from a
// second request. Reconnecting can be entered from NeedToReconnect alone. The remaining targets
// are open from each state but Locked: NeedToReconnect to Connected passes, for example, when the
// game reports itself ready.
bool IsAllowed(ConnectionState from, ConnectionState to) {
    if (from == Locked || from == to) return false;
    if (to == NeedToReconnect) return from == Connected || from == WaitConnectionState || from == ReconnectingFailed;
    return to != Reconnecting || from == NeedToReconnect;
}

/// Null unless the instance has a session that is not disposed.
PlayerApi* LiveSessionOf(const engine::Handle<StrategyGameInstance>& instance) {
    // The raw pointer does not keep the session alive, so use it within the current call and do
    // not hold it across a co_await.
    auto* session = instance ? instance->FindPlayerApi().get() : nullptr;
    return session && !session->IsDisposed() ? session : nullptr;
}

Shared<ServerApi> MakeServerApi(const Shared<GameSettings>& settings) {
    return std::make_shared<ServerApi>(settings.Pointer());
}

}  // namespace

// Members are initialised in the order of their declaration, so GameSettings has to be declared
// before ServerApi, which is built from it.
ConnectionService::ConnectionService(CoreService& service, Shared<scorvex::GameSettings> gameSettings)
    : GameSettings(std::move(gameSettings)),
      ServerApi(MakeServerApi(GameSettings)),
      log_(GameLogManager::Default().GetLogger<ConnectionService>(LogGroup::GameServices)),
      coreService_(service),
      reloadTime_(engine::Time::UnscaledNow()) {}

void ConnectionService::Subscribe() {
    coreService_.UiService.SubscribeEachSecondUpdate(*this);

    auto& ui = MessageBroker::Ui;
    ui.Receive<UiAccountLoadedEvent>().Subscribe(*this,
                                                 [this](const auto& event) { OnAccountLoaded(event.accountInfo); });
    ui.Receive<UiAccountLockStateInfoReceivedEvent>().Subscribe(
        *this, [this](const auto& event) { OnLockStateReceived(event.accountLockStateInfo); });
    ui.Receive<UiGameInitializedEvent>().Subscribe(*this, [this](const auto&) { OnGameInitialized(); });
    ui.Receive<UiUserIsBannedEvent>().Subscribe(*this, [this](const auto&) { SetGameState(Locked); });
    ui.Receive<UiUserIsDeletedAccountEvent>().Subscribe(*this, [this](const auto& event) {
        SetGameState(Locked);
        log_.WarnFormat("UiUserIsDeletedAccountEvent and GameState is {0} lock status {1}", gameState_,
                        event.LockStateInfo ? event.LockStateInfo->Status : api::AccountLockStatus::Deleted);
    });
    ui.Receive<UiGameIsDestroyedEvent>().Subscribe(*this, [this](const auto&) {
        log_.Warn("UiGameIsDestroyedEvent need to reload");
        GoToReconnect();
    });
    ui.Receive<UiBattleRoomIsDisposedEvent>().Subscribe(*this, [this](const auto&) {
        // In the city UI state the battle instance is left in place.
        if (!coreService_.UiService.IsCityUiState()) DestroyTacticalGameInstance();
    });
    ui.Receive<UiConnectionToRoomEstablishedEvent>().Subscribe(*this, [this](const auto& event) {
        const auto matchmaker = StrategyGameInstance ? StrategyGameInstance->Matchmaker : nullptr;
        // Other rooms raise this event too, so the id must match the matchmaker's own room.
        if (matchmaker && event.RoomId == matchmaker->RoomId) matchmaker->RequestStatus();
    });
    ui.Receive<UiOnApplicationPauseEvent>().Subscribe(*this, [this](const auto& event) {
        // This is the member function, called when the app resumes. It shares its name with a
        // state, which is why member functions write that state as
        // ConnectionState::WaitConnectionState.
        if (!event.isPause) WaitConnectionState();
    });
    ui.Receive<UiTacticalGameInitializedEvent>().Subscribe(
        *this, [this](const auto& event) { OnTacticalInstanceUpdated.Raise(*event.TacticalGameInstance); });
}

void ConnectionService::SetGameState(ConnectionState value) {
    log_.DebugFormat("Try to change GameState from:{0} to:{1}", gameState_, value);
    // A refused change leaves no trace but the log line above: no event, no new start time, no
    // change of server.
    if (!IsAllowed(gameState_, value)) return;
    if (value < Locked || value > ReconnectingFailed)
        throw ArgumentOutOfRangeException(Format("GameState: {0}", value));

    if (value == Connected) {
        log_.InfoFormat("Reconnect is complete in {0:F2} seconds.", SecondsSinceReload());
    } else if (value == NeedToReconnect) {
        // The start for both the logged durations and the time-out in CheckGameState, so the wait
        // before a rebuild counts as well.
        reloadTime_ = engine::Time::UnscaledNow();
    } else if (value == ReconnectingFailed) {
        // The next Auth builds its ServerApi from these settings and so tries the new address.
        GameSettings->NextServer();
        log_.InfoFormat("Reconnect is failed in {0:F2} seconds.", SecondsSinceReload());
    }
    gameState_ = value;
    log_.InfoFormat("GameState is changed to {0}", value);
    // Published last, so that a subscriber that reads the state already finds the new one.
    MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = value});
}

// Also true while a resumed session is still being checked; IsConnected is stricter and wants a
// usable room too.
bool ConnectionService::HasLiveState() const {
    return gameState_ == Connected || gameState_ == ConnectionState::WaitConnectionState;
}

bool ConnectionService::IsConnected() const {
    return gameState_ == Connected && StrategyGameInstance && StrategyGameInstance->Player &&
           !StrategyGameInstance->Player->IsAbandoned();
}

bool ConnectionService::IsSynced() const {
    return StrategyGameInstance && StrategyGameInstance->Player &&
           StrategyGameInstance->Player->GetSyncState() == SyncState::Actual;
}

const std::string& ConnectionService::AccountId() const { return AccountInfo->Id; }

double ConnectionService::SecondsSinceReload() const { return engine::Time::UnscaledNow() - reloadTime_; }

// Watching the session.

void ConnectionService::CheckGameState() {
    // One call can carry out several of these steps, since each test reads the current state.
    // After a time-out, though, the steps take three calls: the first sets ReconnectingFailed, the
    // second NeedToReconnect, and the third starts the rebuild.
    if (gameState_ == NeedToReconnect) RestartStrategyGameInstance();
    if (gameState_ == ReconnectingFailed) GoToReconnect();
    // The time runs from the entry into NeedToReconnect, so the planned wait is added to the
    // limit: with a delay of 10 seconds the rebuild fails after 40.
    if (gameState_ == Reconnecting && SecondsSinceReload() > reconnectDelay_ + RebuildTimeoutSeconds) {
        log_.Info("Reloading failed by timeout");
        SetGameState(ReconnectingFailed);
    }
}

void ConnectionService::CheckLastUpdateTime() {
    const auto* session = LiveSessionOf(StrategyGameInstance);
    if (!session) return;

    const auto idle = Clock::UtcNow() - session->LastActivityTime();
    // The limit is not constant: WaitConnectionState resets it after a pause, and a session heard
    // from again restores the original.
    if (idle > lastActivityTimeTimeout_) {
        // The room checks below would only report the room that this has just disposed.
        GoToReconnect();
        return log_.WarnFormat("PlayerApi.LastActivityTime is too old, need to reload SGI {0}", idle.TotalSeconds());
    }
    if (idle < RecentActivity && gameState_ == ConnectionState::WaitConnectionState) {
        SetGameState(Connected);
        lastActivityTimeTimeout_ = LastActivityTimeTimeoutOriginal;
    }

    // A live session without a usable room still needs a rebuild.
    const auto room = StrategyGameInstance->Player;
    if (room && !room->IsAbandoned()) return;
    log_.ErrorFormat("coreService : EachSecondUpdate StrategyGameInstance.Player{0}",
                     room ? ".IsAbandoned" : " == null");
    GoToReconnect();
}

void ConnectionService::WaitConnectionState() {
    if (gameState_ != Connected) return;
    SetGameState(ConnectionState::WaitConnectionState);

    const auto* session = LiveSessionOf(StrategyGameInstance);
    if (!session) return SetGameState(NeedToReconnect);
    // The session was silent during the pause, so the time already idle is added to the limit. If
    // the original were 60 seconds and the session had been idle for 100, the limit would be 130,
    // which leaves 30 seconds from now to hear from the server. Without this the next check could
    // drop a session that is about to recover.
    const auto grace = TimeSpan::FromTicks(LastActivityTimeTimeoutOriginal.Ticks / 2);
    lastActivityTimeTimeout_ = grace + (Clock::UtcNow() - session->LastActivityTime());
}

void ConnectionService::GoToReconnect() {
    // Outside the live states nothing is disposed, so an instance that is still loading during a
    // rebuild is not torn down by a failed check. The instance itself stays until Auth destroys
    // it.
    if (HasLiveState() && StrategyGameInstance) {
        if (const auto room = StrategyGameInstance->Player) room->Dispose();
        if (const auto session = StrategyGameInstance->FindPlayerApi()) session->Dispose();
        if (const auto processor = StrategyGameInstance->FindCommandProcessor()) processor->Dispose();
    }
    SetGameState(NeedToReconnect);
}

void ConnectionService::UpdateTime() {
    if (!StrategyGameInstance || !StrategyGameInstance->FindPlayerApi()) return;
    // Taking the larger value keeps the time from running backwards when a new session reports an
    // earlier one.
    ServerTime = std::max(ServerTime, StrategyGameInstance->PlayerApi().ServerTime());
}

void ConnectionService::Sync() {
    if (StrategyGameInstance) StrategyGameInstance->Sync();
}

// Building a new one.

void ConnectionService::RestartStrategyGameInstance() {
    log_.Info("RestartStrategyGameInstance");
    if (gameState_ != NeedToReconnect) return;  // a rebuild is under way, or none is asked for
    SetGameState(Reconnecting);
    // The count is read before it is raised. After a success it is 0, so the first rebuild starts
    // without a wait, the second waits one step and the third two, up to the maximum.
    reconnectDelay_ =
        std::min(static_cast<float>(reconnectAttemptsCount_++) * ReconnectDelayPerAttempt, MaxReconnectDelay);
    log_.InfoFormat("RestartStrategyGameInstance GameState: {0}, SGI is null:{1}, isTutorial:{2}", gameState_,
                    !StrategyGameInstance, coreService_.UiService.Layer.IsTutorial());

    // A rebuild that has timed out may still be running; it is stopped so that two of them do not
    // create and destroy instances side by side.
    rebuild_.Stop();
    rebuild_ = Auth();
    OnRestartComplete(rebuild_).Forget();
}

engine::Task<ConnectionState> ConnectionService::Auth() {
    log_.DebugFormat("Auth. Delay:{0}, GameState:{1}", reconnectDelay_, gameState_);
    co_await engine::WaitUnscaledSeconds(reconnectDelay_);
    // The game may have reported itself ready during the wait, and going on would destroy that
    // instance.
    if (HasLiveState()) throw InvalidOperationException("GameState already is GameState.Connected.");

    const Stopwatch stopwatch;
    const auto logStage = [&](std::string_view stage) {
        log_.DebugFormat("{0}{1:F2}", stage, stopwatch.Elapsed().TotalSeconds());
    };

    ServerApi = MakeServerApi(GameSettings);  // the last failure has moved on to the next address
    const auto status = ServerApi->GetServerStatus().LogErrors();
    co_await status.IgnoreFault();
    if (status.HasErrors()) {
        // As at the start: the player is told that the server is gone, not only shown a wait that never ends.
        MessageBroker::Ui.Publish(
            UiServerIsUnavailableEvent{.serverAddress = GameSettings->GetServerAddressOrDefault()});
        co_return ReconnectingFailed;
    }

    // The old instance goes only after the server has answered, so an unreachable server leaves it
    // in place.
    if (StrategyGameInstance) DestroyStrategyGameInstance(*StrategyGameInstance);
    logStage("Auth strategyGameInstance is destroyed ");
    auto session = co_await Authorize();
    logStage("Auth authorization complete in ");

    const engine::Handle<scorvex::StrategyGameInstance> instance = CreateStrategyGameInstance(std::move(session));
    logStage("Auth SGI created ");
    // Loading may not exist yet just after creation, so its presence is tested before its
    // completion.
    co_await engine::WaitUntil([instance] { return instance->Loading && instance->Loading->IsCompleted(); });
    if (instance->Loading->HasErrors())
        log_.Error("StrategyGameInstance loading failed with error.", instance->Loading->Error());
    // A load that stopped early has announced why; announcing the game as well would hand out a missing world.
    if (!instance->HasWorld()) co_return ReconnectingFailed;

    instance->InitUI();
    // Hands over the new session before purchases are redelivered; without this the shop would go
    // on holding the disposed session and refuse to buy.
    Purchases::Instance().SetStrategyGameInstance(*instance);
    Purchases::Instance().ProcessLostPurchases();
    instance->LookForStartedMissions();
    // Reset only on this path, so failed rebuilds in a row wait longer and longer.
    reconnectAttemptsCount_ = 0;
    logStage("Auth is complete in ");
    co_return Connected;
}

/// Without a session the new instance logs in by itself.
engine::Task<Shared<PlayerApi>> ConnectionService::Authorize() {
    Authentication authentication(GameSettings);
    const auto result = co_await authentication.Authenticate();
    if (!result.IsSuccess) log_.Error("authenticateAsync promise failed with error.");
    co_return result.Session;
}

// Waits for the rebuild to end in whatever way, and sets the state from its result. If
// OnGameInitialized has already set Connected, the same result here is refused as no change.
engine::Task<> ConnectionService::OnRestartComplete(engine::Task<ConnectionState> rebuild) {
    const auto ending = co_await engine::WhenEnded(rebuild);
    const bool hasFailed = ending == engine::TaskStatus::Failed;
    // A stopped rebuild has no say in the state, because a newer one may have taken its place.
    if (!hasFailed && ending != engine::TaskStatus::Succeeded) co_return;

    // With no instance there is no mode to read, and Running lets the result or failure through.
    const auto mode = StrategyGameInstance ? StrategyGameInstance->ServerMode : api::ServerMode::Running;
    const bool mayEnter = mode == api::ServerMode::Running ||
                          (mode == api::ServerMode::Maintenance && coreService_.StrategyGameService.IsCheatsEnabled);
    if (mayEnter) {
        SetGameState(hasFailed ? ReconnectingFailed : rebuild.Result());
    } else {
        // While reconnecting this is refused, so a closed server is asked again only after the rebuild's time-out.
        log_.WarnFormat("StrategyGameInstance ServerMode is {0}, stop reconnect", mode);
        SetGameState(NeedToReconnect);
    }
}

StrategyGameInstance& ConnectionService::CreateStrategyGameInstance(Shared<PlayerApi> playerApi) {
    log_.Info("Create StrategyGameInstance");
    auto& instance = coreService_.GetNode().AddComponent<scorvex::StrategyGameInstance>();
    // Inside member functions this name means the member, so the type has to be written as
    // scorvex::StrategyGameInstance.
    StrategyGameInstance = instance;
    ServerApi = MakeServerApi(GameSettings);
    instance.GameDataLoader = coreService_.GameDataLoader;
    instance.SetServerApi(ServerApi);
    if (playerApi) instance.SetPlayerApi(std::move(playerApi));
    return instance;
}

void ConnectionService::DestroyStrategyGameInstance(scorvex::StrategyGameInstance& sgi) {
    log_.InfoFormat("destroy StrategyGameInstance: {0}", sgi.GetLifetime().Hash());
    // A battle belongs to the session that is ending, so it is destroyed along with the instance.
    sgi.Destroy();
    DestroyTacticalGameInstance();
}

void ConnectionService::DestroyTacticalGameInstance() {
    if (auto* battle = coreService_.GetNode().GetComponent<TacticalGameInstance>()) battle->Destroy();
}

// What the session reports.

void ConnectionService::OnGameInitialized() {
    // A repeated event in a live state would raise the signal and run the steps below again.
    if (HasLiveState()) return;
    UpdateTime();
    // Listeners receive the new instance before the change to Connected is published.
    OnStrategyInstanceUpdated.Raise(*StrategyGameInstance);
    lastActivityTimeTimeout_ = LastActivityTimeTimeoutOriginal;  // the last session may have died in a long pause
    SetGameState(Connected);

    coreService_.StrategyGameService.TryConvertPremium();
    coreService_.StrategyGameService.TryConvertTournamentPass();
    coreService_.OnGameInitialized();
    // A platform that is already recorded is kept.
    if (!coreService_.CustomState.ContainsKey(CustomStateKey::platform)) {
        coreService_.CustomState.SetCustomState(CustomStateKey::platform, Platform::CurrentPlatform);
    }
    NewSoundManager::Instance().UpdateSoundSettings();
    coreService_.MatchmakerService.SetMatchmakerClient(StrategyGameInstance->Matchmaker);
}

void ConnectionService::OnAccountLoaded(const Shared<scorvex::AccountInfo>& accountInfo) {
    log_.Warn("account loaded event " + accountInfo->Id);
    coreService_.CustomState.UpdateCustomStateObject(*accountInfo);
    AccountInfo = accountInfo;
}

// Turns a lock status into an event. The banned and deleted events come back to the handlers set
// up in Subscribe, which lock the state for good; a temporary lock is announced as maintenance and
// changes no state here.
void ConnectionService::OnLockStateReceived(const Shared<api::AccountLockStateInfo>& lockState) {
    switch (lockState->Status) {
        case api::AccountLockStatus::None: return;
        case api::AccountLockStatus::Banned:
            return MessageBroker::Ui.Publish(UiUserIsBannedEvent{.LockStateInfo = lockState});
        case api::AccountLockStatus::TemporaryLocked: return MessageBroker::Ui.Publish(UiServerOnMaintenanceEvent{});
        case api::AccountLockStatus::Deleted:
            return MessageBroker::Ui.Publish(UiUserIsDeletedAccountEvent{.LockStateInfo = lockState});
    }
    throw ArgumentOutOfRangeException("lockState");
}

}  // namespace scorvex
