// The spline through a path's cells: its control points, the curve's ends and the path's length.

#include "client/battle/scene/path_segment.h"

#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>

#include "base/failures.h"

namespace scorvex {
namespace {

using engine::Vec3;

// Compares by distance, as the spline's arithmetic leaves small rounding errors.
MATCHER_P(Near, expected, "") { return (arg - expected).Length() < 1e-5f; }

// An open path is extended by mirroring: twice {1, 0, 0} less {0, 0, 0} gives {2, 0, 0}. A path
// whose last point equals its first takes its neighbours from round the loop, here c before and b
// after. A single point has no neighbour, so it throws.
TEST(PathSegmentTest, ControlPointsExtendAnOpenPathAndWrapAClosedOne) {
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 0, 2};
    EXPECT_THAT(PathSegment::PathControlPointGenerator({a, b}),
                testing::ElementsAre(Near(Vec3{-1, 0, 0}), Near(a), Near(b), Near(Vec3{2, 0, 0})));
    EXPECT_THAT(PathSegment::PathControlPointGenerator({a, b, c, a}),
                testing::ElementsAre(Near(c), Near(a), Near(b), Near(c), Near(a), Near(b)));
    EXPECT_THROW(PathSegment::PathControlPointGenerator({a}), std::invalid_argument);
}

TEST(PathSegmentTest, TheCurveRunsFromThePathsFirstPointThroughItsCellsToItsLast) {
    // Four points make three spans with an equal share of the parameter each, whatever their
    // lengths, so the inner cells lie at one third and two thirds.
    const std::vector<Vec3> path{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 0, 3}};
    const auto pts = PathSegment::PathControlPointGenerator(path);
    EXPECT_THAT(PathSegment::Interp(pts, 0), Near(path.front()));
    EXPECT_THAT(PathSegment::Interp(pts, 1), Near(path.back()));
    EXPECT_THAT(PathSegment::Interp(pts, 1.0f / 3), Near(path[1]));
    EXPECT_THAT(PathSegment::Interp(pts, 2.0f / 3), Near(path[2]));
}

// The second argument counts points, and 0 means the whole path: two points give 5, one gives 0,
// and four of three throw.
TEST(PathSegmentTest, LengthCountsTheStepsAskedForAndIndicesClamp) {
    const std::vector<Vec3> path{{0, 0, 0}, {3, 0, 4}, {3, 0, 5}};
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength(path, 0), 6);
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength(path, 2), 5);
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength(path, 1), 0);
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength({}, 0), 0);
    // The first point's height is dropped, so the step goes from {0, 0, 0} to {0, 2, 1}.
    EXPECT_FLOAT_EQ(PathSegment::CalcPathLength({{0, 2, 0}, {0, 2, 1}}, 0), std::sqrt(5.0f));  // from the ground
    EXPECT_THROW(PathSegment::CalcPathLength(path, 4), IndexOutOfRangeException);
    for (const auto& [i, clamped] : {std::pair{-2, 0}, {3, 3}, {5, 4}, {9, 4}})
        EXPECT_EQ(PathSegment::ClampIndx(i, 5), clamped) << i;
}

}  // namespace
}  // namespace scorvex
