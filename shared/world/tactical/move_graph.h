#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"
#include "base/hash_set.h"
#include "base/shared.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/model/point.h"

namespace scorvex {

/// The rows of a battle grid: the state of cell (x, y) is `cells[y][x]`.
using CellGrid = std::vector<std::vector<CellState>>;

/// Cells from a start to a destination, both included.
using Route = std::vector<Point>;

/// A set of a cell's neighbours. Y grows downwards, so the top neighbour is at Y - 1.
enum class Directions : std::uint8_t {
    None = 0,
    Top = 1,
    Bottom = 2,
    Right = 4,
    Left = 8,
    TopRight = 16,
    TopLeft = 32,
    BottomRight = 64,
    BottomLeft = 128,
};
SCORVEX_FLAGS(Directions, None, Top, Bottom, Right, Left, TopRight, TopLeft, BottomRight, BottomLeft)

/// Which edges a search follows.
enum class MoveMode : std::uint8_t { Grid = 1, Move, Attack };
SCORVEX_ENUM(MoveMode, Grid, Move, Attack)

/// Cells of a grid, marked or not: an answer that callers only ask whether a cell is among.
class CellMask {
public:
    CellMask(std::int32_t width, std::int32_t height)
        : width_(width), height_(height), marks_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    bool Contains(Point cell) const {
        return cell.X >= 0 && cell.X < width_ && cell.Y >= 0 && cell.Y < height_ && marks_[IndexOf(cell)] != 0;
    }
    void Add(Point cell) { marks_[IndexOf(cell)] = 1; }
    void Remove(Point cell) { marks_[IndexOf(cell)] = 0; }

private:
    std::size_t IndexOf(Point cell) const {
        return static_cast<std::size_t>(cell.Y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(cell.X);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> marks_;
};

/// The battle grid as a graph, which answers every geometric question of the rules: lines, sight, cover and routes.
/// Client and server must agree on each answer, down to the order of a set and the choice among equal routes.
class MoveGraph {
public:
    struct Node {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        Directions MoveEdges{};    // never past the corner of a cell that cannot be entered
        Directions GridEdges{};    // every neighbour inside the grid
        Directions AttackEdges{};  // also across small obstacles

        operator Point() const { return {X, Y}; }
        Directions GetEdges(MoveMode mode) const;

        /// Throws when `direction` is not exactly one direction, or leads off the grid.
        const Node& GetNeighbor(const MoveGraph& graph, Directions direction) const;
        // Each throws when the node has no link that way.
        const Node& GetTop(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::Top); }
        const Node& GetBottom(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::Bottom); }
        const Node& GetRight(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::Right); }
        const Node& GetLeft(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::Left); }
        const Node& GetTopRight(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::TopRight); }
        const Node& GetTopLeft(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::TopLeft); }
        const Node& GetBottomRight(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::BottomRight); }
        const Node& GetBottomLeft(const MoveGraph& graph) const { return GetNeighbor(graph, Directions::BottomLeft); }
        std::string ToString() const;
    };

    /// Shares `cells` with its owner. Throws when the grid is empty or its rows differ in length.
    explicit MoveGraph(Shared<CellGrid> cells);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    /// Throws outside the grid.
    const Node& operator[](Point position) const;

    /// Makes the edges follow the cells' states again.
    void Rebuild();

    // Cells. The first two clamp the position; the tests are false outside the grid.

    CellState GetState(Point position) const { return Cell(Clamp(position)); }
    /// Leaves the edges as they are until the next `Rebuild`.
    void SetState(Point position, CellState state);
    Point Clamp(Point point) const { return {std::clamp(point.X, 0, width_ - 1), std::clamp(point.Y, 0, height_ - 1)}; }

    bool IsInBounds(Point point) const { return point.X >= 0 && point.X < width_ && point.Y >= 0 && point.Y < height_; }
    bool IsOutOfBounds(Point point) const { return !IsInBounds(point); }
    bool IsClear(Point point) const { return Is(point, CellState::Clear); }
    bool IsLargeStaticObstacle(Point point) const { return Is(point, CellState::LargeStaticObstacle); }
    bool IsSmallStaticObstacle(Point point) const { return Is(point, CellState::SmallStaticObstacle); }
    bool IsLargeObstacle(Point point) const;
    bool IsSmallObstacle(Point point) const;
    bool IsStaticObstacle(Point point) const;
    bool IsDynamicObstacle(Point point) const;

    /// Whether a cell in that state blocks lines on that layer.
    static bool IsObstacle(CellState state, ZoneLayer layer);

    // The cells beside the static obstacles that were there when the graph was made, the border included.

    const HashSet<Point>& GetPointsNearStaticObstacles() const { return nearObstacles_; }
    const HashSet<Point>& GetPointsNearStaticObstaclesAngles() const { return nearObstacleAngles_; }
    /// The cells with a diagonal step but not both of its straight ones. Walking allows no such step, so it is empty.
    const HashSet<Point>& GetPointsNearStaticObstacleEdges() const { return nearObstacleEdges_; }

    // Lines and sight.

    /// The straight line, of at most 1001 cells.
    static std::vector<Point> GetLine(Point point1, Point point2);

    /// Whether the target shelters behind low static cover. Cover that reaches up to the attacker does not count.
    bool HaveObstacleInLine(Point start, Point target) const;

    bool CheckVisibility(Point fromPoint, Point toPoint, ZoneLayer layer) const;

    /// The start, the destinations that it sees, and the cells on the way to any of them.
    HashSet<Point> TraceVisibility(Point startingPoint, const HashSet<Point>& destinationPoints, ZoneLayer layer) const;
    /// The same cells as `TraceVisibility`, for those who only ask whether a cell is among them.
    CellMask TraceVisibleCells(Point startingPoint, const HashSet<Point>& destinationPoints, ZoneLayer layer) const;

    /// The cell that blocks the line, which is never the first. Adds the cells before it to `visiblePoints`, if given.
    std::optional<Point> TracePointVisibilityBresenham(Point point1, Point point2, HashSet<Point>* visiblePoints,
                                                       ZoneLayer layer) const;

    /// Whether the thicker, anti-aliased line is free. Here it is the last cell that never blocks.
    bool TracePointVisibilityWu(Point point1, Point point2, HashSet<Point>* visiblePoints, ZoneLayer layer) const;

    // Searches. Each clamps its start.

    std::optional<Route> GetMovementRoute(Point startingPoint, Point destinationPoint) const;
    std::optional<Route> FindRoute(Point startingPoint, Point destinationPoint, MoveMode mode) const;

    /// The cells within `distance` steps, nearest first. A diagonal step counts as one.
    HashSet<Point> GetMovementRange(Point startingPoint, std::int32_t distance) const;
    HashSet<Point> WaveFindCells(MoveMode mode, Point startingPoint, std::int32_t distance) const;

    /// The nearest cell in that state that a diagonal run and then a straight one reach. Throws when there is none.
    Point WaveFindCell(CellState cellState, MoveMode mode, Point startingPoint) const;

    /// The first clear cell along `spawnVector`, or else the nearest one.
    Point FindSpawnLocation(Point startingPoint, Point spawnVector) const;

private:
    std::int32_t IndexOf(Point point) const { return point.Y * width_ + point.X; }
    CellState& Cell(Point point) const { return (*cells_)[point.Y][point.X]; }
    bool Is(Point point, CellState state) const { return IsInBounds(point) && Cell(point) == state; }
    Node MakeNode(Point point) const;
    /// Whether a step in that mode leads into `cell` from one of its neighbours.
    bool HasEdgeInto(Point cell, MoveMode mode) const;
    template <class Cells>
    void TraceLines(Point start, const HashSet<Point>& destinationPoints, ZoneLayer layer, Cells& visible) const;
    template <class Cells>
    std::optional<Point> TraceLine(Point point1, Point point2, Cells* visiblePoints, ZoneLayer layer) const;
    void CollectPointsNearObstacles();

    Shared<CellGrid> cells_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Node> nodes_;
    /// The cells as they were when the nodes were last made.
    std::vector<CellState> builtFrom_;
    HashSet<Point> nearObstacles_;
    HashSet<Point> nearObstacleEdges_;
    HashSet<Point> nearObstacleAngles_;
};

/// One of the eight steps. A diagonal one also names the two straight steps it is made of.
struct GridStep {
    Directions Direction;
    Point Offset;
    Directions Vertical = Directions::None;
    Directions Horizontal = Directions::None;

    constexpr bool IsDiagonal() const { return Vertical != Directions::None; }
};

/// The straight steps first, in the order of their bits.
inline constexpr GridStep GridSteps[] = {
    {Directions::Top, {0, -1}},
    {Directions::Bottom, {0, 1}},
    {Directions::Right, {1, 0}},
    {Directions::Left, {-1, 0}},
    {Directions::TopRight, {1, -1}, Directions::Top, Directions::Right},
    {Directions::TopLeft, {-1, -1}, Directions::Top, Directions::Left},
    {Directions::BottomRight, {1, 1}, Directions::Bottom, Directions::Right},
    {Directions::BottomLeft, {-1, 1}, Directions::Bottom, Directions::Left},
};

/// Throws when `direction` is not exactly one direction.
const GridStep& StepTowards(Directions direction);

}  // namespace scorvex
