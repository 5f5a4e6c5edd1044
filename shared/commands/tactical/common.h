#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/commands/execution_context.h"
#include "shared/world/movement_type.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {
struct StuffTemplate;
}

/// The rules that commands and abilities share. Each runs inside a commit and raises its events there.
namespace scorvex::tactical::Common {

/// Every playcard and then every placed object, the dead too.
std::vector<BattleEntity> ListEntities(const IServiceProvider& services);

/// Whether the entity's cell is an obstacle because of it. The dead take no room, nor do mines and traps.
bool OccupiesCell(const BattleEntity& entity, const GameData& gameData);

/// Makes a clear cell an obstacle.
void OccupyCell(Point cell, CellState obstacle, ExecutionContext& context);

/// The template ids of an entity's abilities, as spawn events list them.
SharedList<std::string> ListAbilityIds(const BattleEntity& entity);

// Movement (movement.cpp). `mover` is who causes it.

/// Takes an entity to the last cell of `path`, unless its status forbids that kind of movement. With
/// `triggerOverwatch` it stops on the way for each watcher that fires, and goes no further if the shot pins or
/// displaces it.
void Move(const BattleEntity& movingBattleEntity, const IdentityRef& mover, std::span<const Point> path,
          bool triggerOverwatch, MovementType movementType, ExecutionContext& context);
void Walk(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path, ExecutionContext& context);
void Push(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path, ExecutionContext& context);
void Pull(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path, ExecutionContext& context);
void Teleport(const BattleEntity& entity, const IdentityRef& mover, Point destination, ExecutionContext& context);

/// Makes an entity fire the attack at whoever enters the use zone of `ability`, or the reach of the attack's weapon.
/// Does nothing without an ability or an attack.
void StartOverwatch(const Shared<Ability>& ability, const BattleEntity& overwatchingBattleEntity,
                    const Text& attackAbilityTemplateId, ExecutionContext& context);
/// With a source the watch is reported as interrupted, and without one as ended.
void StopOverwatch(const BattleEntity& overwatchingBattleEntity, const IdentityRef& interruptionSource,
                   ExecutionContext& context);

// Life and death (common.cpp).

BattleEntity CreateStuff(const StuffTemplate& stuffTemplate, std::int32_t level, Point position, TeamId team,
                         ExecutionContext& context);

/// Takes an entity's last hit points and, unless a passive ability then saves it, marks it dead. No killer is the
/// world.
void Kill(const BattleEntity& battleEntity, IdentityRef killer, ExecutionContext& context);

/// Tells an entity that something happened to it: counts its effects down, and fires its passive abilities.
void Trigger(const BattleEntity& battleEntity, const EntityEvents& entityEvent, ExecutionContext& context);

}  // namespace scorvex::tactical::Common
