// How a strategy game instance gets from a server's address to a loaded world.

#include <algorithm>

#include "base/build_parameters.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/wire.h"
#include "client/core/accounts/account_info.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/platform.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/bus/session_events.h"
#include "client/net/rest/device_information.h"
#include "client/net/rest/server_api.h"
#include "client/net/rooms/clan_room_client.h"
#include "client/net/rooms/matchmaker_client.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "engine/device/device.h"
#include "shared/server_api/server_exception.h"

namespace scorvex {
namespace {

// The wait between login attempts grows by one second each time: 2, 3, 4 and so on. It reaches 10
// after the ninth failure and stays there.
constexpr int FirstLoginRetrySeconds = 2;
constexpr int LongestLoginRetrySeconds = 10;

template <class StageEvent>
void AnnounceStage() {
    MessageBroker::Ui.Publish(StageEvent{.Time = Clock::UtcNow()});
}

void AnnounceMaintenance(api::ServerMode mode) {
    MessageBroker::Ui.Publish(UiServerOnMaintenanceEvent{.serverMode = static_cast<std::int32_t>(mode)});
}

double SecondsOf(const Stopwatch& stopwatch) { return stopwatch.Elapsed().TotalSeconds(); }

// Tells a final refusal from a passing failure. A failure that is not a ServerException gives
// false, and the login is tried again. The phrase has to stay in step with the server's wording.
bool IsUnknownAccount(const std::exception_ptr& failure) {
    const auto* refusal = FailureAs<ServerException>(failure);
    return refusal && Contains(refusal->Message(), "is not found");
}

/// The device's own keys stay. Of the outside identities only the names are kept, never their tokens.
void MirrorIdentities(AccountInfo& account, const SharedList<api::CredentialsInfo>& fromServer) {
    auto& credentials = account.Credentials;
    // Everything but the RSA keys goes first, so an identity that the server no longer lists
    // disappears here too. A missing list leaves just the RSA keys.
    std::erase_if(credentials, [](const auto& one) { return one.Type != api::CredentialsType::Rsa; });
    if (!fromServer) return;
    for (const auto& identity : *fromServer) {
        // The old identities are gone by now, so this catches repeats within the server's list.
        // With key A and identity x stored, and y sent twice, the result is A and y. A missing
        // identifier compares as an empty one.
        const bool isKnown = std::ranges::any_of(credentials, [&](const auto& one) {
            return one.Type == identity.Type && one.Identifier == OrEmpty(identity.Identifier);
        });
        // RSA entries of the server are skipped, so a key that this device does not hold is not
        // added to its list.
        if (identity.Type == api::CredentialsType::Rsa || isKnown) continue;
        auto& mirrored = credentials.emplace_back();
        mirrored.Type = identity.Type;
        mirrored.Identifier = OrEmpty(identity.Identifier);
    }
}

std::string DescribeWithoutSecrets(const AccountInfo& account) {
    ValueList credentials;
    for (const auto& one : account.Credentials) {
        ValueMap masked;
        // The names stay readable while each value is replaced, since the private RSA key is one
        // of these properties.
        for (const auto& [name, secret] : one.Properties) masked.Add(name, "<private>");
        credentials.emplace_back(
            ValueMap{{"Type", EnumName(one.Type)}, {"Identifier", one.Identifier}, {"Properties", std::move(masked)}});
    }
    return ToJson(ValueMap{{"Id", account.Id},
                           {"Credentials", std::move(credentials)},
                           {"Properties", account.Properties},
                           {"Roles", ValueList(account.Roles.begin(), account.Roles.end())},
                           {"LockState", account.LockState->ToString()},
                           {"CustomState", account.CustomState},
                           {"CreatedAt", account.CreatedAt},
                           {"Uid", account.Uid}});
}

}  // namespace

// Each step needs what the one before has stored: the session, then the account, then the world. A
// step that gives false ends the load without an error, and IsCompleted then stays false unless
// the account is locked. GameDataLoader has to be set beforehand.
Coroutine<> StrategyGameInstance::LoadAsync() {
    const Stopwatch stopwatch;
    log_.Debug("LoadAsync");
    AnnounceStage<UiGameInitializingEvent>();
    RequireNotNull(serverApi_, "serverApi");

    const auto statusRequest = serverApi_->GetServerStatus();
    co_yield statusRequest;
    const auto& status = *statusRequest.GetResult();
    const auto gameData = GameDataLoader->GetGameData(OrEmpty(status.GameDataHash));  // loads alongside the login
    if (!AcceptServerStatus(status)) co_return;

    const auto login = LogInUntilAnswered();
    co_yield login;
    if (!login.GetResult()) co_return;
    co_yield ConnectAsync();

    const auto account = LoadAccountAsync();
    co_yield account;
    if (!account.GetResult()) co_return;

    // The download started before the login is waited for in here, so its failure shows up after
    // the account has been loaded.
    const auto world = LoadWorldAsync(gameData);
    co_yield world;
    if (!world.GetResult()) co_return;
    co_yield JoinOtherRoomsAsync();

    lastUpdateTime_ = Clock::UtcNow();
    log_.DebugFormat("Load is complete in {0:F2} seconds.", SecondsOf(stopwatch));
    if (log_.IsDebugEnabled()) log_.Debug("Current loaded account:\r\n" + DescribeWithoutSecrets(*AccountInfo));
    // Set last, because HasWorld() relies on it: the world exists already while the matchmaker,
    // the profile and the clan room are still being fetched.
    IsCompleted = true;
}

bool StrategyGameInstance::AcceptServerStatus(const api::ServerStatusResponse& status) {
    ServerMode = status.Mode;
    // Maintenance is announced but let through here, since the player's room, joined much later,
    // tells whether cheats are enabled. LoadWorldAsync then decides.
    if (ServerMode != api::ServerMode::Running) AnnounceMaintenance(ServerMode);
    if (ServerMode != api::ServerMode::Running && ServerMode != api::ServerMode::Maintenance) {
        log_.ErrorFormat("Server is on {0} cant enter", ServerMode);
        return false;
    }
    // The hashes must be equal. There is no older or newer, so a client ahead of its server is
    // turned away as well.
    if (status.CodeHash != BuildParameters::CodeHash) {
        MessageBroker::Ui.Publish(UiVersionCheckFailedEvent{.serverStatusResponse = status});
        log_.ErrorFormat("Server version {0}({1}) is not matching client version {2}({3}). Please update client.",
                         status.CodeHash, status.CodeOrigin, BuildParameters::CodeHash, BuildParameters::CodeOrigin);
        return false;
    }
    if (log_.IsDebugEnabled()) log_.Debug("Current server info:\r\n" + ToJson(status));
    return true;
}

/// Gives false when the server does not know the stored account; the next load then registers a new one.
Coroutine<bool> StrategyGameInstance::LogInUntilAnswered() {
    const Stopwatch stopwatch;
    AnnounceStage<UiLoginStartedEvent>();
    log_.Debug("playerApi = " + AccountId().value_or("null"));

    auto& preferences = engine::Device::Current().GetPreferences();
    // A session handed in through SetPlayerApi ends the loop before its first pass: no login is
    // made and the remembered account id is not touched.
    for (int wait = FirstLoginRetrySeconds; !playerApi_; wait = std::min(wait + 1, LongestLoginRetrySeconds)) {
        const auto accountId = preferences.GetString(scorvex::AccountInfo::ACCOUNT_ID_PREFS_KEY);
        log_.Debug("accountId = " + accountId);
        const auto login = LoginAsync(accountId);
        // IgnoreFault keeps a failed login from ending this coroutine, so that the branches below
        // can tell the failures apart.
        co_yield login.IgnoreFault();

        if (!login.HasErrors()) {
            SetPlayerApi(login.GetResult());
            // Remembered after a success, because LoginAsync uses this id to find the stored keys
            // next time.
            preferences.SetString(scorvex::AccountInfo::ACCOUNT_ID_PREFS_KEY, playerApi_->AccountId);
            preferences.Save();
        } else if (IsUnknownAccount(login.UnwrappedError())) {
            // Drops just the remembered id; the account's own stored data is not touched here.
            // Asking again with the same key would bring the same refusal, so the loop ends.
            preferences.DeleteKey(scorvex::AccountInfo::ACCOUNT_ID_PREFS_KEY);
            preferences.Save();
            co_yield false;
            co_return;
        } else {
            log_.Error("Infinity Login error login " + FailureMessage(login.UnwrappedError()));
            // Not at once: a server that refuses at once would be asked again in every frame.
            co_yield Promise<>::Delayed(TimeSpan::FromSeconds(wait));
        }
    }
    log_.DebugFormat("Login is finished in {0:F2} seconds.", SecondsOf(stopwatch));
    co_yield true;
}

Coroutine<Shared<PlayerApi>> StrategyGameInstance::LoginAsync(std::string accountId) {
    const Stopwatch stopwatch;
    const auto account = scorvex::AccountInfo::TryLoad(accountId);
    // A copy in the coroutine's frame, so that the iterator below stays valid across the wait. It
    // is empty when no account is stored.
    const auto credentials = account ? account->Credentials : std::vector<SecurityCredentials>();
    // The first key with a private part is the one tried, while ReAuthenticate goes on to the
    // others. A stored account without such a key leads to a new registration.
    const auto key = std::ranges::find_if(credentials, &SecurityCredentials::IsRsaWithPrivateKey);
    const bool hasKey = key != credentials.end();

    const Promise<Shared<scorvex::PlayerApi>> session = hasKey ? AuthenticateWith(*key) : RegisterAsync();
    co_yield session;
    if (hasKey) log_.DebugFormat("Authenticated with '{0}' in {1:F2} seconds.", key->Identifier, SecondsOf(stopwatch));
    co_yield session.GetResult();
}

// Callers check IsRsaWithPrivateKey first, because the private key is read here without a test.
Promise<Shared<PlayerApi>> StrategyGameInstance::AuthenticateWith(const SecurityCredentials& credentials) {
    log_.InfoFormat("Trying to re-authenticate with '{0}' RSA credentials.", credentials.Identifier);
    return ServerApi().RsaAuthenticate(credentials.Identifier,
                                       credentials.Properties.At(SecurityCredentials::RSAPrivateKey).ToString());
}

Coroutine<Shared<PlayerApi>> StrategyGameInstance::RegisterAsync() {
    Stopwatch stopwatch;
    const auto key = SecurityCredentials::GenerateRSACredentials(SecurityCredentials::NewKeyId());
    log_.DebugFormat("A new security credentials are generated in  {0:F2} seconds.", SecondsOf(stopwatch));
    stopwatch.Restart();

    log_.InfoFormat("Registering new account at '{0}'.", ServerApi().BaseAddress);
    // The server gets the public key and its identifier; the private part stays in the account
    // saved below. If the request fails, nothing is saved and the next attempt makes a new key.
    const auto session = ServerApi().Register(key.Properties.At(SecurityCredentials::RSAPublicKey).ToString(),
                                              key.Identifier, DeviceInformation::GatherDeviceInformation());
    co_yield session;

    scorvex::AccountInfo account;
    account.Id = session.GetResult()->AccountId;
    account.Credentials = {key};
    // Saved before the session is handed back, because LogInUntilAnswered then remembers the id.
    // An id without stored keys would make the next login register yet another account.
    account.Save();
    log_.DebugFormat("A new account with id '{1}' is registered in {0:F2} seconds.", SecondsOf(stopwatch), account.Id);
    co_yield session.GetResult();
}

/// A failure of the first connection does not end the load by itself: the request for the account will.
Coroutine<> StrategyGameInstance::ConnectAsync() {
    WatchConnection();
    MessageBroker::Ui.Publish(UiLoginFinishedEvent{
        .Time = Clock::UtcNow(), .AccountId = playerApi_->AccountId, .AuthToken = playerApi_->AuthToken});
    AnnounceStage<UiAccountLoadingEvent>();

    const Stopwatch stopwatch;
    const auto connection = playerApi_->InitialConnection;
    co_yield connection.IgnoreFault();
    if (connection.HasErrors()) {
        // On WebGL a failed first connection is treated like a closed one, which asks the server
        // for the account's lock state. Elsewhere it is just logged.
        if (Platform::IsWebGL) PlayerApiOnConnectionClosed();
        log_.Error("InitialConnection have error", connection.Error());
    } else {
        log_.DebugFormat("Connection via '{0}' established for account '{1}' in {2:F2} seconds.",
                         connection.GetResult(), playerApi_->AccountId, SecondsOf(stopwatch));
    }
}

/// Gives false for a locked account.
Coroutine<bool> StrategyGameInstance::LoadAccountAsync() {
    const Stopwatch stopwatch;
    const auto request = playerApi_->GetAccount();
    co_yield request;
    const auto& account = *request.GetResult().Account;
    TakeAccount(account);
    // A locked account leaves before Save, so the copy on the device stays as it was, although
    // AccountInfo in memory already holds the server's data.
    if (AnnounceLockState()) {
        co_yield false;
        co_return;
    }

    MirrorIdentities(*AccountInfo, account.Credentials);
    AccountInfo->Save();
    MessageBroker::Ui.Publish(UiAccountLoadedEvent{.accountInfo = AccountInfo});
    log_.DebugFormat("Account is loaded in {0:F2} seconds.", SecondsOf(stopwatch));
    co_yield true;
}

void StrategyGameInstance::TakeAccount(const api::AccountInfo& account) {
    // The stored copy supplies the credentials, since the private keys are kept on the device; the
    // fields assigned below come from the server.
    AccountInfo = scorvex::AccountInfo::TryLoad(playerApi_->AccountId);
    if (!AccountInfo) log_.Debug("Account not found = " + playerApi_->AccountId);

    auto& stored = AccountInfo.Ensure();
    stored.Id = account.Id.value_or(playerApi_->AccountId);
    stored.Properties = account.Properties;
    stored.Roles = account.Roles ? *account.Roles : std::vector<std::string>();
    stored.LockState = account.LockState;
    stored.CustomState = account.CustomState;
    stored.CreatedAt = account.Created;

    stored.Properties.Ensure();
    // AnnounceLockState reads the lock state without a test, so an account that came without one
    // needs an object here.
    stored.LockState.Ensure();
    // TryAdd fills gaps and overwrites nothing: a Level of 7 from the server stays 7, and a
    // missing one becomes 1.
    stored.CustomState.Ensure().TryAdd("ServerAddress", ServerApi().Settings->GetServerAddressOrDefault());
    stored.CustomState->TryAdd("Level", 1);
}

/// Says whether the account is locked.
bool StrategyGameInstance::AnnounceLockState() {
    const auto lock = AccountInfo->LockState;
    const auto reason = lock->Message.value_or("No reason.");
    log_.DebugFormat("LockState {0}", lock->Status);
    switch (lock->Status) {
        case api::AccountLockStatus::Banned:
            MessageBroker::Ui.Publish(UiUserIsBannedEvent{.LockStateInfo = lock});
            log_.Warn("Banned: " + reason);
            break;
        case api::AccountLockStatus::TemporaryLocked:
            MessageBroker::Ui.Publish(UiServerOnMaintenanceEvent{});
            log_.Warn("TemporaryLocked: " + reason);
            break;
        case api::AccountLockStatus::Deleted:
            log_.Warn("From Locked User deleted, cant enter game");
            MessageBroker::Ui.Publish(UiUserIsDeletedAccountEvent{.LockStateInfo = lock});
            break;
        // Any other status lets the load go on.
        default: return false;
    }
    // The load counts as finished although Player has not been joined, so HasWorld() still gives
    // false.
    IsCompleted = true;
    return true;
}

/// Gives false when the server's maintenance keeps this player out.
Coroutine<bool> StrategyGameInstance::LoadWorldAsync(Promise<Shared<scorvex::GameData>> gameData) {
    const Stopwatch stopwatch;
    log_.InfoFormat("Waiting for GameData from {0}.", ServerApi().BaseAddress);
    AnnounceStage<UiGameDataLoadingEvent>();
    co_yield gameData;
    // Kept in the member because StartMission needs it again for each battle room.
    GameData = gameData.GetResult();
    log_.Debug("GameData is loaded.");

    AnnounceStage<UiGameworldLoadingEvent>();
    const auto join = playerApi_->JoinPlayerRoomAsync(*GameData);
    co_yield join;
    Player = join.GetResult();
    // The room must be joined first, since it holds the cheat flag. Player stays set when the
    // check fails, so InitUI() can come to the same decision.
    if (ServerMode == api::ServerMode::Maintenance && !Player->IsCheatsEnabled) {
        AnnounceMaintenance(ServerMode);
        log_.ErrorFormat("Server is on {0} only cheater can enter ", ServerMode);
        co_yield false;
        co_return;
    }

    // After the check, so that a player who is kept out gets no second announcement when the room
    // ends; before LoadWorld, so that a room lost during that step is announced.
    AnnounceEndOf(*Player);
    log_.Info("Waiting for GameWorld Loading");
    co_yield Player->LoadWorld(*WorldProvider());
    log_.Info("GameWorld Loading loaded");
    const auto world = Player->GameWorld;
    MessageBroker::Ui.Publish(UiGameworldLoadedEvent{.Time = Clock::UtcNow(), .Revision = world->Revision()});
    log_.InfoFormat("GameWorld loaded in {0:F2} seconds, id: {1}, revision hash {2}, game time {3}.",
                    SecondsOf(stopwatch), OrEmpty(world->Id), world->Revision(), world->Time.Span());
    co_yield true;
}

Coroutine<> StrategyGameInstance::JoinOtherRoomsAsync() {
    log_.Info("Joining matchmaker room.");
    const auto join = playerApi_->JoinMatchmakerAsync();
    co_yield join;
    Matchmaker = join.GetResult();
    AnnounceEndOf(*Matchmaker);

    log_.Info("Loading player's profile.");
    const auto profile = playerApi_->GetMyProfile();
    co_yield profile;
    ProfileInfo = profile.GetResult().Profile;
    // Without a clan this step is skipped and Clan stays null.
    if (const auto clan = profile.GetResult().Clan) co_yield JoinClanRoomAsync(OrEmpty(clan->Id));
}

// The id is taken by value, so the coroutine's frame owns it across the wait; callers pass a
// temporary.
Coroutine<> StrategyGameInstance::JoinClanRoomAsync(std::string clanId) {
    log_.InfoFormat("Joining clan '{0}' room.", clanId);
    const auto join = PlayerApi().JoinClanRoomAsync(clanId);
    co_yield join;
    Clan = join.GetResult();
    Clan->GetInfo(true);
    // Losing this room does not end the game, unlike the player's room or the matchmaker. The
    // refresh joins a clan room again if the profile then names another clan.
    Clan->Disposed.Connect(*this, [this](RoomClient&) {
        MessageBroker::Clan.Publish(api::PrivateClanInfoUpdatedEvent{});
        RefreshProfileInfo();
    });
    Clan->JoinChat(false);
}

void StrategyGameInstance::AnnounceEndOf(RoomClient& room) {
    // Connected in this instance's name, which lets OnDestroyed remove it, so an ordinary shutdown
    // is not announced as a lost game.
    room.Disposed.Connect(*this, [](RoomClient&) { MessageBroker::Ui.Publish(UiGameIsDestroyedEvent{}); });
}

void StrategyGameInstance::InitUI() {
    // Goes by the server mode and the cheat flag, not by IsCompleted, so a caller that needs a
    // world has to ask HasWorld(). Player is tested because the load may have stopped before its
    // room was joined.
    const bool isMaintenance = ServerMode == api::ServerMode::Maintenance;
    if (ServerMode == api::ServerMode::Running || (isMaintenance && Player && Player->IsCheatsEnabled)) {
        return AnnounceStage<UiGameInitializedEvent>();
    }
    if (isMaintenance) {
        MessageBroker::Ui.Publish(UiServerOnMaintenanceEvent{});
    } else {
        MessageBroker::Ui.Publish(
            UiServerIsUnavailableEvent{.serverAddress = ServerApi().Settings->GetServerAddressOrDefault()});
    }
    log_.WarnFormat("StrategyGameInstance ServerMode is {0}, prevent game init event", ServerMode);
}

}  // namespace scorvex
