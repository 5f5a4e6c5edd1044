#pragma once

#include "base/version.h"
#include "client/net/bus/connection_states.h"
#include "client/net/bus/message_broker.h"
#include "engine/core/handle.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/web_api_messages.h"

// The application, the connection, and the stages of loading.
namespace scorvex {

class AccountInfo;
class BattleRoomClient;
class GameData;
class TacticalGameInstance;

// The application.

struct UiOnApplicationFocusEvent final : IUiEvent {
    bool isFocus = false;
    static const RecordType& Table();
};

struct UiOnApplicationPauseEvent final : IUiEvent {
    bool isPause = false;
    static const RecordType& Table();
};

struct UiOnApplicationQuitEvent final : IUiEvent {
    static const RecordType& Table();
};

// The connection and the rooms.

/// The watchdog has entered this state.
struct UiConnectionStateChangedEvent final : IUiEvent {
    scorvex::ConnectionState ConnectionState{};
    static const RecordType& Table();
};

/// The session's channel has connected. That concerns no one room, so the fields stay absent.
struct UiConnectionToRoomEstablishedEvent final : IUiEvent {
    Text RoomId;
    Text Transport;
    static const RecordType& Table();
};

/// The session's channel has lost its connection. The fields keep their defaults.
struct UiConnectionToRoomLostEvent final : IUiEvent {
    Text RoomId;
    Text Transport;
    bool IsClosed = false;
    static const RecordType& Table();
};

/// Comes right before each established connection: true for polling.
struct UiSlowConnectionStatusEvent final : IUiEvent {
    bool status = false;
    static const RecordType& Table();
};

/// Comes whenever the player's room sets its state, changed or not.
struct UiPlayRoomSyncStateChangedEvent final : IUiEvent {
    scorvex::SyncState SyncState{};
    static const RecordType& Table();
};

/// The battle has begun to load.
struct UiJoinedToBattleRoomEvent final : IUiEvent {
    Shared<BattleRoomClient> battleRoom;
    engine::Handle<TacticalGameInstance> tacticalGameInstance;
    static const RecordType& Table();
};

struct UiBattleRoomIsDisposedEvent final : IUiEvent {
    Shared<BattleRoomClient> battleRoom;
    static const RecordType& Table();
};

/// A battle has loaded its mission, or the tutorial's has started.
struct UiTacticalGameInitializedEvent final : IUiEvent {
    engine::Handle<scorvex::TacticalGameInstance> TacticalGameInstance;
    static const RecordType& Table();
};

/// The strategy session is gone, with the player's room or the matchmaker's.
struct UiGameIsDestroyedEvent final : IUiEvent {
    static const RecordType& Table();
};

// Loading, in the order of its stages. The times are in UTC.

struct UiGameInitializingEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

struct UiLoginStartedEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

/// The text form hides the token.
struct UiLoginFinishedEvent final : IUiEvent {
    DateTime Time;
    Text AccountId;
    Text AuthToken;

    std::string ToString() const;
    static const RecordType& Table();
};

struct UiAccountLoadingEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

/// The device's account has been loaded and saved.
struct UiAccountLoadedEvent final : IUiEvent {
    Shared<AccountInfo> accountInfo;
    static const RecordType& Table();
};

struct UiGameDataLoadingEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

/// Comes whenever the data arrives, outside the order of the others.
struct UiGameDataLoadedEvent final : IUiEvent {
    const scorvex::GameData* GameData = nullptr;
    std::optional<Version> GameDataVersion;
    static const RecordType& Table();
};

struct UiGameworldLoadingEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

struct UiGameworldLoadedEvent final : IUiEvent {
    DateTime Time;
    Text Revision;
    static const RecordType& Table();
};

/// The session is ready and the screens may start. Comes again after each new login.
struct UiGameInitializedEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

// The account.

/// Fetched after the server has closed the channel.
struct UiAccountLockStateInfoReceivedEvent final : IUiEvent {
    Shared<api::AccountLockStateInfo> accountLockStateInfo;
    static const RecordType& Table();
};

struct UiUserIsBannedEvent final : IUiEvent {
    Shared<api::AccountLockStateInfo> LockStateInfo;
    static const RecordType& Table();
};

struct UiUserIsDeletedAccountEvent final : IUiEvent {
    Shared<api::AccountLockStateInfo> LockStateInfo;
    static const RecordType& Table();
};

/// The server has accepted the name.
struct UiPlayerNameIsChangedEvent final : IUiEvent {
    Text newName;
    static const RecordType& Table();
};

// The server.

struct UiServerIsUnavailableEvent final : IUiEvent {
    Text serverAddress;
    static const RecordType& Table();
};

/// The server is not open to this player. The number is an `api::ServerMode`, and 0 for a locked account.
struct UiServerOnMaintenanceEvent final : IUiEvent {
    std::int32_t serverMode = 0;
    static const RecordType& Table();
};

/// This client must be updated.
struct UiVersionCheckFailedEvent final : IUiEvent {
    Shared<api::ServerStatusResponse> serverStatusResponse;
    static const RecordType& Table();
};

/// `countDown` runs from `messageServerTime`.
struct UiServerShutdownMessageEvent final : IUiEvent {
    Text message;
    TimeSpan countDown;
    DateTime messageServerTime;
    static const RecordType& Table();
};

}  // namespace scorvex
