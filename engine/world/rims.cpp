#include "engine/world/rims.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace scorvex::engine {

namespace {

/// How wide the back light's rim is on a part of a figure, in world units, and how much of its colour shows there.
constexpr float BackLightRim = 0.025f;
constexpr float BackLightStrength = 0.65f;

}  // namespace

std::optional<PartRim> BackLightRimOf(Color light, Vec3 direction, const View& view, float opacity) {
    if (light.A <= 0) return std::nullopt;
    // The way it shines, across the camera's screen; one that shines straight at the camera rims nothing.
    const Vec2 across{Dot(direction, view.Right), Dot(direction, view.Up)};
    if (across.Length() < 1e-4f) return std::nullopt;
    return PartRim{across * (-BackLightRim / view.UnitsPerPixel / across.Length()),
                   Premultiplied(light.WithAlpha(light.A * BackLightStrength * opacity))};
}

bool JoinsRim(const WorldFrame& painted) {
    using Kind = WorldFrame::Kind;
    using Shape = WorldFrame::Shape;
    if (painted.Shapes.size() != 1) return false;
    const Shape& shape = painted.Shapes.front();
    if (shape.Type != Kind::Pictured || shape.Masking != Stencil{} || shape.Count != 4) return false;
    const std::span<const Vertex> corners(&painted.Vertices[shape.First], shape.Count);
    Rect uv{corners[0].Uv, corners[0].Uv};
    for (const Vertex& corner : corners) {
        if (corner.Rgba != corners[0].Rgba || corner.Grey != corners[0].Grey) return false;
        if (!(corner.Uv.X >= 0 && corner.Uv.X <= 1 && corner.Uv.Y >= 0 && corner.Uv.Y <= 1)) return false;
        uv.Min = {std::min(uv.Min.X, corner.Uv.X), std::min(uv.Min.Y, corner.Uv.Y)};
        uv.Max = {std::max(uv.Max.X, corner.Uv.X), std::max(uv.Max.Y, corner.Uv.Y)};
    }
    if (uv.IsEmpty()) return false;
    // Each corner on a corner of the rectangle, and each edge along one of its sides.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 at = corners[i].Uv;
        const Vec2 next = corners[(i + 1) % corners.size()].Uv;
        if ((at.X != uv.Min.X && at.X != uv.Max.X) || (at.Y != uv.Min.Y && at.Y != uv.Max.Y)) return false;
        if ((at.X == next.X) == (at.Y == next.Y)) return false;
    }
    // One flat mapping from the picture to the screen serves every corner.
    const Vec2 e1 = corners[1].Position - corners[0].Position;
    const Vec2 e2 = corners[2].Position - corners[0].Position;
    const Vec2 f1 = corners[1].Uv - corners[0].Uv;
    const Vec2 f2 = corners[2].Uv - corners[0].Uv;
    const float determinant = Cross(f1, f2);
    if (std::abs(determinant) < 1e-9f) return false;
    const Vec2 offset = corners[3].Uv - corners[0].Uv;
    const Vec2 mapped =
        corners[0].Position + e1 * (Cross(offset, f2) / determinant) + e2 * (Cross(f1, offset) / determinant);
    constexpr float Slack = 1e-2f;
    const Vec2 miss = mapped - corners[3].Position;
    return std::abs(miss.X) <= Slack && std::abs(miss.Y) <= Slack;
}

bool JoinRim(std::vector<Vertex>& corners, const WorldFrame::Shape& shape) {
    if (corners.size() < 3) return false;
    const Vertex first = corners[0];
    const Vec2 e1 = corners[1].Position - first.Position;
    const Vec2 e2 = corners[2].Position - first.Position;
    const Vec2 f1 = corners[1].Uv - first.Uv;
    const Vec2 f2 = corners[2].Uv - first.Uv;
    const float pixels = Cross(e1, e2);
    const float texels = Cross(f1, f2);
    if (!(std::abs(pixels) > 1e-6f) || !(std::abs(texels) > 1e-12f)) return false;
    // The step across the page that the rim's shift makes on the screen.
    const Vec2 shift = shape.RimShift;
    const Vec2 back = f1 * (Cross(shift, e2) / pixels) + f2 * (Cross(e1, shift) / pixels);
    Rect reads{first.Uv, first.Uv};
    for (const Vertex& corner : corners) {
        reads.Min = {std::min(reads.Min.X, corner.Uv.X), std::min(reads.Min.Y, corner.Uv.Y)};
        reads.Max = {std::max(reads.Max.X, corner.Uv.X), std::max(reads.Max.Y, corner.Uv.Y)};
    }
    // The rectangle of the page that holds the polygon's and its rim's, which is a quad on the screen: two
    // triangles, where the least polygon round both takes four, for a pixel or two more at two of its corners.
    const Rect covers{{std::min(reads.Min.X, reads.Min.X + back.X), std::min(reads.Min.Y, reads.Min.Y + back.Y)},
                      {std::max(reads.Max.X, reads.Max.X + back.X), std::max(reads.Max.Y, reads.Max.Y + back.Y)}};
    const auto at = [&](Vec2 uv) {
        const Vec2 offset = uv - first.Uv;
        Vertex corner = first;
        corner.Position = first.Position + e1 * (Cross(offset, f2) / texels) + e2 * (Cross(f1, offset) / texels);
        corner.Uv = uv;
        corner.Rim = shape.RimColor;
        corner.RimShift = back;
        corner.Reads = reads;
        return corner;
    };
    const std::array<Vertex, 4> around{at(covers.Min), at({covers.Max.X, covers.Min.Y}), at(covers.Max),
                                       at({covers.Min.X, covers.Max.Y})};
    // Its two triangles meet on the diagonal from its first corner, and the renderer shades the blocks of pixels
    // along that for each of them: the diagonal that crosses fewer rows and columns costs less.
    const auto across = [](Vec2 step) { return std::abs(step.X) + std::abs(step.Y); };
    const std::size_t start =
        across(around[3].Position - around[1].Position) < across(around[2].Position - around[0].Position) ? 1 : 0;
    corners.clear();
    for (std::size_t i = 0; i < around.size(); ++i) corners.push_back(around[(start + i) % around.size()]);
    return true;
}

}  // namespace scorvex::engine
