#pragma once

#include <array>

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"

namespace scorvex {

/// The burst of rays behind a new league's badge: `Rays` wedges of flat colour about the middle of its box, evenly
/// spaced, the first straight up. Each is a triangle `Width` degrees wide at its tip in the middle, whose far corners
/// lie `Reach` of the way from the middle to the nearer side of the box. Their edges fade out over a pixel.
///
/// Plain colour costs the software renderer much less than a picture of the same rays, which it would have to read
/// and filter at every pixel of them while they turn.
class UiBurstRays final : public engine::Graphic {
public:
    static const RecordType& Table();

    int Rays = 12;
    float Width = 12;
    float Reach = 1;

    /// The corners of ray `index` in the box `area`, unturned: its tip in the middle, then its far corners
    /// anticlockwise.
    std::array<engine::Vec2, 3> CornersOf(int index, const engine::Rect& area) const;

    void Draw(engine::Painter& painter, const engine::Rect& area) override;
    bool AddDrawnState(engine::DrawnState& state) const override;
};

}  // namespace scorvex
