/*
 * Turns stored map data into cells: a zone's formula yields the points it covers, and a location's
 * hexadecimal text yields a grid of states. Both are worked out afresh on each call.
 */
#include "shared/data/battle/maps.h"

#include <fmt/format.h>

#include "base/encoding.h"
#include "base/failures.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/formulas/zone_constructor.h"

namespace scorvex {

std::vector<Point> LocationZone::Cells() const {
    if (!ZoneGenerator) {
        return {};
    }
    const Zone zone = ZoneGenerator.Invoke(ZoneConstructor::Default)(Point{CenterX, CenterY}, Direction);
    return {zone.begin(), zone.end()};
}

std::vector<std::vector<CellState>> Location::DecodeGrid() const {
    // Square and column by column, as the battle's grid factory lays the cells out.
    const Bytes states = HexConvert::ToBuffer(OrEmpty(Grid));
    // A 2 by 2 grid needs exactly 4 bytes. This match also keeps the unchecked iterator below
    // within the buffer.
    if (Width < 1 || Height != Width || std::ssize(states) != std::int64_t{Width} * Height) {
        throw InvalidOperationException(
            fmt::format("Invalid grid width or height. Grid definition bytes length {}, width: {}, height: {}.",
                        states.size(), Width, Height));
    }

    std::vector cells(Height, std::vector<CellState>(Width));
    auto next = states.begin();
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const auto state = static_cast<int>(*next++);
            if (state > static_cast<int>(CellState::SmallDynamicObstacle)) {
                throw InvalidOperationException(
                    fmt::format("Location({}) has unknown cell state {} at {}.", Id, state, Point{x, y}.ToString()));
            }
            // Counting from 0, byte 5 of a 3 by 3 grid is x 1, y 2 and lands in cells[2][1].
            cells[y][x] = static_cast<CellState>(state);
        }
    }
    return cells;
}

}  // namespace scorvex
