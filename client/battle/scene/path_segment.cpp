/*
 * Turns a path into a smooth curve. PathControlPointGenerator pads the path with one point at each
 * end, and Interp expects that padded list, while CalcPathLength takes the plain path.
 */
#include "client/battle/scene/path_segment.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/failures.h"

namespace scorvex {

using engine::Vec3;

std::vector<Vec3> PathSegment::PathControlPointGenerator(const std::vector<Vec3>& path) {
    const std::size_t n = path.size();
    if (n < 2) throw std::invalid_argument("a path needs two points");
    std::vector<Vec3> pts(n + 2);
    std::copy(path.begin(), path.end(), pts.begin() + 1);
    // Each end is continued by its own last step: X values 0, 1, 3 become -1, 0, 1, 3, 5.
    pts[0] = pts[1] + (pts[1] - pts[2]);
    pts[n + 1] = pts[n] + (pts[n] - pts[n - 1]);
    const Vec3 gap = pts[1] - pts[n];
    if (gap.LengthSquared() < 1e-10f) {
        // When the ends meet, the neighbours across the seam replace the added points, so the
        // curve runs through it without a kink.
        pts[0] = pts[n - 1];
        pts[n + 1] = pts[2];
    }
    return pts;
}

Vec3 PathSegment::Interp(const std::vector<Vec3>& pts, float t) {
    const int L = static_cast<int>(pts.size());
    const float s = static_cast<float>(L - 3) * t;
    // Five control points make two segments, so t 0.75 gives s 1.5, segment 1 and u 0.5. At t 1
    // the limit keeps segment 1 with u 1, which lands on the path's last point.
    const int i = std::max(std::min(static_cast<int>(std::floor(s)), L - 4), 0);
    const float u = s - static_cast<float>(i);
    const Vec3 a = pts[static_cast<std::size_t>(ClampIndx(i, L))];
    const Vec3 b = pts[static_cast<std::size_t>(ClampIndx(i + 1, L))];
    const Vec3 c = pts[static_cast<std::size_t>(ClampIndx(i + 2, L))];
    const Vec3 d = pts[static_cast<std::size_t>(ClampIndx(i + 3, L))];
    return ((a * -1 + b * 3 - c * 3 + d) * (u * u * u) + (a * 2 - b * 5 + c * 4 - d) * (u * u) + (c - a) * u + b * 2) *
           0.5f;
}

float PathSegment::CalcPathLength(const std::vector<Vec3>& path, int toPoint) {
    if (path.empty()) return 0;
    const int n = toPoint >= 1 ? toPoint : static_cast<int>(path.size());
    if (n > static_cast<int>(path.size())) throw IndexOutOfRangeException();
    float length = 0;
    for (int k = 1; k < n; ++k) {
        Vec3 from = path[static_cast<std::size_t>(k - 1)];
        from.Y = 0;
        length += (path[static_cast<std::size_t>(k)] - from).Length();
    }
    return length;
}

}  // namespace scorvex
