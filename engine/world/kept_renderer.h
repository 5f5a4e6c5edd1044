#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/world/paint_look.h"
#include "engine/world/view.h"
#include "engine/world/world_frame.h"

namespace scorvex::engine {

/// How a renderer painted when it was last seen, and for how many frames in a row it has kept still.
struct KeptQuiet {
    std::uint64_t Hash = 0;
    std::int64_t Seen = -2;
    int Frames = 0;
    /// How many times `QuietFrames` it waits, and for how many frames in a row it has been still.
    int Waits = 1;
    int Still = 0;
};

/// A pictured polygon fitted to its sprite: cut to what the sprite shows, onto its page, and joined to its rim. A
/// polygon held on the same corners, painted alike and shown from the same sprite comes to the same again, as
/// the parts of an idling figure do frame after frame.
struct FittedPart {
    /// What fitting reads besides the corners: the shape's look and the sprite that its size on the screen chose.
    /// One struct, so that what is compared and what is kept cannot part.
    struct Of {
        const Picture* Shows = nullptr;
        Stencil Masking;
        bool Rimmed = false;
        Vec2 RimShift;
        std::array<std::uint8_t, 4> RimColor{};
        const Texture* Page = nullptr;
        Rect Uv;
        Rect SpriteShows;
        friend bool operator==(const Of&, const Of&) = default;
    };
    bool Known = false;
    // What it came of: its corners once held, and the rest.
    std::vector<Vertex> Placed;
    Of From;
    // What it came to: whether it set the list to use its page, and the corners that it adds, if any.
    bool Used = false;
    bool Added = false;
    std::vector<Vertex> Corners;
    /// The size that its picture was last packed at, for the picture's own size and the size that it was shown at,
    /// and the packing's steps for that.
    Vec2 PackedFrom{-1, -1};
    Vec2 PackedFor;
    Vec2 Packed;
    std::optional<float> PackedSteps;
    /// The atlas of the sprite that it was last fitted to, the atlas's generation then, and whether the sprite lay
    /// on a shared page, where it stays while the generation does.
    const Atlas* On = nullptr;
    std::uint64_t Generation = 0;
    bool Shared = false;

    /// Whether the sprite that it was last fitted to, for `picture` shown at `shown`, is where it was on `atlas`
    /// without asking for it again.
    bool StaysOn(const Atlas& atlas, const Picture* picture, Vec2 shown) const {
        return Known && Shared && On == &atlas && Generation == atlas.Generation() && From.Shows == picture &&
               PackedFor == shown;
    }
};

/// What the drawing of a renderer's kept polygons added to a list, to be added again in one go while the very
/// polygons are drawn where that drawing put them, from the same sprites, after what left the list using what it
/// used then.
struct EmittedRun {
    std::int64_t Step = -1;
    const Texture* Into = nullptr;
    Material Before;
    DrawnPiece Piece;
};

/// How a renderer was projected for a camera, kept while everything that it paints by stays the same: its
/// place, its camera's view, what its `KeyPaint` gives and its look.
struct KeptRenderer {
    Handle<Renderer> Source;
    /// Whether the key below holds for the source and the view of `ViewSerial`.
    bool Keyed = false;
    std::uint64_t ViewSerial = 0;
    /// Where its node lay when `Made` was painted, or when it was keyed without painting.
    Mat4 Placement;
    /// The node's serial of `Placement`.
    std::uint32_t PlacedSerial = 0;
    /// Where its node lay when it was last keyed, and the node's serial then.
    Mat4 LastPlacement;
    std::uint32_t LastSerial = ~std::uint32_t{0};
    /// Whether its node moved in this step while `Made` was kept, as painted at `Placement`.
    bool Shifted = false;
    /// Whether it is painted anew in this step only because the view changed: its node, its key and its look are as
    /// they were when `Made` was painted.
    bool MovedWithView = false;
    PaintKey State;
    Bounds World;
    bool Seen = false;
    float Distance = 0;
    /// Whether `Made` holds its polygons, outlines, rim and glow included, as painted with the look below.
    bool Painted = false;
    PaintLook Looks;
    Color BackLight;
    Vec3 BackLightDirection;
    bool JoinedRims = false;
    /// Where it lies stays the same while the renderers are numbered anew, as the runs of a frame point into it.
    std::unique_ptr<WorldFrame> Made = std::make_unique<WorldFrame>();
    /// How many shapes `Made` holds, kept here so that a renderer that painted nothing new is run without
    /// reading its polygons.
    std::uint32_t MadeShapes = 0;
    /// Given anew whenever `Made` is painted, so that the same number stands for the same polygons.
    std::uint64_t MadeSerial = 0;
    /// What the still world's split found of `Made`, once asked.
    bool Measured = false;
    bool Plain = false;
    std::uint64_t Hash = 0;
    Rect Area;
    KeptQuiet Quiet;
    /// Tags what the renderer adds to the lists of its camera, frame after frame, so that the damage pass finds
    /// its triangles of the frame before at once; given when first asked for.
    std::uint64_t Tag = 0;
    /// What each of its pictured polygons came to when it was last fitted to its sprite, once asked.
    std::unique_ptr<std::vector<FittedPart>> Fits;
    /// How far the parts of `Made` were drawn, at most, from where they were projected, by the drawing of the
    /// step `DrawnStep` into `DrawnInto` that held them where they were drawn before; infinity while unknown.
    float DrawnApart = std::numeric_limits<float>::infinity();
    std::int64_t DrawnStep = -1;
    const Texture* DrawnInto = nullptr;
    /// The `MadeSerial` of what that drawing drew.
    std::uint64_t DrawnSerial = 0;
    /// What that drawing added to its list, once asked.
    std::unique_ptr<EmittedRun> Added;
};

/// What is kept of the renderers for the camera of one frame, by their place among the renderers.
struct KeptForCamera {
    std::vector<KeptRenderer> Kept;
    const Camera* Viewer = nullptr;
    View Last;
    /// Raised whenever the camera's view changes.
    std::uint64_t ViewSerial = 0;
    /// The places among the renderers of the entries of the last step, in the order they were drawn.
    std::vector<std::uint32_t> Order;
};

}  // namespace scorvex::engine
