/*
 * Drives a session around its load: the first frame starts the load, connection signals are passed
 * on to the UI bus, expired tokens are renewed, and a battle is added and removed as a component.
 * Two pointers carry the work: serverApi_, which the load requires at its start, and playerApi_,
 * which is accepted once and emptied when the instance is destroyed. The load fills the room
 * pointers that the other methods use. Requests run as coroutines, so members may change while one
 * is waiting.
 */
#include "client/core/session/strategy_game_instance.h"

#include "client/core/accounts/account_info.h"
#include "client/core/loading/game_settings.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/clan_room_client.h"
#include "client/net/rooms/matchmaker_client.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "shared/events/mission_events.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

StrategyGameInstance::StrategyGameInstance()
    : WorldInstance(GameLogManager::Default().GetLogger<StrategyGameInstance>(LogGroup::GameInstances)) {}

Text StrategyGameInstance::AccountId() const { return playerApi_ ? Text(playerApi_->AccountId) : std::nullopt; }

// A client that was set explicitly wins; otherwise the session's own server answers, so an
// instance that was only handed a session can still serve this call.
ServerApi& StrategyGameInstance::ServerApi() const {
    if (serverApi_) return *serverApi_;
    if (playerApi_) return *playerApi_->Server;
    throw InvalidOperationException("Server api is not configured.");
}

PlayerApi& StrategyGameInstance::PlayerApi() const {
    if (playerApi_) return *playerApi_;
    throw InvalidOperationException("User is not authenticated on server.");
}

void StrategyGameInstance::SetPlayerApi(Shared<scorvex::PlayerApi> value) {
    // A rejected null leaves the field empty, so a valid session can still be set afterwards.
    if (playerApi_) throw InvalidOperationException("User is already authenticated and can't be changed.");
    RequireNotNull(value, "value");
    playerApi_ = std::move(value);
}

Shared<GameWorld> StrategyGameInstance::FindGameWorld() const { return Player ? Player->GameWorld : nullptr; }

Shared<CommandProcessor> StrategyGameInstance::FindCommandProcessor() const {
    return Player ? Player->CommandProcessor : nullptr;
}

bool StrategyGameInstance::GetService(ServiceRequest& request) const {
    if (!request.Wants<GameSettings>()) return WorldInstance::GetService(request);
    // The settings come from the session's server and not from the base class. dynamic_cast gives
    // null both for missing settings and for settings of another class, and the answer is then
    // false.
    const auto* settings = dynamic_cast<const GameSettings*>(ServerApi().Settings.get());
    return settings && request.Offer(const_cast<GameSettings&>(*settings));
}

void StrategyGameInstance::OnFirstFrame() {
    MemoryLogs::SubscribeOnGameLogs();
    // Both cancellations remove just the battle; the session goes on.
    const auto completeMission = [this](const auto&) { CompleteMission(); };
    MessageBroker::Strategy.Receive<CampaignMissionCanceledEvent>().Subscribe(*this, completeMission);
    MessageBroker::Strategy.Receive<MultiplayerMatchCanceledEvent>().Subscribe(*this, completeMission);
    Loading = LoadAsync();
}

void StrategyGameInstance::OnDestroyed() {
    WorldInstance::OnDestroyed();
    // Rooms that end with the instance are not lost: nobody is to reconnect, or to ask for the profile again.
    for (RoomClient* room : {static_cast<RoomClient*>(Player.get()), static_cast<RoomClient*>(Clan.get()),
                             static_cast<RoomClient*>(Matchmaker.get())}) {
        if (room) room->Disposed.Disconnect(*this);
    }
    // Comes after the disconnects, so that rooms ending with the session stay silent. Once the
    // pointer is empty, AccountId() is absent and PlayerApi() throws.
    if (playerApi_) playerApi_->Dispose();
    playerApi_ = nullptr;
}

// Needs a session. ConnectAsync calls it after the login but before it waits for the first
// connection.
void StrategyGameInstance::WatchConnection() {
    playerApi_->ConnectionLost.Connect(
        *this, [](auto&, const auto&) { MessageBroker::Ui.Publish(UiConnectionToRoomLostEvent{}); });
    playerApi_->ConnectionEstablished.Connect(*this, [](auto&, const ConnectionEventArgs& args) {
        // Sent on each established connection, with false for a transport other than HTTP polling,
        // so a return to a faster one clears the earlier status.
        MessageBroker::Ui.Publish(
            UiSlowConnectionStatusEvent{.status = args.Transport == ConnectionTransport::HttpPolling});
        MessageBroker::Ui.Publish(UiConnectionToRoomEstablishedEvent{});
    });
    playerApi_->ConnectionClosed.Connect(*this, [this](auto&, const auto&) { PlayerApiOnConnectionClosed(); });
}

/// The server has shut the session out, perhaps because the account has been locked.
void StrategyGameInstance::PlayerApiOnConnectionClosed() {
    if (!serverApi_) return log_.Error("PlayerApiOnConnectionClosed with serverApi == null");
    if (!playerApi_) return log_.Error("PlayerApiOnConnectionClosed with playerApi == null");

    // The answer counts even if the watchdog has replaced this instance by then.
    serverApi_->GetAccountLockState(playerApi_->AuthToken)
        .ContinueWith([&log = log_](const Promise<Shared<api::AccountLockStateInfo>>& request) {
            if (request.HasErrors()) return log.Error("GetAccountLockState completed with error :", request.Error());
            MessageBroker::Ui.Publish(UiAccountLockStateInfoReceivedEvent{.accountLockStateInfo = request.GetResult()});
        })
        .LogErrors();
}

Promise<> StrategyGameInstance::RefreshProfileInfo() { return RefreshProfileInfoAsync(); }

Coroutine<> StrategyGameInstance::RefreshProfileInfoAsync() {
    if (!playerApi_ || playerApi_->IsDisposed()) {
        log_.Warn("RefreshProfileInfoAsync with playerApi == null");
        co_return;
    }
    // Read before the request, because ProfileInfo is overwritten below and the comparison needs
    // the old clan.
    const auto formerClanId = ProfileInfo->ClanId;
    const auto request = playerApi_->GetMyProfile();
    co_yield request;
    ProfileInfo = request.GetResult().Profile;

    const auto clan = request.GetResult().Clan;
    if (!clan || clan->Id == formerClanId) co_return;
    // The member is emptied first, so nobody finds the disposed room in Clan while the new one is
    // being joined.
    if (const auto formerRoom = std::exchange(Clan, nullptr)) formerRoom->Dispose();
    co_yield JoinClanRoomAsync(OrEmpty(clan->Id));
}

Promise<> StrategyGameInstance::Sync() { return SaveAsync(); }

Coroutine<> StrategyGameInstance::SaveAsync() {
    log_.Info("Saving account information on server.");
    // Without an account or a custom state nothing is sent, and the call still succeeds.
    if (AccountInfo && AccountInfo->CustomState) co_yield PlayerApi().SetCustomAccountState(AccountInfo->CustomState);
    log_.Info("Successfully saved account information on server.");
}

Promise<std::string> StrategyGameInstance::GetAuthToken() {
    // PlayerApi() throws without a session, so playerApi_ can be used directly below.
    if (PlayerApi().IsAuthTokenExpired()) return ReAuthenticate();
    return Promise<std::string>::FromResult(playerApi_->AuthToken);
}

/// The running session keeps its rooms and only takes the new token.
Coroutine<std::string> StrategyGameInstance::ReAuthenticate() {
    // Works on a copy, because the loop waits for the server and the account's list may change
    // meanwhile. Keys are tried in stored order: if the first is refused and the second accepted,
    // the second one's token is taken and the rest are left alone.
    for (const auto allCredentials = AccountInfo->Credentials; const auto& credentials : allCredentials) {
        if (!credentials.IsRsaWithPrivateKey()) continue;
        const auto login = AuthenticateWith(credentials);
        co_yield login.IgnoreFault();
        if (login.Error()) continue;

        // The login opened a second session, of which just the token is wanted.
        login.GetResult()->Dispose();
        PlayerApi().AuthToken = login.GetResult()->AuthToken;
        co_yield playerApi_->AuthToken;
        co_return;
    }
    throw InvalidOperationException(
        "Failed to re-authenticate because there is no valid RSA credentials with private keys.");
}

void StrategyGameInstance::LookForStartedMissions() {
    if (!GameWorld().Strategy().Battle.Find()) return;
    log_.Debug("LookForStartedMissions find mission");
    if (Player->IsAbandoned()) return MessageBroker::Ui.Publish(UiGameIsDestroyedEvent{});

    const auto start = [this](const Promise<api::BattleRoomResponse>& request) {
        if (request.HasErrors()) return log_.Warn("Failed to get mission room because of error:", request.Error());
        // A response without a room id means there is nothing to join and is passed over.
        if (request.GetResult().BattleRoomId) StartMission(request.GetResult());
    };
    Player->RequestBattleRoom().ContinueWith(*this, start).LogErrors();
}

void StrategyGameInstance::StartMission(const api::BattleRoomResponse& response) {
    log_.Debug("StartMission " + OrEmpty(response.BattleRoomId));
    // The promise covers both the join and the continuation that adds the battle. This check
    // therefore stops a second start while the join runs, and the next one stops it once the
    // component is there.
    if (joinBattlePromise_ && !joinBattlePromise_->IsCompleted()) {
        return log_.Warn("Unable to start mission because another start request is pending.");
    }
    if (GetComponent<TacticalGameInstance>()) {
        return log_.Warn("Unable to start mission because another tactical game instance is already exists.");
    }
    joinBattlePromise_ = PlayerApi()
                             .JoinBattleRoomAsync(response.BattleRoomId, *GameData)
                             .ContinueWith(*this, [this](const auto& join) { OnBattleRoomJoined(join.GetResult()); })
                             .LogErrors();
}

void StrategyGameInstance::OnBattleRoomJoined(const Shared<BattleRoomClient>& battleRoom) {
    auto& battle = GetNode().AddComponent<TacticalGameInstance>();
    // Done before the event below, so that listeners get a battle that already has its room.
    battle.Load(battleRoom);
    MessageBroker::Ui.Publish(UiJoinedToBattleRoomEvent{.battleRoom = battleRoom, .tacticalGameInstance = battle});
    // The handler is stored in the room's own signal, where a shared pointer would keep the room
    // alive. lock() gives null if the last owner has already let go.
    battleRoom->Disposed.Connect(*this, [room = std::weak_ptr(battleRoom.Pointer())](RoomClient&) {
        MessageBroker::Ui.Publish(UiBattleRoomIsDisposedEvent{.battleRoom = room.lock()});
    });
}

void StrategyGameInstance::CompleteMission() {
    auto* battle = GetComponent<TacticalGameInstance>();
    log_.Debug("CompleteMission " + (battle ? battle->TypeName() : ""));
    // With no battle there is nothing to remove, so a repeated cancellation does no harm.
    if (battle) battle->Destroy();
}

}  // namespace scorvex
