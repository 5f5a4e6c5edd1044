/*
 * Rounds a walk's points into a curve and measures the walk on the ground. Interp needs the list
 * that PathControlPointGenerator has padded, because the outer two points only shape the curve;
 * CalcPathLength takes the unpadded points, or the added ends would count as length.
 */
#include "client/battle/grid/path_segment.h"

#include <algorithm>
#include <cmath>

namespace scorvex::PathSegment {

using engine::Vec3;

std::vector<Vec3> PathControlPointGenerator(const std::vector<Vec3>& points) {
    if (points.empty()) return {};
    // Three copies keep Interp in its short-list branch, where index 3 / 2 = 1 yields the point
    // itself.
    if (points.size() == 1) return {points[0], points[0], points[0]};
    std::vector<Vec3> control;
    control.reserve(points.size() + 2);
    const Vec3 first = points.front(), last = points.back();
    // A closed A B C A becomes C A B C A B, so the curve crosses the seam smoothly; an open 0, 1
    // becomes -1, 0, 1, 2.
    const bool closed = first == last && points.size() > 2;
    control.push_back(closed ? points[points.size() - 2] : first + (first - points[1]));
    control.insert(control.end(), points.begin(), points.end());
    control.push_back(closed ? points[1] : last + (last - points[points.size() - 2]));
    return control;
}

Vec3 Interp(const std::vector<Vec3>& controlPoints, float t) {
    if (controlPoints.empty()) return {};
    if (controlPoints.size() < 4) return controlPoints[controlPoints.size() / 2];
    const int sections = static_cast<int>(controlPoints.size()) - 3;
    t = std::clamp(t, 0.f, 1.f);
    // At t = 1 with 6 control points, floor(3) would name a section past the last; the cap keeps
    // section 2 with u = 1, its end point.
    const int current = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(current);
    const auto at = [&](int i) { return controlPoints[static_cast<std::size_t>(current + i)]; };
    const Vec3 a = at(0), b = at(1), c = at(2), d = at(3);
    return ((a * -1 + b * 3 - c * 3 + d) * (u * u * u) + (a * 2 - b * 5 + c * 4 - d) * (u * u) + (a * -1 + c) * u +
            b * 2) *
           0.5f;
}

float CalcPathLength(const std::vector<Vec3>& points, int toPoint) {
    if (points.size() < 2) return 0;
    const std::size_t end =
        toPoint < 1 ? points.size() - 1 : std::min(static_cast<std::size_t>(toPoint), points.size() - 1);
    float length = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const Vec3 step = points[i + 1] - points[i];
        length += std::sqrt(step.X * step.X + step.Z * step.Z);
    }
    return length;
}

}  // namespace scorvex::PathSegment
