#pragma once

#include "shared/world/world_services.h"

// Small worlds that need no game data and between them hold every kind of field that a snapshot can carry.
namespace scorvex::test {

GameWorld& CreateSampleCity(WorldServices& services);

/// Its one playcard has the tag "HERO".
GameWorld& CreateSampleBattle(WorldServices& services);

}  // namespace scorvex::test
