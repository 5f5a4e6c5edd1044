#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// What opaque polygons hide inside the changed areas of a frame, and which parts of the areas the target may keep.
///
/// - Each area is cut into pieces that do not overlap and together make the area. A box is cut, into five at most,
///   only while the pieces of the frame so far leave room for five more within `MostPieces`, and no more than
///   `MostCuts` deep. An occluder that hides a whole box cuts nothing off, and hides it however small it is.
/// - A piece is drawn from its turn on: an occluder drawn at that turn covers every pixel of the piece with opaque
///   colour, so of what comes before it only what writes the stencil is drawn there. A piece of turn 0 is drawn with
///   all that reaches into it.
/// - An occluder is a fan of triangles of one batch that neither masks nor is masked, either unblended or in opaque
///   colour that reads no texel, and whose corners are all finite numbers. A piece that it hides holds only pixel
///   centres that lie a little inside all its edges, so that the renderer's rounding cannot leave one of them undrawn.
/// - A piece under an occluder is kept, left as the target shows it, only when the lists that the target shows drew
///   the same occluder and the same triangles over the piece in the same order, none of them masking or masked, and
///   no texture among theirs was written since.
class Occlusion {
public:
    /// Where a triangle comes in the order of drawing: its list, then its first index there.
    using Turn = std::uint64_t;
    static constexpr Turn TurnOf(std::size_t list, std::uint32_t first) { return Turn{list} << 32 | first; }

    /// A triangle that reaches into an area.
    struct Reaching {
        const Batch* Drawn = nullptr;
        std::uint32_t From = 0;
        std::uint32_t First = 0;
        Rect Bounds;
    };
    /// A rectangle of an area to draw from a turn on.
    struct Piece {
        PixelBox Box;
        Turn From = 0;
        /// Whether an occluder hides what comes before `From` there.
        bool Hidden = false;
        /// Whether the target shows it as it would be drawn already.
        bool Kept = false;
    };

    /// Forgets the pieces of the frame before.
    void Start();
    /// Cuts `area`, of the lists drawn in turn, into pieces after those of the areas before. `before` are the lists
    /// that the target shows, as they were drawn there last, or none; `written` the textures written or drawn into
    /// since.
    void CutArea(std::span<const DrawList* const> lists, const PixelBox& area, std::span<const DrawList* const> before,
                 std::span<const Texture* const> written);

    /// The triangles of the lists that reach into the last area cut, in their order.
    std::span<const Reaching> Triangles() const { return reaching_; }
    /// The pieces of the areas cut since the start, area by area.
    std::span<const Piece> Pieces() const { return pieces_; }

    /// Whether a triangle of these bounds reaches into the box, as the triangles drawn by areas are chosen.
    static bool Reaches(const Rect& bounds, const PixelBox& box) {
        return bounds.Max.X > static_cast<float>(box.Left) && bounds.Min.X < static_cast<float>(box.Right) &&
               bounds.Max.Y > static_cast<float>(box.Bottom) && bounds.Min.Y < static_cast<float>(box.Top);
    }
    /// Whether the triangle may draw a pixel of the box: false only where a line between them keeps the triangle
    /// clear of every pixel centre in it, as a thin slant edge that `Reaches` by its bounds alone often does. A
    /// corner that is no finite number answers true, as the renderer's making of it is its own affair.
    static bool Touches(std::span<const Vertex> vertices, const std::uint32_t* corners, const PixelBox& box) {
        // The centres of the box's pixels, a little widened for the renderer's grid of subpixels.
        constexpr float Margin = 0.5f - 1.0f / 16;
        const Vec2 low{static_cast<float>(box.Left) + Margin, static_cast<float>(box.Bottom) + Margin};
        const Vec2 high{static_cast<float>(box.Right) - Margin, static_cast<float>(box.Top) - Margin};
        const std::array<Vec2, 3> corner{vertices[corners[0]].Position, vertices[corners[1]].Position,
                                         vertices[corners[2]].Position};
        const float turn = Cross(corner[1] - corner[0], corner[2] - corner[0]);
        if (!std::isfinite(turn)) return true;
        if (turn == 0) return false;
        for (std::size_t i = 0; i < 3; ++i) {
            const Vec2 from = corner[i];
            const Vec2 edge = corner[(i + 1) % 3] - from;
            // The corner of the box farthest inside this edge: when even that lies outside, so does the whole box.
            const Vec2 inward = turn > 0 ? Vec2{-edge.Y, edge.X} : Vec2{edge.Y, -edge.X};
            const Vec2 farthest{inward.X > 0 ? high.X : low.X, inward.Y > 0 ? high.Y : low.Y};
            if (inward.X * (farthest.X - from.X) + inward.Y * (farthest.Y - from.Y) < 0) return false;
        }
        return true;
    }
    static Rect BoundsOf(std::span<const Vertex> vertices, const std::uint32_t* corners) {
        const Vec2 a = vertices[corners[0]].Position;
        const Vec2 b = vertices[corners[1]].Position;
        const Vec2 c = vertices[corners[2]].Position;
        return {{std::min({a.X, b.X, c.X}), std::min({a.Y, b.Y, c.Y})},
                {std::max({a.X, b.X, c.X}), std::max({a.Y, b.Y, c.Y})}};
    }
    static float AreaOf(std::span<const Vertex> vertices, const std::uint32_t* corners) {
        const Vec2 a = vertices[corners[0]].Position;
        return std::abs(Cross(vertices[corners[1]].Position - a, vertices[corners[2]].Position - a)) / 2;
    }
    /// Whether a triangle reads nothing but the white corner of its page.
    static bool IsPlain(std::span<const Vertex> vertices, const std::uint32_t* corners) {
        return vertices[corners[0]].Uv == Atlas::WhiteUv && vertices[corners[1]].Uv == Atlas::WhiteUv &&
               vertices[corners[2]].Uv == Atlas::WhiteUv;
    }
    /// Whether a triangle of `batch` draws opaque colour whatever lies under it: unblended, anything replaces what lay
    /// there; blended, only opaque colour that reads no texture, or nothing but the white corner of its page. One that
    /// masks or is masked never does.
    static bool IsOpaque(const Batch& batch, std::span<const Vertex> vertices, const std::uint32_t* corners) {
        if (batch.Masking != Stencil{}) return false;
        if (!batch.Look.Blended) return true;
        if (batch.Held && !(batch.Held->HasWhiteCorner && IsPlain(vertices, corners))) return false;
        return vertices[corners[0]].Rgba[3] == 255 && vertices[corners[1]].Rgba[3] == 255 &&
               vertices[corners[2]].Rgba[3] == 255;
    }

private:
    static constexpr int MostCuts = 3;
    /// The pieces of all areas go to the renderer in one call for each state, so a piece costs its pass over the
    /// triangles that reach it, and little more: a ring's edges and the cards that they lie over take a few dozen.
    static constexpr std::size_t MostPieces = 32;
    /// How many triangles in a row share bounds that an area is tested against before their own.
    static constexpr std::uint32_t RunLength = 8;
    /// How many starts the bounds of a list are kept for after they were last asked for.
    static constexpr std::uint64_t KeptStarts = 8;

    /// The bounds of the triangles of a list of that serial, in their order, and those of each `RunLength` of them: a
    /// list that keeps still is measured once, and each area passes over the runs that miss it.
    struct Measured {
        std::uint64_t Serial = 0;
        std::uint64_t Used = 0;
        std::vector<Rect> Triangles;
        std::vector<Rect> Runs;
    };
    const Measured& Measure(const DrawList& list);
    /// Calls `visit(batch, first, bounds)` for each triangle of the list from the index `from` on whose bounds reach
    /// into the box, in their order, passing over the runs that miss it, until `visit` answers false: then so does
    /// this.
    template <typename Visit>
    bool VisitReaching(const DrawList& list, const PixelBox& box, std::uint32_t from, Visit visit);

    /// A convex polygon that draws opaque colour on every pixel inside it, whatever lay there before.
    struct Occluder {
        Turn Drawn = 0;
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        Rect Bounds;
    };

    /// Finds, among the triangles that reach into an area, the polygons that hide what lies under them, large enough
    /// to be worth a pass of their own.
    void FindOccluders(std::span<const DrawList* const> lists);
    /// The largest rectangle of whole pixels in `box` whose every pixel the occluder draws over, as far as it finds.
    PixelBox Inside(const Occluder& occluder, const PixelBox& box) const;
    /// No fewer pixels than `Inside` finds in the box for an occluder of these bounds.
    static double MostInside(const Rect& bounds, const PixelBox& box);
    /// Cuts `box` into pieces that are drawn from the turn of the last occluder that covers each; `covered` when one
    /// covers all of it.
    void Cut(const PixelBox& box, Turn from, bool covered, int depth);
    /// Whether the lists `before` drew the piece as `lists` would: the same occluder, and the same triangles over it
    /// in the same order, sampling textures that nothing wrote since.
    bool DrawsAsBefore(const Piece& piece, std::span<const DrawList* const> lists,
                       std::span<const DrawList* const> before, std::span<const Texture* const> written);

    std::vector<Reaching> reaching_;
    std::vector<Occluder> occluders_;
    std::vector<Vec2> corners_;
    std::vector<Piece> pieces_;
    /// Kept in place while more are added.
    std::deque<Measured> measured_;
    std::uint64_t starts_ = 0;
};

}  // namespace scorvex::engine
