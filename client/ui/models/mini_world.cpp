/*
 * Keeps a small tactical world of its own, in which one playcard at a time stands on a multiplayer
 * map. The constructor sets up the battle, SpawnPlaycard replaces the playcard by running a
 * command directly, and GetOrCreateMiniWorld shares one instance through the engine.
 */
#include "client/ui/models/mini_world.h"

#include <optional>

#include "base/guid.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/world/entity_names.h"
#include "shared/world/store/entity_list.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

MiniWorld::MiniWorld(const scorvex::GameData& gameData) : GameData(gameData) {
    Add(gameData);
    Add<ILogManager>(GameLogManager::Default());
    const std::string id = NewId();
    Create({.GameWorldId = id,
            .GameDataVersion = gameData.Version,
            .Revision = id,
            .WorldType = GameWorld::TYPE_TACTICAL});

    const auto initialize = std::make_shared<tactical::InitializeCommand>();
    initialize->MapId = gameData.GetMultiplayerMaps().front().Id;
    initialize->WorldLevel = 1;
    initialize->NumberOfTeams = 2;
    initialize->NpcTeam = TeamId::Team2;
    initialize->FirstTurnTeam = TeamId::Neutral;
    Execute(initialize);
}

BattleEntity MiniWorld::SpawnPlaycard(const StrategyHelpers& strategy, std::int32_t playcardItemId) {
    return SpawnPlaycard(SpawnPlaycardCommand::Create(strategy, playcardItemId, TeamId::Team1, Point()));
}

BattleEntity MiniWorld::SpawnPlaycard(SpawnPlaycardCommand spawnCommand) {
    // This list is made before the deletions and read after the spawn. The world's Update must
    // come between the two, so that First meets only the new playcard.
    const EntityList playcards(World().World, EntityWorldUtils::Groups::PLAYCARD);
    for (Entity& playcard : playcards) playcard.Delete();
    World().World.Update();
    // Each playcard is put at the same point, so the cell is marked clear before the next one
    // spawns there.
    World().Tactical().Grid.GetGrid().GetMoveGraph()->SetState(Point(), CellState::Clear);

    // Position and team are fixed here, whatever the caller's command asked for.
    spawnCommand.Position = Point();
    spawnCommand.Team = TeamId::Team1;
    Execute(std::make_shared<SpawnPlaycardCommand>(std::move(spawnCommand)));
    return BattleEntity(playcards.First());
}

std::string MiniWorld::NewId() { return Guid::NewGuid().ToString("N"); }

void MiniWorld::Execute(const Shared<Command>& command) {
    ExecutionContext context(command, *this, World().Time, NewId());
    command->Execute(context);
}

MiniWorld& UiPlaycardsHelper::GetOrCreateMiniWorld(const GameData& gameData) {
    auto& instance = engine::Engine::Current().Service<std::optional<MiniWorld>>();
    // Addresses are compared, so another game data object leads to a new world. Emplacing it
    // destroys the old one, and entities taken from that must not be used afterwards.
    if (!instance || &instance->GameData != &gameData) instance.emplace(gameData);
    return *instance;
}

}  // namespace scorvex
