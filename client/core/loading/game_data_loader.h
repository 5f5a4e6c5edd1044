#pragma once

#include <string>

#include "base/shared.h"
#include "client/net/async/promise.h"

namespace scorvex {

class GameData;
class ServerApi;

/// Provides the game data that has a given hash: the stored copy, the shipped one, or else the server's.
class GameDataLoader final : public engine::Owner {
public:
    GameDataLoader(Shared<ServerApi> serverApi, std::string localGameDataHash);

    /// Every caller gets the same promise, which completes only with matching data.
    Promise<Shared<scorvex::GameData>> GetGameData(const std::string& hash);

    /// The data loaded last.
    Shared<scorvex::GameData> GameData;
};

}  // namespace scorvex
