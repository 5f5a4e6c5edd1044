#pragma once

#include <random>

#include "shared/world/tactical/move_graph.h"

namespace scorvex::test {

/// A square grid of which about 15% is wall.
inline CellGrid RandomGrid(int side, std::minstd_rand& random) {
    CellGrid cells(side, std::vector<CellState>(side));
    for (auto& row : cells) {
        for (auto& cell : row) cell = random() % 100 < 15 ? CellState::LargeStaticObstacle : CellState::Clear;
    }
    return cells;
}

inline Point RandomCell(int side, std::minstd_rand& random) {
    return {static_cast<int>(random() % side), static_cast<int>(random() % side)};  // braces fix the order of draws
}

}  // namespace scorvex::test
