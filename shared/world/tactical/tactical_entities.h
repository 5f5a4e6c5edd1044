#pragma once

#include <cstdint>

#include "shared/world/entity_names.h"
#include "shared/world/store/entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

struct Map;

// The factories of a battle. A factory that fails has created nothing.
namespace EntityWorldUtils {

/// The entity that holds the grid and the mission.
Entity& CreateMission(EntityWorld& world, const Map& map, TeamId roundEndingTeam, std::int32_t worldLevel);
Entity& CreateTeam(EntityWorld& world, TeamId team, bool hasTurn, bool isNpcTeam);

/// A playcard with a speed of 0 cannot move. `actionPoints` is not stored, since action points belong to the team.
Entity& CreatePlaycard(EntityWorld& world, const Shared<tactical::PlaycardComponent>& playcardComponent, Point position,
                       TeamId team, std::int32_t maxHp, std::int32_t hp, float evasion, float speed,
                       std::int32_t actionPoints, AbilitySet abilities = {});
Entity& CreateStuff(EntityWorld& world, const Shared<StuffComponent>& stuffComponent, Point position, TeamId team,
                    std::int32_t maxHp, std::int32_t hp, float evasion, std::int32_t actionPoints,
                    AbilitySet abilities = {});

}  // namespace EntityWorldUtils
}  // namespace scorvex
