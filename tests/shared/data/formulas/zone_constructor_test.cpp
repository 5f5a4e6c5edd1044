/*
 * Checks which cells a shape covers, the order it yields them in, how a direction turns it and
 * which arguments it refuses. Offsets draws a generator around (10, 10) and returns cells relative
 * to that centre, so expected lists read as plain offsets. The Contains test works without it: it
 * asks about single cells around several centres and compares the answers with the drawn zone.
 * Shape arguments are refused when the generator is made, a bad direction or centre when it is
 * drawn.
 */
#include "shared/data/formulas/zone_constructor.h"

#include <limits>
#include <numbers>

#include <gmock/gmock.h>

#include "base/failures.h"

namespace scorvex {
namespace {

using Cells = std::vector<Point>;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr const ZoneConstructor& Shape = ZoneConstructor::Default;

/// The cells in their order, relative to the centre (10, 10).
Cells Offsets(const ZoneGenerator& generator, float direction = 0) {
    // The centre matters to Global, whose cells are fixed on the map; its expected offsets change
    // if this point does.
    const Point center{10, 10};
    Cells cells;
    for (const Point cell : generator(center, direction)) {
        cells.push_back(cell - center);
    }
    return cells;
}

TEST(ZoneConstructor, ShapesHaveTheirSizes) {
    // The inner radius works differently per shape. A circle drops the whole disc of that radius,
    // so Circle(1, 1) is empty. A square keeps the cells at that distance, so Square(1, 2) is 5 *
    // 5 - 1 = 24. Cross(-2, 2) counts its centre once: 5 + 5 - 1 = 9. An inner radius above the
    // outer one gives no cells, and neither does a default generator.
    const std::pair<ZoneGenerator, std::size_t> cases[] = {{Shape.Circle(0, 0), 0},
                                                           {Shape.Circle(1, 1), 0},
                                                           {Shape.Circle(3, 2), 0},
                                                           {Shape.Circle(0, 1), 9},
                                                           {Shape.Circle(1, 3), 28},
                                                           {Shape.Circle(0, 4), 57},
                                                           {Shape.Circle(0, 5), 97},
                                                           {Shape.Square(0, 0), 1},
                                                           {Shape.Square(1, 2), 24},
                                                           {Shape.Square(-1, 1), 9},
                                                           {Shape.Square(2, 1), 0},
                                                           {Shape.Cross(-2, 2), 9},
                                                           {Shape.Dot(), 1},
                                                           {Shape.Cone(1, 1, 0), 0},
                                                           {ZoneGenerator(), 0},
                                                           {Shape.Cone(1, 4, 3.14159f), 38},
                                                           {Shape.Cone(0, 2, Pi / 2), 7}};
    for (const auto& row : cases) {
        // The row number comes from pointer arithmetic, which needs `row` to be a reference into
        // the array and not a copy.
        EXPECT_EQ(Offsets(row.first).size(), row.second) << "row " << &row - cases;
    }
}

TEST(ZoneConstructor, CellsKeepTheOrderOfDrawing) {
    EXPECT_EQ(Offsets(Shape.Circle(0, 2)),
              (Cells{{0, -2}, {-2, 0},  {0, -1}, {-1, 0},  {0, 0},  {0, 1}, {1, 0}, {0, 2},  {2, 0}, {1, -2}, {-1, -2},
                     {-2, 1}, {-2, -1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, 2}, {-1, 2}, {2, 1}, {2, -1}}));
    // The ring keeps the sequence of the full disc above and leaves out the nine cells of
    // Circle(0, 1): 21 - 9 = 12.
    EXPECT_EQ(
        Offsets(Shape.Circle(1, 2)),
        (Cells{
            {0, -2}, {-2, 0}, {0, 2}, {2, 0}, {1, -2}, {-1, -2}, {-2, 1}, {-2, -1}, {1, 2}, {-1, 2}, {2, 1}, {2, -1}}));
    EXPECT_EQ(Offsets(Shape.Square(1, 1)),
              (Cells{{-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}}));
    // The four straight steps come before the four diagonal ones.
    EXPECT_EQ(Offsets(Shape.Star(1, 1)), (Cells{{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}));

    const Cells global = Offsets(Shape.Global());
    // 25 * 25 cells with y running fastest: the second is (0, 1) on the map and the last is (24,
    // 24).
    ASSERT_EQ(global.size(), 625U);
    EXPECT_EQ(global[1], (Point{-10, -9}));
    EXPECT_EQ(global.back(), (Point{14, 14}));
}

TEST(ZoneConstructor, AZoneHoldsACellExactlyWhenItsDrawingDoes) {
    // The number is how far to each side of the centre cells are asked about. It exceeds the
    // shape's outer radius, so cells just outside are covered too.
    const std::pair<ZoneGenerator, std::int32_t> cases[] = {
        {Shape.Circle(0, 0), 2},    {Shape.Circle(1, 1), 2}, {Shape.Circle(3, 2), 4},       {Shape.Circle(0, 1), 2},
        {Shape.Circle(1, 3), 4},    {Shape.Circle(2, 7), 8}, {Shape.Circle(-2, 5), 6},      {Shape.Circle(5, 12), 13},
        {Shape.Circle(62, 65), 66}, {Shape.Square(1, 2), 3}, {Shape.Cone(0, 4, Pi / 2), 5}, {Shape.Line(1, 3), 4},
        {Shape.Dot(), 1},           {ZoneGenerator(), 1}};
    // Besides the usual centre, one with a negative coordinate and the origin, so that Contains
    // cannot rely on positive positions.
    for (const Point center : {Point{10, 10}, Point{-3, 7}, Point{0, 0}}) {
        for (std::size_t row = 0; row < std::size(cases); ++row) {
            const auto& [generator, reach] = cases[row];
            const auto drawn = generator(center, Pi / 4);
            // The largest discs are drawn for every cell asked about, so only a sample of their cells is.
            const std::int32_t step = reach > 60 ? 13 : 1;
            // With a reach of 66 and a step of 13 each axis takes 11 values, from -66 to 64: 121
            // cells in place of 133 * 133 = 17689.
            for (std::int32_t x = -reach; x <= reach; x += step) {
                for (std::int32_t y = -reach; y <= reach; y += step) {
                    const Point cell = center + Point{x, y};
                    ASSERT_EQ(generator.Contains(center, Pi / 4, cell), drawn.Contains(cell))
                        << "row " << row << " at " << cell.X << ", " << cell.Y;
                }
            }
        }
    }
}

TEST(ZoneConstructor, LinesFollowTheDirection) {
    // Direction 0 points along growing y, and Pi along falling y.
    EXPECT_EQ(Offsets(Shape.Line(0, 3)), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(Offsets(Shape.Line(0, 3), Pi), (Cells{{0, 0}, {0, -1}, {0, -2}, {0, -3}}));
    // On the diagonal (1, 1) and (2, 2) lie 1.41 and 2.83 away, within 1 to 3, while (3, 3) at
    // 4.24 does not; hence two cells, not three.
    EXPECT_EQ(Offsets(Shape.Line(1, 3), Pi / 4), (Cells{{1, 1}, {2, 2}}));
    EXPECT_EQ(Offsets(Shape.PerpendicularLine(2, 0)), (Cells{{2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(Offsets(Shape.PerpendicularLine(1, 1), Pi / 2), (Cells{{0, -1}, {0, 0}, {0, 1}}));
    // The middle line comes first, then its two neighbours; at Pi / 4 these are the middle cells
    // shifted by (-1, 0) and by (0, -1).
    EXPECT_EQ(Offsets(Shape.TripleLine(1, 2)), (Cells{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {-1, 1}, {-1, 2}}));
    EXPECT_EQ(Offsets(Shape.TripleLine(1, 3), Pi / 4), (Cells{{1, 1}, {2, 2}, {0, 1}, {1, 2}, {1, 0}, {2, 1}}));
}

TEST(ZoneConstructor, RefusesWhatCouldNeverBeDrawn) {
    using Limits = std::numeric_limits<float>;
    constexpr auto huge = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(Shape.Circle(0, 100000), ArgumentOutOfRangeException);
    EXPECT_THROW(Shape.Cross(0, huge), ArgumentOutOfRangeException);
    // -huge - 1 is the smallest 32-bit value, reached without overflow.
    EXPECT_THROW(Shape.PerpendicularLine(-huge - 1, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Shape.Cone(0, 1, Limits::infinity()), ArgumentOutOfRangeException);
    // The cone itself is accepted; drawing it fails because of the direction.
    EXPECT_THROW(Offsets(Shape.Cone(0, 1, 1), 2e6f), ArgumentOutOfRangeException);
    EXPECT_THROW(Offsets(Shape.Line(0, 1), Limits::quiet_NaN()), ArgumentOutOfRangeException);
    // The line would run to huge + 5, past the range of a coordinate.
    EXPECT_THROW(Shape.Line(0, 5)({huge, huge}, 0), ArgumentOutOfRangeException);
    EXPECT_EQ(Offsets(Shape.Circle(0, 1), Limits::quiet_NaN()).size(), 9U) << "a disc has no use for the direction";
}

}  // namespace
}  // namespace scorvex
