#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace scorvex {

/// A uniform Catmull-Rom spline through the cells of a path: the route drawn on the grid and the walk of whatever
/// moves along it follow it.
class PathSegment {
public:
    /// The path with a point added before its start and after its end, so that the curve passes through every point
    /// of it; a closed path wraps round. The path has at least two points.
    static std::vector<engine::Vec3> PathControlPointGenerator(const std::vector<engine::Vec3>& path);
    /// The point of the curve through `pts` at `t`, from 0 (the first point of the path) to 1 (its last).
    static engine::Vec3 Interp(const std::vector<engine::Vec3>& pts, float t);
    /// The length along the first `toPoint` points, or all of them below 1, each step measured from the earlier
    /// point on the ground; fails with `std::out_of_range` past the path's end.
    static float CalcPathLength(const std::vector<engine::Vec3>& path, int toPoint);
    static int ClampIndx(int i, int L) { return i < 0 ? 0 : i < L ? i : L - 1; }
};

}  // namespace scorvex
