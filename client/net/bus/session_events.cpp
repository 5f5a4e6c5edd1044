/*
 * Builds the tables of the messages about the application, the connection, loading, the account
 * and the server. Most list their fields by value, while rooms, games, account records and the
 * game data go by address. The login message also has its own text form, which keeps the token
 * out.
 */
#include "client/net/bus/session_events.h"

#include "client/net/bus/reference_fields.h"

namespace scorvex {

// The names must match the struct's members, since the reference macros turn them into both the
// field's label and its offset.
SCORVEX_RECORD(UiOnApplicationFocusEvent, isFocus)
SCORVEX_RECORD(UiOnApplicationPauseEvent, isPause)
SCORVEX_TABLE(UiOnApplicationQuitEvent, .ComparedByIdentity())

SCORVEX_RECORD(UiConnectionStateChangedEvent, ConnectionState)
SCORVEX_RECORD(UiConnectionToRoomEstablishedEvent, RoomId, Transport)
SCORVEX_RECORD(UiConnectionToRoomLostEvent, RoomId, Transport, IsClosed)
SCORVEX_RECORD(UiSlowConnectionStatusEvent, status)
SCORVEX_RECORD(UiPlayRoomSyncStateChangedEvent, SyncState)
SCORVEX_RECORD_OF_REFERENCES(UiJoinedToBattleRoomEvent, battleRoom, tacticalGameInstance)
SCORVEX_RECORD_OF_REFERENCES(UiBattleRoomIsDisposedEvent, battleRoom)
SCORVEX_RECORD_OF_REFERENCES(UiTacticalGameInitializedEvent, TacticalGameInstance)
SCORVEX_TABLE(UiGameIsDestroyedEvent, .ComparedByIdentity())

SCORVEX_RECORD(UiGameInitializingEvent, Time)
SCORVEX_RECORD(UiLoginStartedEvent, Time)
SCORVEX_RECORD(UiLoginFinishedEvent, Time, AccountId, AuthToken)
SCORVEX_RECORD(UiAccountLoadingEvent, Time)
SCORVEX_RECORD_OF_REFERENCES(UiAccountLoadedEvent, accountInfo)
SCORVEX_RECORD(UiGameDataLoadingEvent, Time)
SCORVEX_TABLE(UiGameDataLoadedEvent, .With({SCORVEX_REFERENCES(GameData), SCORVEX_FIELDS(GameDataVersion)}))
SCORVEX_RECORD(UiGameworldLoadingEvent, Time)
SCORVEX_RECORD(UiGameworldLoadedEvent, Time, Revision)
SCORVEX_RECORD(UiGameInitializedEvent, Time)

SCORVEX_RECORD_OF_REFERENCES(UiAccountLockStateInfoReceivedEvent, accountLockStateInfo)
SCORVEX_RECORD_OF_REFERENCES(UiUserIsBannedEvent, LockStateInfo)
SCORVEX_RECORD_OF_REFERENCES(UiUserIsDeletedAccountEvent, LockStateInfo)
SCORVEX_RECORD(UiPlayerNameIsChangedEvent, newName)

SCORVEX_RECORD(UiServerIsUnavailableEvent, serverAddress)
SCORVEX_RECORD(UiServerOnMaintenanceEvent, serverMode)
SCORVEX_RECORD(UiVersionCheckFailedEvent, serverStatusResponse)
SCORVEX_RECORD(UiServerShutdownMessageEvent, message, countDown, messageServerTime)

std::string UiLoginFinishedEvent::ToString() const {
    // Works on a copy, because the method is const and receivers still need the real token.
    auto masked = *this;
    // A token "abc" becomes "***", and so does a longer one, so its length doesn't show either. An
    // absent token stays absent, which tells the two cases apart in a log.
    if (masked.AuthToken) masked.AuthToken = "***";
    return Table().FieldsText(&masked);
}

}  // namespace scorvex
