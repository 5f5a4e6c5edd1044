/*
 * Cuts convex polygons one straight line at a time: a walk round the edges keeps each corner whose
 * depth from the line is at least 0 and adds a point where an edge changes side. `SideOf` does so
 * for drawn corners through `CutOf`, `SideOfLine` for bare positions. `Common` chains the latter,
 * cutting one polygon by the lines that `EdgesOf` draws from the other, with `TurnOf` settling
 * which side is inside. A cut left with fewer than three corners comes back empty.
 */
#include "engine/render/polygon_cuts.h"

#include <algorithm>
#include <cmath>

namespace scorvex::engine {

Vertex CutOf(const Vertex& a, const Vertex& b, bool level, float at) {
    const auto before = [](const Vertex& one, const Vertex& other) {
        return one.Position.X < other.Position.X ||
               (one.Position.X == other.Position.X && one.Position.Y < other.Position.Y);
    };
    // The end further left, or the lower of two at the same x, is the start whichever way the
    // caller walks the edge, so rounding comes out the same for both neighbours.
    const Vertex& from = before(b, a) ? b : a;
    const Vertex& to = before(b, a) ? a : b;
    const float df = (level ? from.Position.Y : from.Position.X) - at;
    const float dt = (level ? to.Position.Y : to.Position.X) - at;
    // The ends must differ along the cut axis, which `SideOf` ensures by calling only where the
    // sides differ. Ends at 2 and 10 cut at 4 give -2 / (-2 - 6) = 0.25.
    const float t = df / (df - dt);
    Vertex cut{.Position = from.Position + (to.Position - from.Position) * t,
               .Uv = from.Uv + (to.Uv - from.Uv) * t,
               .Grey = from.Grey + (to.Grey - from.Grey) * t};
    // On the line itself, as the polygons on either side of it are cut there.
    (level ? cut.Position.Y : cut.Position.X) = at;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        cut.Rgba[channel] = static_cast<std::uint8_t>(
            std::lround(static_cast<float>(from.Rgba[channel]) +
                        (static_cast<float>(to.Rgba[channel]) - static_cast<float>(from.Rgba[channel])) * t));
    }
    return cut;
}

CutPolygon SideOf(std::span<const Vertex> polygon, bool level, float at, bool below) {
    CutPolygon kept;
    const auto depth = [&](const Vertex& corner) {
        const float from = (level ? corner.Position.Y : corner.Position.X) - at;
        return below ? -from : from;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        const float da = depth(a);
        const float db = depth(b);
        if (da >= 0) kept.push_back(a);
        // A corner on the line has depth 0 and counts as kept for either value of `below`; an edge
        // leaving it outwards then adds the same place again as a cut.
        if ((da >= 0) == (db >= 0)) continue;
        kept.push_back(CutOf(a, b, level, at));
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

float TurnOf(std::span<const Vec2> polygon) {
    float turn = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) turn += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return turn;
}

Outline SideOfLine(std::span<const Vec2> polygon, const std::array<float, 3>& line, bool inside) {
    Outline kept;
    const auto depth = [&](Vec2 at) {
        const float value = line[0] * at.X + line[1] * at.Y + line[2];
        return inside ? value : -value;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const float da = depth(a);
        const float db = depth(b);
        if (da >= 0) kept.push_back(a);
        if ((da >= 0) == (db >= 0)) continue;
        Vec2 cut = a + (b - a) * (da / (da - db));
        // On an upright or level line itself, which the pixel centres never lie on.
        if (line[1] == 0) cut.X = -line[2] / line[0];
        if (line[0] == 0) cut.Y = -line[2] / line[1];
        kept.push_back(cut);
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

boost::container::small_vector<std::array<float, 3>, 12> EdgesOf(std::span<const Vec2> polygon) {
    boost::container::small_vector<std::array<float, 3>, 12> edges;
    // Flips the lines of a clockwise polygon, so that the inside is positive for either winding.
    const float turn = TurnOf(polygon) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        // Cross(b - a, p - a) >= 0 on the left of the edge, inside a polygon that turns counter-clockwise.
        const float x = -(b.Y - a.Y) * turn;
        const float y = (b.X - a.X) * turn;
        // For the edge from (4, 0) to (4, 4), counter-clockwise, this is {-4, 0, 16}, at least 0
        // where x <= 4. A repeated corner gives zeros, which cut nothing away.
        edges.push_back({x, y, -(x * a.X + y * a.Y)});
    }
    return edges;
}

Outline Common(std::span<const Vec2> polygon, std::span<const Vec2> other) {
    Outline common(polygon.begin(), polygon.end());
    for (const auto& edge : EdgesOf(other)) {
        common = SideOfLine(common, edge, true);
        if (common.empty()) break;
    }
    return common;
}

Outline HullOf(Outline points) {
    std::ranges::sort(points, [](Vec2 a, Vec2 b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    Outline hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const Vec2 point : points) {
            // Pops corners that turn right or lie straight on, duplicates included. Counting from
            // `start` keeps the second pass from eating into the first one's chain.
            while (hull.size() >= start + 2 &&
                   Cross(hull[hull.size() - 1] - hull[hull.size() - 2], point - hull[hull.size() - 2]) <= 0) {
                hull.pop_back();
            }
            hull.push_back(point);
        }
        // The last point of a pass is the first of the next, which runs backwards over the points.
        hull.pop_back();
        std::ranges::reverse(points);
    }
    if (hull.size() < 3) hull.clear();
    return hull;
}

PixelBox PixelsOf(std::span<const Vec2> polygon, Vec2 size) {
    // Starting from the far limits leaves a polygon wholly outside `size` with a box of no width
    // or no height.
    float left = size.X;
    float bottom = size.Y;
    float right = 0;
    float top = 0;
    for (const Vec2 corner : polygon) {
        left = std::min(left, corner.X);
        bottom = std::min(bottom, corner.Y);
        right = std::max(right, corner.X);
        top = std::max(top, corner.Y);
    }
    const auto within = [](float value, float high) { return std::clamp(value, 0.0f, high); };
    // Rounded outwards: x from 2.3 to 5.1 gives 2 to 6.
    return {static_cast<int>(std::floor(within(left, size.X))), static_cast<int>(std::floor(within(bottom, size.Y))),
            static_cast<int>(std::ceil(within(right, size.X))), static_cast<int>(std::ceil(within(top, size.Y)))};
}

}  // namespace scorvex::engine
