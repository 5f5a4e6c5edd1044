#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/failures.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex {
namespace {

using enum Directions;

constexpr Directions Clockwise[] = {Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft};

/// A cell that the route search has reached.
class SearchNode {
public:
    SearchNode(std::int32_t cell, std::int32_t fromCell, float distanceFromStart, float distanceToTarget)
        : Cell(cell),
          FromCell(fromCell),
          rank_(std::uint64_t{std::bit_cast<std::uint32_t>(distanceToTarget)} << 32 |
                std::bit_cast<std::uint32_t>(distanceFromStart)) {}

    float DistanceFromStart() const { return std::bit_cast<float>(static_cast<std::uint32_t>(rank_)); }

    /// The most promising comes last: the shortest estimate, then the shortest way so far.
    bool operator<(const SearchNode& other) const { return rank_ > other.rank_; }

    std::int32_t Cell;
    std::int32_t FromCell;

private:
    std::uint64_t rank_;  // distances are never negative, so their bits order as they do
};

/// The cells still to be tried. Where the sort leaves equally good ones decides which of several routes is found, so
/// every swap of it is part of the rules: a stable sort or a heap would send fighters another way than the server does.
class OpenList {
public:
    /// Searches follow one another on a thread, so each takes the storage of the one before it.
    OpenList() : nodes_(Storage()) { nodes_.clear(); }
    OpenList(const OpenList&) = delete;
    OpenList& operator=(const OpenList&) = delete;

    bool IsEmpty() const { return nodes_.empty(); }

    void Add(SearchNode node) {
        if (nodes_.size() == room_) room_ *= 2;
        nodes_.push_back(node);
    }

    SearchNode TakeBest() {
        Sort(nodes_.data(), &nodes_.back(), 2 * std::bit_width(room_));
        const SearchNode best = nodes_.back();
        nodes_.pop_back();
        return best;
    }

private:
    static void Order(SearchNode* first, SearchNode* second) {
        if (*second < *first) std::swap(*first, *second);
    }

    /// An introspective sort of `low` to `high`, both included.
    static void Sort(SearchNode* low, SearchNode* high, int depthLimit) {
        while (high > low) {
            if (high - low < 16) return SortFew(low, high);
            if (depthLimit-- == 0) return HeapSort(low, high - low + 1);
            SearchNode* pivot = Partition(low, high);
            Sort(pivot + 1, high, depthLimit);
            high = pivot - 1;
        }
    }

    static void SortFew(SearchNode* low, SearchNode* high) {
        if (high - low == 2) {
            Order(low, high - 1);
            Order(low, high);
            Order(high - 1, high);
            return;
        }
        for (SearchNode* next = low + 1; next <= high; ++next) {
            const SearchNode node = *next;
            SearchNode* place = next;
            for (; place > low && node < place[-1]; --place) *place = place[-1];
            *place = node;
        }
    }

    static SearchNode* Partition(SearchNode* low, SearchNode* high) {
        SearchNode* middle = low + (high - low) / 2;
        Order(low, middle);
        Order(low, high);
        Order(middle, high);

        const SearchNode pivot = *middle;
        std::swap(*middle, high[-1]);
        SearchNode* left = low;
        for (SearchNode* right = high - 1; left < right;) {
            while (*++left < pivot) continue;
            while (pivot < *--right) continue;
            if (left < right) std::swap(*left, *right);
        }
        std::swap(*left, high[-1]);
        return left;
    }

    static void HeapSort(SearchNode* heap, std::ptrdiff_t size) {
        for (auto parent = size / 2; parent >= 1; --parent) SiftDown(heap, parent, size);
        for (; size >= 2; --size) {
            std::swap(heap[0], heap[size - 1]);
            SiftDown(heap, 1, size - 1);
        }
    }

    /// Positions in the heap count from 1.
    static void SiftDown(SearchNode* heap, std::ptrdiff_t position, std::ptrdiff_t size) {
        const SearchNode node = heap[position - 1];
        while (position <= size / 2) {
            auto child = 2 * position;
            if (child < size && heap[child - 1] < heap[child]) ++child;
            if (!(node < heap[child - 1])) break;
            heap[position - 1] = heap[child - 1];
            position = child;
        }
        heap[position - 1] = node;
    }

    static std::vector<SearchNode>& Storage() {
        thread_local std::vector<SearchNode> nodes;
        return nodes;
    }

    std::vector<SearchNode>& nodes_;
    std::size_t room_ = 4;  // doubles and never shrinks; the sort's depth limit comes from it
};

/// The head of one ray of a wave.
struct WaveNode {
    Point Cell;
    Directions Direction;
};

}  // namespace

bool MoveGraph::HasEdgeInto(Point cell, MoveMode mode) const {
    return std::ranges::any_of(GridSteps, [&](const GridStep& step) {
        const Point from = cell - step.Offset;
        return IsInBounds(from) && HasFlag(nodes_[IndexOf(from)].GetEdges(mode), step.Direction);
    });
}

std::optional<Route> MoveGraph::GetMovementRoute(Point startingPoint, Point destinationPoint) const {
    return FindRoute(startingPoint, destinationPoint, MoveMode::Move);
}

std::optional<Route> MoveGraph::FindRoute(Point startingPoint, Point destinationPoint, MoveMode mode) const {
    const Point start = Clamp(startingPoint);
    if (start == destinationPoint) return Route{start};
    // The search would try every cell that it can reach before it gave up on one that no edge leads into.
    if (!HasEdgeInto(destinationPoint, mode)) return std::nullopt;

    struct Visit {
        float BestDistance = std::numeric_limits<float>::infinity();
        std::optional<std::int32_t> ClosedFrom;
    };
    thread_local std::vector<Visit> visits;
    visits.assign(nodes_.size(), Visit{});
    const float diagonal = std::sqrt(2.0f);
    const auto first = IndexOf(start);

    OpenList open;
    open.Add({first, first, 0, Point::Distance(start, destinationPoint)});
    while (!open.IsEmpty()) {
        const SearchNode current = open.TakeBest();
        // An entry that was since improved on stays in the list, and takes its cell over when its turn comes. That is
        // why a route is not always the shortest.
        visits[current.Cell].ClosedFrom = current.FromCell;

        const Point here = nodes_[current.Cell];
        if (here == destinationPoint) {
            Route route{here};
            for (auto cell = current.Cell; cell != first;) {
                cell = *visits[cell].ClosedFrom;
                route.push_back(nodes_[cell]);
            }
            std::ranges::reverse(route);
            return route;
        }

        const Directions edges = nodes_[current.Cell].GetEdges(mode);
        for (const auto& step : GridSteps) {
            if (!HasFlag(edges, step.Direction)) continue;

            const Point next = here + step.Offset;
            Visit& visit = visits[IndexOf(next)];
            const float distance = current.DistanceFromStart() + (step.IsDiagonal() ? diagonal : 1.0f);
            if (visit.ClosedFrom || visit.BestDistance <= distance) continue;

            visit.BestDistance = distance;
            open.Add({IndexOf(next), current.Cell, distance, distance + Point::Distance(next, destinationPoint)});
        }
    }
    return std::nullopt;
}

HashSet<Point> MoveGraph::GetMovementRange(Point startingPoint, std::int32_t distance) const {
    if (distance < 0) throw ArgumentOutOfRangeException("distance");
    return WaveFindCells(MoveMode::Move, startingPoint, distance);
}

HashSet<Point> MoveGraph::WaveFindCells(MoveMode mode, Point startingPoint, std::int32_t distance) const {
    std::vector<Point> reached{Clamp(startingPoint)};
    std::vector<bool> isReached(nodes_.size());
    isReached[IndexOf(reached.front())] = true;

    for (std::size_t next = 0; distance > 0 && next < reached.size(); --distance) {
        for (const auto ringEnd = reached.size(); next < ringEnd; ++next) {
            const Point here = reached[next];
            const Directions edges = nodes_[IndexOf(here)].GetEdges(mode);
            for (const Directions direction : Clockwise) {
                const Point neighbour = here + StepTowards(direction).Offset;
                if (!HasFlag(edges, direction) || isReached[IndexOf(neighbour)]) continue;
                isReached[IndexOf(neighbour)] = true;
                reached.push_back(neighbour);
            }
        }
    }

    HashSet<Point> cells;
    cells.reserve(reached.size());
    cells.UnionWith(reached);
    return cells;
}

Point MoveGraph::WaveFindCell(CellState cellState, MoveMode mode, Point startingPoint) const {
    const Point start = Clamp(startingPoint);
    if (Cell(start) == cellState) return start;

    std::vector<WaveNode> front;
    const auto advance = [&](Point from, Directions direction) {
        if (HasAnyFlag(nodes_[IndexOf(from)].GetEdges(mode), direction)) {
            front.push_back({from + StepTowards(direction).Offset, direction});
        }
    };
    for (const Directions direction : Clockwise) advance(start, direction);

    // A straight ray goes on straight and a diagonal one fans out, so no cell is met twice.
    const double lastIteration = std::ceil(std::sqrt(static_cast<double>(width_) * width_ + 2.0 * height_));
    int iteration = 0;
    for (; iteration <= lastIteration; ++iteration) {
        const auto ring = std::exchange(front, {});
        for (const auto& [cell, direction] : ring) {
            if (Cell(cell) == cellState) return cell;
            advance(cell, direction);
            advance(cell, StepTowards(direction).Vertical);
            advance(cell, StepTowards(direction).Horizontal);
        }
        if (front.empty()) break;
    }
    throw InvalidOperationException(fmt::format("Unable to find cell with state '{}' near point ({}) in {} iterations.",
                                                EnumName(cellState), start.ToString(), iteration));
}

Point MoveGraph::FindSpawnLocation(Point startingPoint, Point spawnVector) const {
    const Point start = Clamp(startingPoint);
    if (spawnVector != Point::Zero) {
        for (Point cell = start; IsInBounds(cell); cell += spawnVector) {
            if (IsClear(cell)) return cell;
        }
    }
    return WaveFindCell(CellState::Clear, MoveMode::Grid, start);
}

}  // namespace scorvex
