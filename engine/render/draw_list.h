#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace scorvex::engine {

/// Twice the signed area of the triangle that two vectors span; positive when `b` lies to the left of `a`.
constexpr float Cross(Vec2 a, Vec2 b) { return a.X * b.Y - a.Y * b.X; }

/// Whether `size` is a whole number of pixels each way, at least one: the size of a target that a texture can be.
inline bool IsWholePixels(Vec2 size) {
    return size.X >= 1 && size.Y >= 1 && std::floor(size.X) == size.X && std::floor(size.Y) == size.Y;
}

/// Whether the triangle whose first index is `at` goes on the polygon whose first triangle's is `first`, the one before
/// it being of that polygon too: a list adds a convex polygon as a fan of triangles that share its first corner, each
/// starting where the last ended.
constexpr bool GoesOnPolygon(std::span<const std::uint32_t> indices, std::size_t first, std::size_t at) {
    return indices[at] == indices[first] && indices[at + 1] == indices[at - 1];
}

/// Where the polygon whose first triangle's first index is `first` ends, among the indices before `end`: the first
/// index past its last triangle.
constexpr std::size_t PolygonEnd(std::span<const std::uint32_t> indices, std::size_t first, std::size_t end) {
    std::size_t next = first + 3;
    while (next + 2 < end && GoesOnPolygon(indices, first, next)) next += 3;
    return next;
}

struct Vertex {
    /// In pixels from the lower left corner of the target.
    Vec2 Position;
    Vec2 Uv;
    /// With premultiplied alpha.
    std::array<std::uint8_t, 4> Rgba{};
    /// 1 takes all colour out.
    float Grey = 0;
    /// For a picture drawn over its rim in one go (`Material::Rimmed`): the rim's colour, premultiplied; how far back
    /// in the texture the rim reads the picture's coverage; and the part of the texture, lowest corner first, outside
    /// which neither reads anything. The same at every corner of a polygon.
    std::array<std::uint8_t, 4> Rim{};
    Vec2 RimShift;
    Rect Reads;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

std::array<std::uint8_t, 4> Premultiplied(Color color);

enum class StencilWrite : std::uint8_t { None, Raise, Lower, Set };

/// Drawing touches only pixels whose stencil is `Level`; 0 and `Set` test nothing. While it writes the stencil it
/// writes no colour.
struct Stencil {
    std::uint8_t Level = 0;
    StencilWrite Write = StencilWrite::None;

    friend bool operator==(Stencil, Stencil) = default;
};

/// What triangles must have in common to share a draw call.
struct Material {
    /// None for plain colour.
    Texture* Pixels = nullptr;
    bool Blended = true;
    /// Off where texels and pixels coincide, which is much cheaper on a software renderer.
    bool Filtered = true;
    /// The texels lie over the triangles rather than tinting them, and the target shows them over what lies under the
    /// triangles already: blended, a triangle then gives the pixels that drawing it before the texels would have. It
    /// reads the texture texel for pixel, unfiltered, and its corners are white or plain colour.
    bool Beneath = false;
    /// Each pixel shows the texel under it over the rim that its corners give: their `Rim` colour times the coverage
    /// that lies `RimShift` back in the texture. Drawing the rim and then the texels over it gives the same pixels, at
    /// the cost of one polygon rather than two.
    bool Rimmed = false;
    /// Plain colour over a convex shape whose edges fade out over a pixel: each corner's `Reads` holds how far in it
    /// lies from up to four of the shape's edges, 0 where the fade ends and 1 where the colour is whole, and each pixel
    /// takes the colour that far in, or none, beneath the texels of `Pixels`, which lie over `Under`. The pixel is
    /// written as those texels with the colour between them would show it, whatever the target held, so a pixel drawn
    /// twice or by any of the triangles over it comes out the same. With no `Under`, what lies under the end is an
    /// opaque colour that changes evenly, given at each corner in `Uv` (red, green) and `RimShift` (blue, alpha); with
    /// no `Pixels`, there is no end. Both are read texel for pixel.
    bool Shaped = false;
    Texture* Under = nullptr;

    friend bool operator==(const Material&, const Material&) = default;
};

/// One draw call.
struct Batch {
    Material Look;
    Stencil Masking;
    /// Keeps `Look.Pixels` alive.
    std::shared_ptr<Texture> Held;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;

    friend bool operator==(const Batch& a, const Batch& b) {
        return a.Look == b.Look && a.Masking == b.Masking && a.FirstIndex == b.FirstIndex &&
               a.IndexCount == b.IndexCount;
    }
};

/// The points on the left of a directed line.
struct HalfPlane {
    Vec2 Origin;
    Vec2 Direction;

    float Depth(Vec2 point) const { return Cross(Direction, point - Origin); }
};

/// What a list gained over a stretch of drawing, to be added to a list again as it was drawn.
struct DrawnPiece {
    /// Triangles that share a material, in the order they were added.
    struct Run {
        Material Look;
        Stencil Masking;
        std::shared_ptr<Texture> Held;
        std::uint32_t IndexCount = 0;
    };

    /// Whether the stretch dropped all that came before it; what it holds then is what followed.
    bool Covers = false;
    std::vector<Vertex> Vertices;
    /// Counted from the first of `Vertices`.
    std::vector<std::uint32_t> Indices;
    std::vector<Run> Runs;
    /// What the list was left to use.
    Material Look;
    std::shared_ptr<Texture> Texture;
};

/// A stretch of a list's triangles that its maker tagged as what one of its parts added, as a renderer of the world
/// adds its polygons frame after frame: a frame compared with the one before finds where each part's triangles lie
/// in both at once, and compares those as a whole rather than one by one.
struct Span {
    std::uint64_t Tag = 0;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    std::uint32_t FirstVertex = 0;
    std::uint32_t VertexCount = 0;
};

/// A tag that no span has had.
std::uint64_t NewSpanTag();

/// The triangles of one frame, back to front, in as few batches as their order allows. Shapes are clipped as they are
/// added, so clipping never costs a draw call.
class DrawList {
public:
    DrawList();

    /// Empties the list for a target of `targetSize`, with no clip and no mask, in plain colour.
    void Reset(Vec2 targetSize);
    /// Forgets what was added so far, because what follows covers it all.
    void Cover();

    void Use(const std::shared_ptr<Texture>& texture, bool blended = true, bool filtered = true, bool rimmed = false);
    /// Adds a convex polygon, less what lies outside `Clip`; a clear one blended over the rest adds nothing, and an
    /// unblended one over the whole target covers it.
    void Add(std::span<const Vertex> polygon);
    /// Adds the rectangle from `low` to `high` in white, showing the texture in use texel for pixel where it is as
    /// large as the target: the whole of it unless a corner is given.
    void AddTexelForPixel(Vec2 low, Vec2 high);
    void AddTexelForPixel() { AddTexelForPixel({}, TargetSize()); }

    /// Mirrors the triangles from the bottom of the target to its top. A render texture holds its top row first, so a
    /// list turned over there puts its pixels in the order of the screen's, where a quad shows them texel for pixel on
    /// the very pixels that the list would draw itself, edges and all.
    void TurnOver();

    /// A place in the list, from which `CopySince` takes what was added after it.
    struct Mark {
        std::uint64_t Covers = 0;
        std::size_t Vertices = 0;
        std::size_t Indices = 0;
    };
    Mark Here() const { return {covers_, vertices_.size(), indices_.size()}; }
    /// The place before the triangle whose first index is `index`, which may lie inside a polygon.
    Mark At(std::size_t index) const;
    /// Takes what was added since `from` into `piece`: all that the list holds where it was covered since.
    void CopySince(const Mark& from, DrawnPiece& piece) const;
    /// Takes what was added before `to` into `piece`, which covers all before it where the list does.
    void CopyUntil(const Mark& to, DrawnPiece& piece) const;
    /// Adds what `piece` holds as adding its polygons again would, where the clip and the mask are those it was drawn
    /// with and the list uses what it used then.
    void Add(const DrawnPiece& piece);
    /// Tags what was added since `from`, unless the list was covered since or nothing was added.
    void Tag(std::uint64_t tag, const Mark& from);
    /// The stretches tagged, in the order of the list, none of them overlapping. Covering the list or turning it over
    /// forgets them.
    std::span<const Span> Spans() const { return spans_; }

    Stencil Masking;
    std::vector<HalfPlane> Clip;

    Vec2 TargetSize() const { return targetSize_; }
    /// Tells what the list holds apart from what any list held before it was last reset or covered: triangles added
    /// since then keep their places and corners while it stays the same. A copy keeps it until the copy or the list
    /// it was copied from changes, so two lists of the same serial hold the same triangles.
    std::uint64_t Serial() const { return serial_.Value; }
    /// Whether every pixel gets an opaque colour, so that the target needs no clearing.
    bool IsCovered() const { return covered_; }
    const std::shared_ptr<Texture>& CurrentTexture() const { return texture_; }
    const Material& CurrentLook() const { return material_; }
    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    std::span<const Batch> Batches() const { return batches_; }

    /// Whether two lists draw the same triangles in the same way. Equal lists draw equal pixels, as long as the
    /// textures that they sample have not changed. Lists of the same serial are equal without a look at them.
    friend bool operator==(const DrawList& a, const DrawList& b) {
        if (a.serial_.Value == b.serial_.Value) return true;
        return a.targetSize_ == b.targetSize_ && a.covered_ == b.covered_ && a.vertices_ == b.vertices_ &&
               a.indices_ == b.indices_ && a.batches_ == b.batches_;
    }

private:
    std::span<const Vertex> Clipped(std::span<const Vertex> polygon);
    /// Whether the convex polygon holds every pixel of the target.
    bool Covers(std::span<const Vertex> polygon) const;

    /// Copied along with the triangles, and marked as shared in both lists then: the first triangle added to either
    /// gives it a serial of its own. A list moved away from takes a new one.
    struct SerialOf {
        SerialOf();
        SerialOf(const SerialOf& other) : Value(other.Value), Shared(true) { other.Shared = true; }
        SerialOf(SerialOf&& other) noexcept;
        SerialOf& operator=(const SerialOf& other);
        SerialOf& operator=(SerialOf&& other) noexcept;
        ~SerialOf() = default;
        /// Takes a serial that no list has had.
        void Renew();

        std::uint64_t Value = 0;
        mutable bool Shared = false;
    };

    Vec2 targetSize_;
    SerialOf serial_;
    bool covered_ = false;
    /// How often all before was dropped.
    std::uint64_t covers_ = 0;
    Material material_;
    std::shared_ptr<Texture> texture_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<Span> spans_;
    std::vector<Vertex> kept_;
    std::vector<Vertex> scratch_;
};

}  // namespace scorvex::engine
