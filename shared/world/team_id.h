#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// A side of a battle. The objects that stand on the map from the start are neutral.
enum class TeamId : std::int32_t { Neutral, Team1, Team2 };
SCORVEX_ENUM(TeamId, Neutral, Team1, Team2)

}  // namespace scorvex
