#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// Whether a point, or a box in pixels, lies within `box`, its edges included.
inline bool Within(Vec2 point, const PixelBox& box) {
    return point.X >= static_cast<float>(box.Left) && point.X <= static_cast<float>(box.Right) &&
           point.Y >= static_cast<float>(box.Bottom) && point.Y <= static_cast<float>(box.Top);
}

inline bool Within(const Rect& bounds, const PixelBox& box) {
    return Within(bounds.Min, box) && Within(bounds.Max, box);
}

/// Where the triangles of `corners`, indices of `vertices`, lie within `box`: the indices of those wholly inside it,
/// from `base` on, and polygons cut from the others, whose corners go to `cut` and are counted from `cutBase` on.
/// Drawn without a scissor, they draw the pixels that they would under the box's scissor: its edges lie between pixel
/// centres, and what a cut corner interpolates lies on the plane of its triangle. Colour is mixed in bytes, so a
/// triangle whose corners differ in colour cannot be cut exactly, nor one with a corner that is no finite number, nor
/// one whose edge between corners on the renderer's grid is cut where the renderer cannot place a corner on it:
/// answers false, having added some, on the first such that reaches out of the box. `texels` is the size of the texture
/// that they read.
bool CutTo(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, std::uint32_t base,
           const PixelBox& box, Vec2 texels, std::uint32_t cutBase, std::vector<Vertex>& cut,
           std::vector<std::uint32_t>& indices);

}  // namespace scorvex::engine
