#include "client/screens/leagues/league_rays.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/fields.h"
#include "engine/ui/painter.h"

namespace scorvex {

using namespace engine;

SCORVEX_COMPONENT(UiBurstRays, engine::Graphic, Rays, Width, Reach)

std::array<Vec2, 3> UiBurstRays::CornersOf(int index, const Rect& area) const {
    constexpr float Degree = std::numbers::pi_v<float> / 180;
    const Vec2 middle = area.Center();
    const float far = Reach * std::min(area.Width(), area.Height()) / 2;
    const float axis =
        90 * Degree + static_cast<float>(index) * 2 * std::numbers::pi_v<float> / static_cast<float>(Rays);
    const float half = Width * Degree / 2;
    const auto at = [&](float angle) { return middle + Vec2{std::cos(angle), std::sin(angle)} * far; };
    return {middle, at(axis - half), at(axis + half)};
}

void UiBurstRays::Draw(Painter& painter, const Rect& area) {
    if (Rays <= 0 || !(Width > 0) || !(Reach > 0) || area.IsEmpty() || Color.A <= 0) return;
    const Vec2 scales = painter.Scale();
    const float scale = std::min(scales.X, scales.Y);
    if (!(scale > 0)) return;
    // Half a pixel in the box's units: the edge fades from half a pixel inside the ray to half a pixel outside it.
    const float halfPixel = 0.5f / scale;
    const engine::Color clear = engine::Color::Clear();

    // A triangle moved in or out by the same distance on every side is itself shrunk or grown about the centre of the
    // circle inside it.
    struct Shape {
        std::array<Vec2, 3> Inner;
        std::array<Vec2, 3> Outer;
        bool Fades = false;
    };
    const auto shapeOf = [&](int index) {
        const std::array<Vec2, 3> corners = CornersOf(index, area);
        const float a = Distance(corners[1], corners[2]);
        const float b = Distance(corners[2], corners[0]);
        const float c = Distance(corners[0], corners[1]);
        const float perimeter = a + b + c;
        const float radius = std::abs(Cross(corners[1] - corners[0], corners[2] - corners[0])) / perimeter;
        const Vec2 centre = (corners[0] * a + corners[1] * b + corners[2] * c) / perimeter;
        Shape shape{.Inner = corners, .Outer = corners};
        // Thinner than a pixel, a ray shows only as its faded edge, which is not worth its triangles.
        if (!(radius > halfPixel)) return shape;
        shape.Fades = true;
        for (std::size_t i = 0; i < 3; ++i) {
            shape.Inner[i] = centre + (corners[i] - centre) * ((radius - halfPixel) / radius);
            shape.Outer[i] = centre + (corners[i] - centre) * ((radius + halfPixel) / radius);
        }
        return shape;
    };

    painter.UsePlainColor(area);
    // The rays first and then all their edges, which do not overlap them: two runs for the drawer, one of them flat.
    for (int index = 0; index < Rays; ++index) {
        const Shape shape = shapeOf(index);
        const Vertex body[] = {painter.VertexAt(shape.Inner[0], Color), painter.VertexAt(shape.Inner[1], Color),
                               painter.VertexAt(shape.Inner[2], Color)};
        painter.List.Add(body);
    }
    for (int index = 0; index < Rays; ++index) {
        const Shape shape = shapeOf(index);
        if (!shape.Fades) continue;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t next = (i + 1) % 3;
            const Vertex edge[] = {painter.VertexAt(shape.Outer[i], clear), painter.VertexAt(shape.Outer[next], clear),
                                   painter.VertexAt(shape.Inner[next], Color), painter.VertexAt(shape.Inner[i], Color)};
            painter.List.Add(edge);
        }
    }
}

bool UiBurstRays::AddDrawnState(DrawnState& state) const {
    Graphic::AddDrawnState(state);
    state.Add(Rays);
    state.Add(Width);
    state.Add(Reach);
    return true;
}

}  // namespace scorvex
