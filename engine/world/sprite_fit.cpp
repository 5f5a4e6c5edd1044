/*
 * Clips a textured polygon against the four edges of the rectangle its picture shows in, working
 * in picture coordinates and moving screen positions along with them. Checks come first: a polygon
 * that cannot be cut without changing its look is left as it is, with true returned. The cutting
 * runs in the two caller-owned buffers, whose former contents are lost, and `corners` changes only
 * at the very end.
 */
#include "engine/world/sprite_fit.h"

#include <array>
#include <tuple>

namespace scorvex::engine {

bool TrimToShown(std::vector<Vertex>& corners, const Rect& shows, std::vector<Vertex>& trimmed,
                 std::vector<Vertex>& scratch) {
    if (shows.IsEmpty()) return false;
    const std::size_t count = corners.size();
    if (count < 3 || shows == Rect{{0, 0}, {1, 1}}) return true;
    const Vertex& first = corners.front();
    for (const Vertex& corner : corners) {
        // A colour that changes across it would be mixed anew at each cut; a picture repeated beyond its edge shows
        // its edge there.
        if (corner.Rgba != first.Rgba || corner.Grey != first.Grey) return true;
        if (corner.Uv.X < 0 || corner.Uv.X > 1 || corner.Uv.Y < 0 || corner.Uv.Y > 1) return true;
    }
    const Vec2 e1 = corners[1].Position - first.Position;
    const Vec2 e2 = corners[2].Position - first.Position;
    const Vec2 f1 = corners[1].Uv - first.Uv;
    const Vec2 f2 = corners[2].Uv - first.Uv;
    // The first three corners set the mapping; when their picture coordinates lie on one line this
    // is near zero and could not be divided by below.
    const float determinant = Cross(f1, f2);
    if (std::abs(determinant) < 1e-9f) return true;
    constexpr float Slack = 1e-2f;
    for (std::size_t i = 3; i < count; ++i) {
        const Vec2 offset = corners[i].Uv - first.Uv;
        // Solves offset = a * f1 + b * f2 and takes the same a and b along the screen edges; a
        // triangle has no further corner to test.
        const Vec2 mapped =
            first.Position + e1 * (Cross(offset, f2) / determinant) + e2 * (Cross(f1, offset) / determinant);
        const Vec2 miss = mapped - corners[i].Position;
        if (std::abs(miss.X) > Slack || std::abs(miss.Y) > Slack) return true;
    }

    trimmed.assign(corners.begin(), corners.end());
    // One edge of `shows` at a time: the coordinate (0 across, 1 down), the bound, and whether it is the lower one.
    const std::array<std::tuple<int, float, bool>, 4> edges{
        {{0, shows.Min.X, true}, {0, shows.Max.X, false}, {1, shows.Min.Y, true}, {1, shows.Max.Y, false}}};
    for (const auto& [axis, bound, lower] : edges) {
        const auto depth = [&](const Vertex& vertex) {
            const float value = axis == 0 ? vertex.Uv.X : vertex.Uv.Y;
            return lower ? value - bound : bound - value;
        };
        if (std::ranges::all_of(trimmed, [&](const Vertex& vertex) { return depth(vertex) >= 0; })) continue;
        scratch.clear();
        // Starting from the last corner makes the closing edge get cut too.
        const Vertex* previous = &trimmed.back();
        for (const Vertex& vertex : trimmed) {
            const float from = depth(*previous);
            const float to = depth(vertex);
            if ((from >= 0) != (to >= 0)) {
                // The signs differ, so the divisor is never zero. With a lower bound of 0.25 and
                // an edge from 0 to 1, the depths are -0.25 and 0.75, and t is 0.25.
                const float t = from / (from - to);
                Vertex cut = vertex;
                cut.Position = LerpUnclamped(previous->Position, vertex.Position, t);
                cut.Uv = LerpUnclamped(previous->Uv, vertex.Uv, t);
                (axis == 0 ? cut.Uv.X : cut.Uv.Y) = bound;
                scratch.push_back(cut);
            }
            if (to >= 0) scratch.push_back(vertex);
            previous = &vertex;
        }
        trimmed.swap(scratch);
        // A polygon wholly outside this edge leaves no corners.
        if (trimmed.size() < 3) return false;
    }
    // More corners would cost more than the pixels that they save.
    if (trimmed.size() <= count) corners.swap(trimmed);
    return true;
}

}  // namespace scorvex::engine
