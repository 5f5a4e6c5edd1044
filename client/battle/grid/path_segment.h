#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace scorvex {

/// A smooth curve through a walk's cell centres, and the length of a walk on the ground.
namespace PathSegment {

/// The points with one control point added before the first and after the last, carried on in their directions; a
/// closed path (its first and last points equal) takes the neighbours across the seam instead.
std::vector<engine::Vec3> PathControlPointGenerator(const std::vector<engine::Vec3>& points);
/// The point at `t` (0 to 1, clamped) of the Catmull-Rom spline through the control points.
engine::Vec3 Interp(const std::vector<engine::Vec3>& controlPoints, float t);
/// The length on the ground (y left out) of the polyline up to the point `toPoint`, or of all of it below 1.
float CalcPathLength(const std::vector<engine::Vec3>& points, int toPoint);

}  // namespace PathSegment

}  // namespace scorvex
