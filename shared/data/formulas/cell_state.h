#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// What stands on a cell of the tactical map, fighters aside.
enum class CellState : std::int32_t {
    Clear = 0,
    Unused = 1,
    LargeStaticObstacle = 2,
    SmallStaticObstacle = 3,
    LargeDynamicObstacle = 4,
    SmallDynamicObstacle = 5,
};
SCORVEX_ENUM(CellState, Clear, Unused, LargeStaticObstacle, SmallStaticObstacle, LargeDynamicObstacle,
             SmallDynamicObstacle)

}  // namespace scorvex
