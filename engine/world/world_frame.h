#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/handle.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/world/camera.h"

namespace scorvex::engine {

class Font;
class Renderer;

/// What one camera saw in the last cameras step.
struct WorldFrame {
    enum class Kind : std::uint8_t { Plain, Pictured, Textured, Glyph };

    /// A polygon in pixels of the camera's screen. Its picture or texture is held by its frame, so that shapes are
    /// copied and let go without touching the counts of what they show.
    struct Shape {
        Kind Type = Kind::Plain;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        /// Into the frame's `Pictures` for a pictured shape, into its `Textures` for a textured one.
        std::uint32_t Held = 0;
        Vec2 PixelSize;
        Font* Face = nullptr;
        std::uint32_t GlyphId = 0;
        Stencil Masking;
        /// Drawn over its back-light rim in one go: the rim is its picture's coverage moved by `RimShift`, in pixels,
        /// in `RimColor`.
        bool Rimmed = false;
        Vec2 RimShift;
        std::array<std::uint8_t, 4> RimColor{};
    };

    /// The shapes that a renderer added to a frame, or a copy drawn once when there is no source.
    struct Run {
        const Renderer* Source = nullptr;
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        /// The source's place among the renderers, where what it projected is kept.
        std::uint32_t Slot = 0;
        /// Where the shapes are: what the renderer kept of its last painting, which the frame points into rather
        /// than copying it, or the frame itself when none.
        const WorldFrame* From = nullptr;
    };

    Handle<Camera> Viewer;
    std::shared_ptr<Texture> Target;
    bool Clears = true;
    Color Background;
    Vec2 Pixels;
    std::vector<Vertex> Vertices;
    std::vector<Shape> Shapes;
    std::vector<Run> Runs;
    std::vector<AssetRef<Picture>> Pictures;
    std::vector<std::shared_ptr<Texture>> Textures;

    const AssetRef<Picture>& PictureOf(const Shape& shape) const { return Pictures[shape.Held]; }
    const std::shared_ptr<Texture>& TextureOf(const Shape& shape) const { return Textures[shape.Held]; }
    /// Lets go of the polygons and of what they show, keeping the storage for the next step.
    void Clear() {
        Vertices.clear();
        Shapes.clear();
        Runs.clear();
        Pictures.clear();
        Textures.clear();
    }
};

/// What holds the shapes of a run of `frame`.
inline const WorldFrame& ShapesOf(const WorldFrame& frame, const WorldFrame::Run& run) {
    return run.From ? *run.From : frame;
}

}  // namespace scorvex::engine
