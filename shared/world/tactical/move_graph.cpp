/*
 * Turns a battle grid into nodes with edges and answers questions about lines and sight. The
 * constructor builds the nodes twice: from the bare terrain, to collect the cells near obstacles,
 * and then from the shared cells. Edges follow a changed cell only after Rebuild, while the line
 * tests read the cells directly and see the change at once. Sight lines run through WalkLine and
 * stop at the first blocking cell, and the visibility sets are the union of many such lines.
 */
#include "shared/world/tactical/move_graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/numerics.h"

namespace scorvex {
namespace {

constexpr std::size_t MaxLineLength = 1000;

/// Visits the cells of a straight line until `visit` returns false or the end has been visited.
template <class Visit>
void WalkLine(Point from, Point to, Visit visit) {
    // Widened first, since the difference of two 32-bit coordinates may not fit in 32 bits.
    const auto dx = std::abs(std::int64_t{to.X} - from.X);
    const auto dy = std::abs(std::int64_t{to.Y} - from.Y);
    const int stepX = from.X < to.X ? 1 : -1;
    const int stepY = from.Y < to.Y ? 1 : -1;

    // `error` tells which axis is due for a step, and both may step at once. From (0,0) to (2,1)
    // it starts at 1, so doubled is 2, both tests hold and the line passes (1,1). The way back
    // passes (1,0) instead, so swapping the ends can change the cells.
    auto error = dx - dy;
    // The visit comes before the comparison, so the end is visited too, and a line from a cell to
    // itself visits that cell once.
    for (Point cell = from; visit(cell) && cell != to;) {
        const auto doubled = 2 * error;
        if (doubled >= -dy) {
            error -= dy;
            cell.X += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            cell.Y += stepY;
        }
    }
}

// Must cover the states that IsObstacle knows, numbered from 0: filling the table below calls it
// with every index, and it throws on a state without a case.
constexpr std::size_t CellStates = 6;
constexpr std::size_t ZoneLayers = 5;

/// `MoveGraph::IsObstacle` of every state on a layer, for the walks along lines, which ask it at each cell. Null for a
/// layer of no name, which is left to `IsObstacle` itself.
const std::array<bool, CellStates>* BlockingStates(ZoneLayer layer) {
    // Filled once, on the first call, and kept for the whole run, so the returned pointers stay
    // valid.
    static const auto table = [] {
        std::array<std::array<bool, CellStates>, ZoneLayers> states{};
        for (std::size_t onLayer = 0; onLayer < ZoneLayers; ++onLayer) {
            for (std::size_t state = 0; state < CellStates; ++state) {
                states[onLayer][state] =
                    MoveGraph::IsObstacle(static_cast<CellState>(state), static_cast<ZoneLayer>(onLayer));
            }
        }
        return states;
    }();
    const auto index = static_cast<std::size_t>(layer);
    return index < ZoneLayers ? &table[index] : nullptr;
}

float Fraction(float value) { return value - std::trunc(value); }

// Works on its own copy, so the caller's grid keeps its dynamic obstacles.
CellGrid TerrainOf(CellGrid cells) {
    for (auto& row : cells) {
        std::ranges::replace(row, CellState::SmallDynamicObstacle, CellState::Clear);
        std::ranges::replace(row, CellState::LargeDynamicObstacle, CellState::Clear);
    }
    return cells;
}

}  // namespace

const GridStep& StepTowards(Directions direction) {
    const auto bits = static_cast<std::uint8_t>(direction);
    // The bit's position is the index into GridSteps, so both must keep the same order: TopRight
    // is 16, bit 4, and the fifth entry. None and combined directions are refused here.
    if (!std::has_single_bit(bits)) throw ArgumentOutOfRangeException("direction", EnumName(direction));
    return GridSteps[std::countr_zero(bits)];
}

Directions MoveGraph::Node::GetEdges(MoveMode mode) const {
    switch (mode) {
        case MoveMode::Grid: return GridEdges;
        case MoveMode::Move: return MoveEdges;
        case MoveMode::Attack: return AttackEdges;
    }
    throw ArgumentOutOfRangeException("mode", EnumName(mode));
}

// Only GridEdges is asked, so the neighbour may well be a cell that cannot be entered.
const MoveGraph::Node& MoveGraph::Node::GetNeighbor(const MoveGraph& graph, Directions direction) const {
    const Point offset = StepTowards(direction).Offset;
    if (!HasFlag(GridEdges, direction)) {
        throw InvalidOperationException(fmt::format("This node doesn't have {} link.", EnumName(direction)));
    }
    return graph[Point(*this) + offset];
}

std::string MoveGraph::Node::ToString() const { return fmt::format("{}:{}", X, Y); }

MoveGraph::MoveGraph(Shared<CellGrid> cells) : cells_(std::move(cells)) {
    RequireNotNull(cells_, "cells");
    const auto width = cells_->empty() ? 0 : cells_->front().size();
    // Clamp needs at least one cell, and Cell indexes every row up to the same width.
    if (width == 0 || std::ranges::any_of(*cells_, [&](const auto& row) { return row.size() != width; })) {
        throw ArgumentException("The grid must have cells, and rows of one length.", "cells");
    }
    width_ = CheckedCast<std::int32_t>(width);
    height_ = CheckedCast<std::int32_t>(cells_->size());
    // IndexOf computes in 32 bits, so the number of cells has to fit as well as each side.
    nodes_.resize(CheckedMultiply(width_, height_));

    // Cover depends on the terrain alone. Were it to count whoever stands where at this moment, a graph made from a
    // snapshot in mid-battle would disagree with the one that the other side has kept since the start.
    auto sharedCells = std::exchange(cells_, TerrainOf(*cells_));
    Rebuild();
    CollectPointsNearObstacles();
    // The points must be collected before this line, while the nodes still show bare terrain. The
    // second Rebuild then remakes only the nodes around cells whose shared state differs from that
    // terrain.
    cells_ = std::move(sharedCells);
    Rebuild();
}

const MoveGraph::Node& MoveGraph::operator[](Point position) const {
    if (IsOutOfBounds(position)) {
        throw IndexOutOfRangeException(fmt::format("The cell {} is outside the grid.", position.ToString()));
    }
    return nodes_[IndexOf(position)];
}

// A node's edges depend on its eight neighbours alone, so only the nodes around a cell that changed since the last
// rebuild are made again. The cells are compared with those that the nodes were made from, since the owner of the
// grid may have changed them as well.
void MoveGraph::Rebuild() {
    // True only for the first call, when there is nothing to compare with and every node has to be
    // made.
    if (builtFrom_.size() != nodes_.size()) {
        builtFrom_.resize(nodes_.size());
        for (Point point; point.Y < height_; ++point.Y) {
            for (point.X = 0; point.X < width_; ++point.X) {
                builtFrom_[IndexOf(point)] = Cell(point);
                nodes_[IndexOf(point)] = MakeNode(point);
            }
        }
        return;
    }
    std::vector<Point> changed;
    for (Point point; point.Y < height_; ++point.Y) {
        for (point.X = 0; point.X < width_; ++point.X) {
            auto& was = builtFrom_[IndexOf(point)];
            if (const CellState state = Cell(point); state != was) {
                was = state;
                changed.push_back(point);
            }
        }
    }
    for (const Point cell : changed) {
        // Covers the changed cell and its neighbours. Where two changes lie close together a node
        // is made twice, with the same result.
        for (Point point{cell.X - 1, cell.Y - 1}; point.Y <= cell.Y + 1; ++point.Y) {
            for (point.X = cell.X - 1; point.X <= cell.X + 1; ++point.X) {
                if (IsInBounds(point)) nodes_[IndexOf(point)] = MakeNode(point);
            }
        }
    }
}

MoveGraph::Node MoveGraph::MakeNode(Point point) const {
    // The cell's own state plays no part: an obstacle still has edges leading out of it, so that
    // whoever stands there can leave.
    Node node{point.X, point.Y};
    for (const auto& step : GridSteps) {
        const Point neighbour = point + step.Offset;
        if (IsOutOfBounds(neighbour)) continue;

        node.GridEdges |= step.Direction;
        const CellState state = Cell(neighbour);
        if (state == CellState::Clear) {
            node.AttackEdges |= step.Direction;
            // A diagonal needs both of its straight steps, which GridSteps lists earlier, so their
            // flags are already set. With the top and top right clear but the right blocked,
            // TopRight becomes an attack edge and not a move edge. A straight step asks for no
            // flags.
            if (HasFlag(node.MoveEdges, step.Vertical | step.Horizontal)) node.MoveEdges |= step.Direction;
        } else if (state == CellState::SmallStaticObstacle || state == CellState::SmallDynamicObstacle) {
            node.AttackEdges |= step.Direction;
        }
    }
    return node;
}

void MoveGraph::CollectPointsNearObstacles() {
    constexpr auto Straight = Directions::Top | Directions::Bottom | Directions::Right | Directions::Left;
    for (const Node& node : nodes_) {
        // Lacking any straight step is enough, and a step off the grid is lacking too, which
        // brings in the border. With a lone obstacle at (5,5) inside a clear grid, (4,5) lands
        // here and (4,4), which only touches its corner, in the angles below.
        if (!HasFlag(node.MoveEdges, Straight)) {
            nearObstacles_.Add(node);
        } else if (!HasFlag(node.MoveEdges, ~Straight) && IsClear(node)) {
            nearObstacleAngles_.Add(node);
        }
    }
}

// A position outside the grid changes the nearest border cell. The write goes into the shared
// grid, so its owner sees it, and builtFrom_ keeps the old state for the next Rebuild to notice.
void MoveGraph::SetState(Point position, CellState state) { Cell(Clamp(position)) = state; }

bool MoveGraph::IsLargeObstacle(Point point) const {
    return IsLargeStaticObstacle(point) || Is(point, CellState::LargeDynamicObstacle);
}

bool MoveGraph::IsSmallObstacle(Point point) const {
    return IsSmallStaticObstacle(point) || Is(point, CellState::SmallDynamicObstacle);
}

bool MoveGraph::IsStaticObstacle(Point point) const {
    return IsLargeStaticObstacle(point) || IsSmallStaticObstacle(point);
}

bool MoveGraph::IsDynamicObstacle(Point point) const {
    return Is(point, CellState::LargeDynamicObstacle) || Is(point, CellState::SmallDynamicObstacle);
}

bool MoveGraph::IsObstacle(CellState state, ZoneLayer layer) {
    using enum ZoneLayer;
    switch (state) {
        case CellState::Clear:
        // Unused cells let lines through, although MakeNode gives no move or attack edge into
        // them.
        case CellState::Unused: return false;
        case CellState::LargeStaticObstacle: return layer != Air;
        case CellState::SmallStaticObstacle: return layer == Movement || layer == Cover;
        case CellState::LargeDynamicObstacle: return layer == Movement || layer == Attack || layer == Cover;
        case CellState::SmallDynamicObstacle: return layer == Movement;
    }
    throw ArgumentOutOfRangeException("state", EnumName(state));
}

std::vector<Point> MoveGraph::GetLine(Point point1, Point point2) {
    std::vector<Point> line;
    WalkLine(point1, point2, [&](Point cell) {
        // Tested before the push, so 1001 cells are accepted and the next one throws.
        if (line.size() > MaxLineLength) {
            throw InvalidOperationException(
                "Too many destinationPoints in GetLine() result. Maximum length of line is 1000 destinationPoints.");
        }
        line.push_back(cell);
        return true;
    });
    return line;
}

bool MoveGraph::HaveObstacleInLine(Point start, Point target) const {
    const auto line = GetLine(start, target);
    bool hasCover = false;
    // Walks from the cell before the target back to the one after the start, leaving out both
    // ends. The first gap decides: from (0,0) to (4,0), low static cover at (3,0) followed by a
    // clear (2,0) gives true, while a clear (3,0) gives false at once. Without a gap before the
    // attacker the answer is false. Large obstacles are passed over and do not count as cover
    // themselves.
    for (auto index = std::ssize(line) - 2; index >= 1; --index) {
        const CellState state = GetState(line[index]);
        if (state == CellState::Clear || state == CellState::SmallDynamicObstacle) return hasCover;
        hasCover |= state == CellState::SmallStaticObstacle;
    }
    return false;
}

bool MoveGraph::CheckVisibility(Point fromPoint, Point toPoint, ZoneLayer layer) const {
    // An obstacle in the target cell itself blocks the view, since TraceLine exempts only the
    // first cell.
    return fromPoint == toPoint || !TracePointVisibilityBresenham(fromPoint, toPoint, nullptr, layer);
}

// Both sets are made the same way: a line to each destination in turn marks the cells before its blocker, and the
// destinations that were blocked are taken out at the end, since the line to another one may have passed them.
template <class Cells>
void MoveGraph::TraceLines(Point start, const HashSet<Point>& destinationPoints, ZoneLayer layer,
                           Cells& visible) const {
    std::vector<Point> blocked;
    for (const Point destination : destinationPoints) {
        if (IsOutOfBounds(destination)) continue;
        // No line is walked on this layer, so only the destinations are added and not the cells
        // between.
        if (layer == ZoneLayer::Air) {
            visible.Add(destination);
        } else if (TraceLine(start, destination, &visible, layer)) {
            blocked.push_back(destination);
        }
    }
    for (const Point cell : blocked) visible.Remove(cell);
}

HashSet<Point> MoveGraph::TraceVisibility(Point startingPoint, const HashSet<Point>& destinationPoints,
                                          ZoneLayer layer) const {
    const Point start = Clamp(startingPoint);
    HashSet<Point> visible{start};
    TraceLines(start, destinationPoints, layer, visible);
    return visible;
}

CellMask MoveGraph::TraceVisibleCells(Point startingPoint, const HashSet<Point>& destinationPoints,
                                      ZoneLayer layer) const {
    // CellMask::Add checks no bounds. The clamped start and the skipping of outside destinations
    // keep every line, and so every mark, inside the grid.
    const Point start = Clamp(startingPoint);
    CellMask visible(width_, height_);
    visible.Add(start);
    TraceLines(start, destinationPoints, layer, visible);
    return visible;
}

template <class Cells>
std::optional<Point> MoveGraph::TraceLine(Point point1, Point point2, Cells* visiblePoints, ZoneLayer layer) const {
    const auto* blocking = BlockingStates(layer);
    std::optional<Point> blocker;
    // Inlined, since the rules ask it at every cell of thousands of lines a turn.
    WalkLine(point1, point2, [&](Point cell) __attribute__((always_inline)) {
        // TracePointVisibilityBresenham passes its points on unclamped, so a cell outside the grid
        // takes the state of the nearest border cell.
        const CellState state = Cell(Clamp(cell));
        const auto known = static_cast<std::size_t>(state);
        // The table serves known layers and states, and anything else goes to IsObstacle, which
        // throws on an unknown state. The first cell is exempt, so one can see out of an obstacle.
        if ((blocking && known < CellStates ? (*blocking)[known] : IsObstacle(state, layer)) && cell != point1) {
            blocker = cell;
        } else if (visiblePoints) {
            visiblePoints->Add(cell);
        }
        return !blocker;
    });
    return blocker;
}

std::optional<Point> MoveGraph::TracePointVisibilityBresenham(Point point1, Point point2, HashSet<Point>* visiblePoints,
                                                              ZoneLayer layer) const {
    return TraceLine(point1, point2, visiblePoints, layer);
}

bool MoveGraph::TracePointVisibilityWu(Point point1, Point point2, HashSet<Point>* visiblePoints,
                                       ZoneLayer layer) const {
    constexpr float MinIntensity = 0.12f;

    auto x0 = static_cast<float>(point1.X), y0 = static_cast<float>(point1.Y);
    auto x1 = static_cast<float>(point2.X), y1 = static_cast<float>(point2.Y);
    // Swapping the axes of a steep line lets the loop below advance one column at a time without
    // leaving gaps. `passes` swaps them back.
    const bool isSteep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (isSteep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // The ends may trade places here, so `passes` recognises the exempt cell by point2 and not by
    // its place in the walk.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // After the swap the two x are equal only when both points are the same, and the division
    // would then be by zero.
    const float gradient = x1 == x0 ? 1 : (y1 - y0) / (x1 - x0);

    const auto passes = [&](std::int32_t x, float y, float intensity) {
        // A cell that the line barely touches neither blocks nor is added. At y = 2.1 in full
        // light, row 2 gets 0.9 and counts, while row 3 gets 0.1 and is ignored.
        if (intensity <= MinIntensity) return true;
        const Point cell = isSteep ? Point{TruncateToInt(y), x} : Point{x, TruncateToInt(y)};
        // Unlike the Bresenham trace, this lets an obstacle on point1 block.
        if (IsObstacle(GetState(cell), layer) && cell != point2) return false;
        if (visiblePoints) visiblePoints->Add(cell);
        return true;
    };
    // The line's light in a column is split between the two cells it runs between.
    const auto passesColumn = [&](std::int32_t x, float y, float light) {
        return passes(x, std::trunc(y), (1 - Fraction(y)) * light) && passes(x, std::trunc(y) + 1, Fraction(y) * light);
    };

    // Coordinates are whole numbers, so from 0 upwards firstX is x0 and firstY is y0, and each end
    // column gets a light of 0.5.
    const float firstX = std::trunc(x0 + 0.5f), firstY = y0 + gradient * (firstX - x0);
    const float lastX = std::trunc(x1 + 0.5f), lastY = y1 + gradient * (lastX - x1);
    if (!passesColumn(TruncateToInt(firstX), firstY, 1 - Fraction(x0 + 0.5f))) return false;
    if (!passesColumn(TruncateToInt(lastX), lastY, Fraction(x1 + 0.5f))) return false;

    float y = firstY + gradient;
    // Covers the columns strictly between the ends, which were tested first. From (0,0) to (4,1)
    // the gradient is 0.25, so columns 1 to 3 have y = 0.25, 0.5 and 0.75, and rows 0 and 1 are
    // both tested in each. When the line turns out blocked, the cells added so far stay in
    // visiblePoints.
    for (auto x = TruncateToInt(firstX + 1); x < TruncateToInt(lastX); ++x, y += gradient) {
        if (!passesColumn(x, y, 1)) return false;
    }
    return true;
}

}  // namespace scorvex
