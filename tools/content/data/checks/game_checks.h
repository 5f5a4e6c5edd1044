#pragma once

#include <vector>

#include "tools/content/data/game_data_pack.h"

namespace scorvex::content {

/// Everything that the game's own data has to pass before it is packed.
std::vector<ContentCheck> GameChecks();

}  // namespace scorvex::content
