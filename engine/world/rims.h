#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/world/view.h"
#include "engine/world/world_frame.h"

namespace scorvex::engine {

/// Behind a part of a figure, its silhouette moved towards where the back light comes from, in the light's colour.
struct PartRim {
    Vec2 Shift;
    std::array<std::uint8_t, 4> Color;
};

/// The rim on the side where the back light of `light`, shining the way `direction` gives in the world, comes from
/// onto a part of a figure of `opacity` seen through `view`, if it shows one.
std::optional<PartRim> BackLightRimOf(Color light, Vec3 direction, const View& view, float opacity);

/// Whether the renderer painted one polygon that can be drawn over its rim in one go: a quad of one colour that
/// spreads an upright rectangle of its picture flat over it, so that each pixel finds where it reads the picture,
/// and where the picture and its rim stop, from the corners alone. Of several polygons, every rim comes before
/// every one of them.
bool JoinsRim(const WorldFrame& painted);

/// Turns `corners`, the polygon of a rimmed shape on its page, which spreads an upright rectangle of the page flat
/// over it, into one that covers it and its rim, with what the drawer needs to draw both. False where the polygon
/// has no area.
bool JoinRim(std::vector<Vertex>& corners, const WorldFrame::Shape& shape);

}  // namespace scorvex::engine
