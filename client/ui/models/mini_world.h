#pragma once

#include <cstdint>
#include <string>

#include "shared/world/tactical/battle_entity.h"
#include "shared/world/world_services.h"

namespace scorvex {

class Command;
class StrategyHelpers;
struct SpawnPlaycardCommand;

/// A private battlefield on which one playcard at a time is spawned, so that the city's screens can read its battle
/// form. Nothing of it is sent or stored.
class MiniWorld final : public WorldServices {
public:
    explicit MiniWorld(const scorvex::GameData& gameData);

    /// Each removes the playcard that was spawned before.
    BattleEntity SpawnPlaycard(const StrategyHelpers& strategy, std::int32_t playcardItemId);
    BattleEntity SpawnPlaycard(SpawnPlaycardCommand spawnCommand);

    static std::string NewId();

    const scorvex::GameData& GameData;

private:
    void Execute(const Shared<Command>& command);
};

namespace UiPlaycardsHelper {

/// The same one for as long as the game data is, and the engine lasts.
MiniWorld& GetOrCreateMiniWorld(const GameData& gameData);

}  // namespace UiPlaycardsHelper

}  // namespace scorvex
