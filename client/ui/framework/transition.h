#pragma once

#include <cstdint>
#include <string>

#include "base/enums.h"

namespace scorvex {

class UiState;

enum class StateMoveType { Forward, Backward };
SCORVEX_ENUM(StateMoveType, Forward, Backward)

/// An accepted move. States live as long as their machine.
struct UiStateMoveTransition {
    UiState* UiStateToMove = nullptr;
    UiState* UiStateFromMove = nullptr;
    StateMoveType MoveType = StateMoveType::Forward;

    bool IsEmpty() const { return !UiStateFromMove; }
    std::string ToString() const;
};

/// What a transition does to one canvas. The values are the hashes of the animations "DefaultIn" and "DefaultOut".
enum class CanvasTransitionType : std::int32_t { Keep = 0, Show = 1312363201, Hide = -990107980 };

}  // namespace scorvex
