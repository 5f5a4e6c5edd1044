#pragma once

#include <optional>
#include <string>

#include "client/core/session/world_instance.h"
#include "client/net/async/coroutine.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex {

class BattleRoomClient;
class ClanRoomClient;
class GameDataLoader;
class MatchmakerClient;
class PlayerApi;
class PlayerRoomClient;
class RoomClient;
class ServerApi;
class AccountInfo;
struct SecurityCredentials;

/// One session with the game server: the login, the account, the player's world, and the matchmaker and clan rooms.
/// The watchdog makes it; it starts to load in its first frame.
///
/// `Loading` also succeeds when the load stops early for a reason that it has announced on the bus, so a session is
/// fit to play only if `HasWorld()`.
class StrategyGameInstance final : public WorldInstance {
public:
    StrategyGameInstance();

    /// Absent without a session.
    Text AccountId() const;
    /// Fails when there is neither a REST client nor a session.
    scorvex::ServerApi& ServerApi() const;
    void SetServerApi(Shared<scorvex::ServerApi> value) { serverApi_ = std::move(value); }
    /// Fails without a session.
    scorvex::PlayerApi& PlayerApi() const;
    const Shared<scorvex::PlayerApi>& FindPlayerApi() const { return playerApi_; }
    /// Spares the load its own login. Accepted once.
    void SetPlayerApi(Shared<scorvex::PlayerApi> value);

    /// Whether the load has run to its very end.
    bool HasWorld() const { return IsCompleted && FindGameWorld(); }
    /// Announces the loaded game to the UI, or the reason why it cannot be entered.
    void InitUI();

    /// Sends the account's custom state to the server.
    Promise<> Sync();
    /// Reads the profile again, and changes the clan room if the player's clan is another.
    Promise<> RefreshProfileInfo();
    /// A token that is valid for at least another minute.
    Promise<std::string> GetAuthToken();

    /// Joins the battle that the world says is running, if any.
    void LookForStartedMissions();
    void StartMission(const api::BattleRoomResponse& response);
    void CompleteMission();

    Shared<scorvex::GameWorld> FindGameWorld() const override;
    Shared<scorvex::CommandProcessor> FindCommandProcessor() const override;
    bool GetService(ServiceRequest& request) const override;

    /// Set by whoever makes the instance.
    Shared<scorvex::GameDataLoader> GameDataLoader;

    Shared<scorvex::AccountInfo> AccountInfo;
    Shared<PlayerRoomClient> Player;
    Shared<ClanRoomClient> Clan;
    Shared<MatchmakerClient> Matchmaker;
    Shared<api::ProfileInfo> ProfileInfo;
    api::ServerMode ServerMode = api::ServerMode::Running;
    /// The load has finished, or has stopped at a locked account.
    bool IsCompleted = false;

private:
    void OnFirstFrame() override;
    void OnDestroyed() override;

    Coroutine<> LoadAsync();
    bool AcceptServerStatus(const api::ServerStatusResponse& status);
    Coroutine<bool> LogInUntilAnswered();
    Coroutine<Shared<scorvex::PlayerApi>> LoginAsync(std::string accountId);
    Coroutine<Shared<scorvex::PlayerApi>> RegisterAsync();
    Promise<Shared<scorvex::PlayerApi>> AuthenticateWith(const SecurityCredentials& credentials);
    Coroutine<> ConnectAsync();
    Coroutine<bool> LoadAccountAsync();
    void TakeAccount(const api::AccountInfo& account);
    bool AnnounceLockState();
    Coroutine<bool> LoadWorldAsync(Promise<Shared<scorvex::GameData>> gameData);
    Coroutine<> JoinOtherRoomsAsync();
    Coroutine<> JoinClanRoomAsync(std::string clanId);

    void WatchConnection();
    void AnnounceEndOf(RoomClient& room);
    void PlayerApiOnConnectionClosed();
    void OnBattleRoomJoined(const Shared<BattleRoomClient>& battleRoom);
    Coroutine<> RefreshProfileInfoAsync();
    Coroutine<> SaveAsync();
    Coroutine<std::string> ReAuthenticate();

    Shared<scorvex::ServerApi> serverApi_;
    Shared<scorvex::PlayerApi> playerApi_;
    std::optional<Promise<>> joinBattlePromise_;
};

}  // namespace scorvex
