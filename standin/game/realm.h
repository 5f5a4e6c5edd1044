#pragma once

#include "base/log.h"
#include "shared/world/service_provider.h"
#include "standin/storage/storage.h"
#include "standin/web/sessions.h"

namespace scorvex::standin {

/// What every part of a running server works with.
struct Realm {
    const scorvex::GameData& GameData;
    const IServiceProvider& Services;  ///< The game data and the logs, as worlds ask for them.
    standin::Storage& Storage;
    standin::Sessions& Sessions;
    ILog& Log;
    bool Cheats = false;
};

}  // namespace scorvex::standin
