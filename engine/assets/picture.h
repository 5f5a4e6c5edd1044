#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/rect.h"

namespace scorvex::engine {

/// A picture in memory.
class Picture final : public Asset {
public:
    static constexpr std::string_view Extension = ".png";
    static constexpr int MaxSide = 8192;

    /// Reads a PNG or JPEG file, which need not be trusted; a broken one fails with `name` in the message.
    static std::shared_ptr<Picture> Decode(std::string_view bytes, std::string_view name);
    /// A PNG file that keeps `Density` and `Border` too.
    std::string Encode() const;

    /// The size in design units.
    Vec2 Size() const { return Vec2{static_cast<float>(Width), static_cast<float>(Height)} / Density; }

    int Width = 0;
    int Height = 0;
    /// RGBA bytes with premultiplied alpha, the top row first.
    std::vector<std::uint8_t> Pixels;
    /// Pixels per design unit.
    float Density = 1;
    /// The edges that keep their size when the picture is sliced, in design units.
    Insets Border;
    /// Whether every pixel is fully opaque, so that it can be drawn without blending.
    bool IsOpaque = false;
};

}  // namespace scorvex::engine
