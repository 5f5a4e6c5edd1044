#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// How an entity gets from one cell to another.
enum class MovementType : std::int32_t { Walk, Push, Pull, Teleport };
SCORVEX_ENUM(MovementType, Walk, Push, Pull, Teleport)

}  // namespace scorvex
