/*
 * Checks the graph of the battle grid: edges per cell, lines and visibility, cover, routes and
 * spreading waves, largely on small maps drawn as text. Cell states and the edges derived from
 * them are kept apart: `SetState` changes a state, and the edges follow at `Rebuild`. Many
 * expected lists depend on order, since which of several equal routes or cells comes first is part
 * of the behaviour.
 */
#include "shared/world/tactical/move_graph.h"

#include <gtest/gtest.h>

#include "tests/support/world/random_grid.h"

namespace scorvex {
namespace {

using enum Directions;
using Points = std::vector<Point>;

/// '#' and '+' are a large and a small static obstacle, 'O' and 'o' dynamic ones, ' ' is unused.
MoveGraph Drawn(const std::vector<std::string>& rows) {
    // The row index is y and the column index x. `at` throws on a mark that is not listed, so a
    // mistyped map fails instead of reading as clear.
    const std::map<char, CellState> legend = {{'.', CellState::Clear},
                                              {' ', CellState::Unused},
                                              {'#', CellState::LargeStaticObstacle},
                                              {'+', CellState::SmallStaticObstacle},
                                              {'O', CellState::LargeDynamicObstacle},
                                              {'o', CellState::SmallDynamicObstacle}};
    CellGrid cells;
    for (const auto& row : rows) {
        cells.emplace_back();
        for (const char mark : row) cells.back().push_back(legend.at(mark));
    }
    return MoveGraph(std::move(cells));
}

TEST(MoveGraph, EdgesFollowTheCellsOnRebuild) {
    auto graph = Drawn({".#.", "...", "..."});
    // This reference stays in use across `Rebuild`, which updates the cells in place.
    const auto& corner = graph[{0, 0}];
    EXPECT_EQ(corner.GridEdges, Right | Bottom | BottomRight);
    // The obstacle on the right blocks that step and also the diagonal past its corner; an attack
    // may still take the diagonal.
    EXPECT_EQ(corner.MoveEdges, Bottom);
    EXPECT_EQ(corner.AttackEdges, Bottom | BottomRight);

    // Row -5 is pulled to the nearest one inside the grid, so this changes (1, 0). A small
    // obstacle lets attacks through but not movement, as the edges show after the rebuild.
    graph.SetState({1, -5}, CellState::SmallStaticObstacle);
    EXPECT_EQ(corner.AttackEdges, Bottom | BottomRight);
    graph.Rebuild();
    EXPECT_EQ(corner.AttackEdges, Right | Bottom | BottomRight);
    EXPECT_EQ(corner.MoveEdges, Bottom);
}

TEST(MoveGraph, RefusesBadGridsAndCellsOutsideThem) {
    EXPECT_THROW(Drawn({}), ArgumentException);
    EXPECT_THROW(Drawn({"..", "."}), ArgumentException);

    const auto graph = Drawn({"..", ".."});
    // The inner parentheses keep the macro from splitting its argument at the commas within
    // braces.
    EXPECT_THROW((graph[{2, 0}]), IndexOutOfRangeException);
    EXPECT_THROW((graph[{0, 0}].GetNeighbor(graph, Top)), InvalidOperationException);
    EXPECT_THROW((graph[{0, 0}].GetNeighbor(graph, Right | Bottom)), ArgumentOutOfRangeException);
    EXPECT_EQ(Point(graph[{0, 0}].GetBottomRight(graph)), Point(1, 1));
    EXPECT_EQ(Point(graph[{1, 1}].GetTopLeft(graph).GetRight(graph)), Point(1, 0));
    EXPECT_THROW((graph[{0, 0}].GetLeft(graph)), InvalidOperationException);
    EXPECT_THROW(graph.GetMovementRange({}, -1), ArgumentOutOfRangeException);
}

TEST(MoveGraph, KnowsTheCellsBesideObstacles) {
    const auto graph = Drawn({"#...", "....", "....", "...."});
    // Cells along the border count too: the 11 free border cells and (1, 1) make 12. Of these, (1,
    // 1) is the one that touches the obstacle by a corner alone.
    EXPECT_EQ(graph.GetPointsNearStaticObstacles().size(), 12u);
    EXPECT_EQ(graph.GetPointsNearStaticObstaclesAngles().ToVector(), (Points{{1, 1}}));
}

TEST(MoveGraph, CoverIsTheSameWhoeverStandsOnTheGridWhenTheGraphIsMade) {
    const auto empty = Drawn({"#....", ".....", ".....", ".....", "....."});
    CellGrid cells(5, std::vector(5, CellState::Clear));
    cells[0][0] = CellState::LargeStaticObstacle;
    cells[1][1] = CellState::LargeDynamicObstacle;
    cells[3][3] = CellState::SmallDynamicObstacle;
    const MoveGraph crowded(cells);
    // Dynamic obstacles leave cover as it is, even when one stands on (1, 1) itself, but they do
    // cut movement edges.
    EXPECT_EQ(crowded.GetPointsNearStaticObstacles().ToVector(), empty.GetPointsNearStaticObstacles().ToVector());
    EXPECT_EQ(crowded.GetPointsNearStaticObstaclesAngles().ToVector(), (Points{{1, 1}}));
    EXPECT_FALSE(HasFlag(crowded[{2, 1}].MoveEdges, Left));
}

TEST(MoveGraph, DrawsLines) {
    // At x = 1 the exact height is 1/3 and rounds to 0; at x = 2 it is 2/3 and rounds to 1. In the
    // next case it is exactly 1/2 and goes to 1.
    EXPECT_EQ(MoveGraph::GetLine({0, 0}, {3, 1}), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(MoveGraph::GetLine({0, 0}, {2, 1}), (Points{{0, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(MoveGraph::GetLine({0, 0}, {1000, 0}).size(), 1001u);
    // A line may take 1000 steps, which is 1001 cells. For the extreme pair the difference does
    // not fit in 32 bits, and the length check must still refuse it.
    EXPECT_THROW(MoveGraph::GetLine({0, 0}, {1001, 0}), InvalidOperationException);
    EXPECT_THROW(MoveGraph::GetLine({INT32_MIN, 0}, {INT32_MAX, 0}), InvalidOperationException);
}

TEST(MoveGraph, EachLayerHasItsOwnObstacles) {
    // Each result has one mark per `ZoneLayer` value in enum order, x for blocked. The first row
    // shows that an obstacle on the starting cell and an unused cell do not block; the fourth,
    // that one on the destination can.
    const std::pair<const char*, const char*> blockedOnMovementAttackImpactAirCover[] = {
        {"# .", "....."}, {".#.", "xxx.x"}, {".+.", "x...x"}, {"..O", "xx..x"}, {".o.", "x...."}};
    for (const auto& [row, expected] : blockedOnMovementAttackImpactAirCover) {
        std::string blocked;
        for (const auto layer : EnumValues<ZoneLayer>())
            blocked += Drawn({row}).CheckVisibility({0, 0}, {2, 0}, layer) ? '.' : 'x';
        EXPECT_EQ(blocked, expected) << row;
    }
}

TEST(MoveGraph, TraceKeepsTheCellsOnTheWay) {
    const auto graph = Drawn({"...#."});
    const HashSet<Point> destinations{{4, 0}, {9, 0}};
    // The cells before the obstacle are kept although the destination is not reached. In the air
    // layer the start and the destination come back without the cells between, and (9, 0), outside
    // the grid, is dropped.
    EXPECT_EQ(graph.TraceVisibility({0, 0}, destinations, ZoneLayer::Attack).ToVector(),
              (Points{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(graph.TraceVisibility({0, 0}, destinations, ZoneLayer::Air).ToVector(), (Points{{0, 0}, {4, 0}}));

    const auto grazed = Drawn({".#.", "..."});
    // The plain line runs through (1, 1) and misses the obstacle at (1, 0). The Wu trace also
    // looks at the other cell beside the line, so it is blocked.
    EXPECT_TRUE(grazed.CheckVisibility({0, 0}, {2, 1}, ZoneLayer::Attack));
    EXPECT_FALSE(grazed.TracePointVisibilityWu({0, 0}, {2, 1}, nullptr, ZoneLayer::Attack));
    EXPECT_TRUE(grazed.TracePointVisibilityWu({0, 1}, {2, 1}, nullptr, ZoneLayer::Attack));
}

TEST(MoveGraph, CoverMustTouchTheTargetAndNotTheAttacker) {
    // The attacker stands at the left end, the target at the right. A lone large obstacle gives no
    // cover; in the second row the small one counts through the large one between it and the
    // target.
    const std::pair<std::string, bool> cases[] = {
        {"..+.", true}, {".o+#.", true}, {".+.", false}, {".+..", false}, {"..#.", false}};
    for (const auto& [row, hasCover] : cases) {
        EXPECT_EQ(Drawn({row}).HaveObstacleInLine({0, 0}, {static_cast<int>(row.size()) - 1, 0}), hasCover) << row;
    }
}

TEST(MoveGraph, RoutesGoAroundCorners) {
    std::vector<std::string> rows(8, "........");
    // A start outside the grid is moved to the nearest cell inside, while a destination outside
    // gives no route.
    EXPECT_EQ(Drawn(rows).GetMovementRoute({-3, 0}, {3, 1}), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
    EXPECT_EQ(Drawn(rows).GetMovementRoute({0, 0}, {8, 0}), std::nullopt);

    // The wall leaves a gap from y = 6 down. The route goes to (2, 6) before turning, since a
    // diagonal past the wall's end is not an allowed step.
    for (int y = 0; y <= 5; ++y) rows[y][3] = '#';
    EXPECT_EQ(Drawn(rows).GetMovementRoute({1, 2}, {5, 2}),
              (Points{{1, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 6}, {4, 6}, {4, 5}, {4, 4}, {4, 3}, {5, 2}}));
}

TEST(MoveGraph, RoutesEndWhereTheEdgesLeadUntilTheNextRebuild) {
    auto graph = Drawn({"...", ".o.", "..."});
    EXPECT_EQ(graph.GetMovementRoute({0, 0}, {1, 1}), std::nullopt);
    graph.SetState({1, 1}, CellState::Clear);
    EXPECT_EQ(graph.GetMovementRoute({0, 0}, {1, 1}), std::nullopt);
    graph.Rebuild();
    EXPECT_EQ(graph.GetMovementRoute({0, 0}, {1, 1}), (Points{{0, 0}, {1, 1}}));

    graph.SetState({2, 2}, CellState::SmallDynamicObstacle);
    // The route still ends on the newly occupied cell, because the edges from the last rebuild
    // lead there.
    EXPECT_EQ(graph.GetMovementRoute({0, 0}, {2, 2}), (Points{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(graph.GetMovementRoute({0, 0}, {3, 2}), std::nullopt);
}

// The digest comes from a separate, unoptimised implementation. A change here breaks the replay of battles.
TEST(MoveGraph, ChoiceAmongEqualRoutesNeverChanges) {
    // The standard fixes this generator's sequence, so the default seed gives the same numbers
    // everywhere. Grid, start and destination are drawn in separate statements, which keeps the
    // order of the draws fixed.
    std::minstd_rand random;
    std::uint32_t digest = 0;
    for (int search = 0; search < 600; ++search) {
        const MoveGraph graph(test::RandomGrid(20, random));
        const Point start = test::RandomCell(20, random);
        const Point destination = test::RandomCell(20, random);
        for (const Point cell : graph.GetMovementRoute(start, destination).value_or(Route{})) {
            // `Y * 20 + X` numbers the cells of a grid 20 wide, and unsigned overflow wraps by
            // definition. A search without a route adds nothing.
            digest = digest * 31 + cell.Y * 20 + cell.X;
        }
    }
    EXPECT_EQ(digest, 2278792251u);
}

TEST(MoveGraph, WavesSpreadClockwise) {
    const auto graph = Drawn({"..O.", ".O..", "...."});
    EXPECT_EQ(graph.GetMovementRange({1, 1}, 0).ToVector(), (Points{{1, 1}}));
    // Each wave begins at the top and goes clockwise. (2, 0) is occupied, and (3, 0) is missing
    // because the diagonal past (2, 0) is barred, which puts it three steps away.
    EXPECT_EQ(graph.GetMovementRange({1, 1}, 2).ToVector(),
              (Points{{1, 1}, {1, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {3, 1}, {3, 2}}));

    // The second value acts as an offset: {0, 1} leads to (1, 2). {1, -1} points at the occupied
    // (2, 0), and (1, 0) is taken instead. Walls do not stop the search for a clear cell, but it
    // throws when there is none.
    EXPECT_EQ(graph.FindSpawnLocation({1, 1}, {0, 1}), (Point{1, 2}));
    EXPECT_EQ(graph.FindSpawnLocation({1, 1}, {1, -1}), (Point{1, 0}));
    EXPECT_EQ(Drawn({"###", "###", "#.#"}).FindSpawnLocation({0, 0}, {}), (Point{1, 2}));
    EXPECT_THROW(Drawn({"##"}).FindSpawnLocation({0, 0}, {1, 0}), InvalidOperationException);
}

}  // namespace
}  // namespace scorvex
