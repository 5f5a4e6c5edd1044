#pragma once

#include <map>
#include <string>

#include "base/log.h"
#include "shared/world/service_provider.h"
#include "standin/storage/storage.h"
#include "standin/web/sessions.h"

namespace scorvex::standin {

/// What clients have asked of the server since it started: the battle rooms that it opened, the searches for a match,
/// and the commands that it took from clients' worlds, by the name of their type.
struct Traffic {
    int BattlesOpened = 0;
    int MatchSearches = 0;
    std::map<std::string, int, std::less<>> CommandsTaken;
};

/// What every part of a running server works with.
struct Realm {
    const scorvex::GameData& GameData;
    const IServiceProvider& Services;  ///< The game data and the logs, as worlds ask for them.
    standin::Storage& Storage;
    standin::Sessions& Sessions;
    ILog& Log;
    bool Cheats = false;
    standin::Traffic Traffic;
};

}  // namespace scorvex::standin
