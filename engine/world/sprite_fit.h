#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/math/rect.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// Pictures are packed at a few sizes only, so that a zooming camera does not fill the atlas: the native size, or one
/// smaller by a whole number of quarter octaves. The number, or none for the native size: it never falls as `shown`
/// grows, and once none it stays none.
inline std::optional<float> PackingSteps(Vec2 shown, const Picture& picture) {
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    const float wanted = std::max(shown.X / std::max(native.X, 1.0f), shown.Y / std::max(native.Y, 1.0f));
    if (!(wanted < 1)) return std::nullopt;
    return std::ceil(std::log2(std::max(wanted, 1e-3f)) * 4);
}

/// The size that `picture` is packed at `steps` quarter octaves below its own, or at its own for none.
inline Vec2 PackedAt(std::optional<float> steps, const Picture& picture) {
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    if (!steps) return native;
    const float scale = std::exp2(*steps / 4);
    return {std::max(1.0f, std::round(native.X * scale)), std::max(1.0f, std::round(native.Y * scale))};
}

inline Vec2 PackedSize(Vec2 shown, const Picture& picture) { return PackedAt(PackingSteps(shown, picture), picture); }

/// Cuts `corners`, a convex polygon with its picture's coordinates (0 to 1, down from the top), down to the part of
/// the picture that can show, so that no pixel is filled where the picture is clear. The picture's place on each pixel
/// stays as it was, which only holds while one flat mapping from the picture to the screen serves every corner, as it
/// does for a picture spread over a quad under an orthographic camera. False when nothing of it can show.
bool TrimToShown(std::vector<Vertex>& corners, const Rect& shows, std::vector<Vertex>& trimmed,
                 std::vector<Vertex>& scratch);

}  // namespace scorvex::engine
