#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// Where the connection watchdog stands.
enum class ConnectionState : std::int32_t {
    Locked,        ///< The account is banned or deleted. Final.
    Initializing,  ///< The first session is not up yet.
    Connected,
    WaitConnectionState,  ///< Back from a pause, and waiting for the session to show life.
    NeedToReconnect,      ///< The session is given up.
    Reconnecting,
    ReconnectingFailed,
};
SCORVEX_ENUM(ConnectionState, Locked, Initializing, Connected, WaitConnectionState, NeedToReconnect, Reconnecting,
             ReconnectingFailed)

/// How a room's world stands to the server's.
enum class SyncState : std::int32_t {
    Created,
    Loading,  ///< The first snapshot is awaited.
    Actual,
    Ahead,     ///< No update from the server has followed our last command yet.
    Behind,    ///< An update is being applied, or waits for an earlier one.
    Conflict,  ///< The server's history forks from ours. A reload is under way.
    Error,     ///< A command failed halfway or would not replay. A reload is under way.
};
SCORVEX_ENUM(SyncState, Created, Loading, Actual, Ahead, Behind, Conflict, Error)

}  // namespace scorvex
