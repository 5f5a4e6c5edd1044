#pragma once

#include <vector>

#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::ai {

/// The playcards of a team that a bot may act with now. Throws when it is not that team's turn.
std::vector<BattleEntity> GetActors(const TacticalHelpers& tactical, TeamId team);

}  // namespace scorvex::ai
