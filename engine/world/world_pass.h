#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/world/draw_order.h"
#include "engine/world/held_parts.h"
#include "engine/world/kept_renderer.h"
#include "engine/world/paint_look.h"
#include "engine/world/renderer.h"
#include "engine/world/rims.h"
#include "engine/world/shapes.h"
#include "engine/world/sprite_fit.h"
#include "engine/world/still_world.h"
#include "engine/world/view.h"
#include "engine/world/world.h"
#include "engine/world/world_frame.h"

namespace scorvex::engine {

/// The sorting group that a renderer belongs to, and the scene index of the group's first renderer.
struct WorldSystem::Grouping {
    SortingGroup* Group = nullptr;
    std::uint32_t First = 0;
};

/// A renderer or a mesh that is drawn in the next cameras step only.
struct DrawnOnce {
    Handle<Renderer> Source;
    std::shared_ptr<const Mesh> Shape;
    Mat4 Placement;
    std::optional<WorldMaterial> Material;
    Handle<Camera> Viewer;
};

/// The sorting, culling and projection of every camera, and the draw lists made from them.
///
/// Its work lies in files of one concern each: the frame and its shapes, as the renderers paint them, in
/// `world_projection.cpp`; what is kept of each renderer between frames, whether the camera sees it and whether a part
/// that moved is held still, in `kept_renderers.cpp`; the order of the entries in `draw_order.cpp`; the still world in
/// `still_world.cpp`; the back light's rims in `rims.cpp`; and the frames turned into draw lists in `world_emit.cpp`.
class WorldSystem::Pass final : public WorldPainter {
public:
    using Kind = WorldFrame::Kind;
    using Shape = WorldFrame::Shape;
    using Run = WorldFrame::Run;
    using Frame = WorldFrame;
    using Entry = DrawEntry;

    /// A cameras step makes the last projection stale, drawn or not: its pictures are let go, and what is gone is
    /// forgotten in time.
    void NextStep();

    /// Without `withScreen` the cameras that draw into the screen see nothing; without `split` the screen's still
    /// world is not kept apart.
    void Project(std::span<Camera* const> cameras, std::span<Renderer* const> renderers,
                 std::span<const Grouping> groups, std::span<const Once> once, Vec2 screen, bool withScreen,
                 bool split);

    std::span<Frame> Frames() { return frames_; }
    std::size_t SilhouetteCount() const { return silhouettes_.size(); }

    Color BackLightColor = Color::Clear();
    Vec3 BackLightDirection;
    /// Whether a part of a figure is drawn over its rim as one polygon, where it can be, rather than after it.
    bool JoinRims = true;
    /// Whether `StillWorld::Split` keeps the still world of the screen's first camera apart, as
    /// `WorldSystem::KeepStillWorld` asks.
    bool KeepStill = false;

    /// Whether the screen's first camera has its still world in `Still()` in this frame.
    bool IsSplit() const { return KeepStill && stillWorld_.IsSplit(); }
    const std::shared_ptr<Texture>& Still() const { return stillWorld_.Still(); }
    const std::optional<StillWorld::Scroll>& Scrolled() const { return stillWorld_.Scrolled(); }
    std::int64_t StillSplitSerial() const { return stillWorld_.SplitSerial(); }
    const Frame& SplitFrame() const { return frames_[stillWorld_.SplitAt()]; }

    /// Fills `list` with the still world, at `size`, when `target` is its texture; false when it is not.
    bool DrawStillInto(DrawList& list, Atlas& atlas, const Texture* target, Vec2 size);

    /// `list` is reset to the target's size first.
    bool Draw(DrawList& list, Atlas& atlas, const Texture* target);

    /// Moves what was kept for each renderer to its place among `after`, the renderers now, from among `before`.
    void Renumber(std::span<Renderer* const> before, std::span<Renderer* const> after);

    // The painter.

    const Camera& Viewer() const override { return *camera_; }
    const View& Sight() const override { return view_; }
    Mat4 Placement(const Node& node) const override;
    void Polygon(std::span<const WorldVertex> corners, const AssetRef<Picture>& picture) override;
    void Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Texture>& texture) override;
    void Glyph(Vec2 pen, Font& font, std::uint32_t glyph, float pixelSize, Color color) override;

private:
    using Look = PaintLook;
    using Quiet = KeptQuiet;
    using Fitted = FittedPart;
    using Emitted = EmittedRun;
    using Kept = KeptRenderer;
    using Keeping = KeptForCamera;
    using Rim = PartRim;

    // The frame and its shapes (`world_projection.cpp`).

    void ProjectCamera(Camera& camera, Frame& frame, Keeping& keeping, std::span<Renderer* const> renderers,
                       std::span<const Grouping> groups, std::span<const Once> once);
    /// Fills `entries_` with the running renderers that the camera sees, in the order of the scene, and the copies
    /// drawn once through it.
    void Gather(Camera& camera, Keeping& keeping, std::span<Renderer* const> renderers,
                std::span<const Grouping> groups, std::span<const Once> once);
    /// Adds to `frame` the run of one entry: a keyed renderer's from what it kept, painted again where nothing is kept
    /// for its key or its look, the back light or the joining of rims changed; any other renderer, and a copy,
    /// painted into the frame itself.
    void PaintEntry(const Entry& entry, Frame& frame, Keeping& keeping);
    void PaintCopy(const Once& copy);
    void PaintMesh(const Mesh& mesh, const Mat4& placement);
    Shape& Add(std::span<const WorldVertex> corners, Kind kind);
    void Drop() { scratch_.Shapes.pop_back(); }
    /// The size in pixels that the whole picture has where the polygon shows it.
    Vec2 ShownPixels(std::span<const WorldVertex> corners, const Shape& shape, const Picture& picture) const;
    /// Moves the renderer's polygons into the frame, between its outline and its glow.
    void Flush(Frame& frame);
    /// Where in the frame's `Pictures` a copy of `shape` points: at its own picture, or at its silhouette.
    std::uint32_t HeldIn(Frame& frame, const Shape& shape, bool silhouette);
    /// Adds the painted polygons, moved by `offset`, in `color` if one is given, and as silhouettes if asked.
    void Copy(Frame& frame, Vec2 offset, std::optional<std::array<std::uint8_t, 4>> color, bool silhouette);
    /// Holds `asset` for the shape just painted: the same as the one before it takes no more room.
    template <class Pointer>
    static std::uint32_t Hold(std::vector<Pointer>& held, const Pointer& asset) {
        if (held.empty() || !(held.back() == asset)) held.push_back(asset);
        return static_cast<std::uint32_t>(held.size() - 1);
    }
    /// The picture in white, with its own coverage: what outlines and glows are drawn with.
    const AssetRef<Picture>& SilhouetteOf(const AssetRef<Picture>& picture);
    /// Forgets the silhouettes of pictures that are gone.
    void SweepSilhouettes();

    // What is kept of each renderer between frames, and whether a part that moved is held still
    // (`kept_renderers.cpp`).

    /// Brings `kept` up to date with how `renderer` stands now: where it lies and whether the camera sees it are
    /// worked out again only when its key changed or it moved, and what it painted is let go when its key changed
    /// or it moved by more than its drawing would hold.
    const Kept& Key(Renderer& renderer, Kept& kept, std::uint64_t viewSerial);
    /// Where the renderer lies now, whether the camera sees it and how far it is.
    void Locate(const Renderer& renderer, Kept& kept) const;
    bool IsSeen(const Bounds& bounds) const;
    /// Whether what `kept` holds of the renderer, painted with its node at `kept.Placement`, is drawn now as it
    /// would be if painted anew with its node at `placement`: when the last step drew it, and each of its corners
    /// lies so near where that drawing put it, however its node moved since, that it is held there again. How far a
    /// corner can have moved goes by how far the node moved and how far its corners lie from it, through a camera
    /// that maps the world flat onto its screen.
    bool IsHeldStill(const Renderer& renderer, const Kept& kept, const Mat4& placement) const;
    /// How far on the screen, in pixels, a corner within `reach` of its node's origin can have moved at most as the
    /// node went from one place to another: as far as its origin moved across the screen, which carries every corner
    /// alike, and as far as the change of its axes, seen across the screen, can carry a point at `reach`, which is
    /// all that can change the corners' places against each other. Both infinite where either is no number.
    struct ScreenMove {
        float Carried = 0;
        float Turned = 0;

        float Most() const { return Carried + Turned; }
    };
    ScreenMove ScreenShift(const Mat4& from, const Mat4& to, float reach) const;
    /// Whether every shape of `made` is one whose drawing goes by its corners alone, none of them a mask, and each of
    /// its pictures would still be drawn from the same sprite with each corner moved against the others by up to
    /// `turned` pixels, which changes each edge by twice that at most: the size that a picture is packed at goes by
    /// the size that it is shown at, which goes by its edges alone, so a move that carries all its corners alike
    /// leaves it as it is.
    static bool SizesStay(const Frame& made, float turned);

    // The frames turned into draw lists (`world_emit.cpp`).

    void Fill(DrawList& list, Atlas& atlas, Color color) const;
    /// Which shapes of a frame `Emit` adds.
    enum class Part : std::uint8_t { All, Still, Moving };
    void Emit(const Frame& frame, DrawList& list, Atlas& atlas, Part part);
    /// What fitting `shape`, of `picture`, to `sprite` reads besides its corners.
    static Fitted::Of FitOf(const Shape& shape, const Picture* picture, const Sprite& sprite);
    /// The size that `picture` is packed at where it is shown at `shown`, worked out once for what `fitted` was last
    /// fitted from. A part that moves is shown at a size that changes a little in every frame, and packed at the same
    /// size while the packing's steps stay.
    static Vec2 PackedFor(Fitted& fitted, Vec2 shown, const Picture& picture);
    /// Adds the run of `kept` as the drawing of the step before added it, where it shows the very polygons that that
    /// drawing placed (`IsDrawnAsBefore`), which `held` puts where it put them: those corners fitted to the same
    /// sprites come to the same triangles, and the list uses what it used then. False, with nothing added, where any
    /// of that is not so.
    bool AddAgain(const Kept& kept, const Run& run, const Frame& frame, DrawList& list, Atlas& atlas, HeldParts& held);
    /// Keeps what the drawing of `kept`'s polygons added to `list` since `start`, to be added again, where `whole`:
    /// its last shape was added, which leaves the list using what that set, and nothing before the run was left on
    /// the bottom of the list, which draws differently. Where `alike`, every part came out as it was last fitted: what
    /// it added is what the drawing of the step before kept, where that was for the same target after what the list
    /// used then, and is kept as it is.
    void NoteAdded(Kept& kept, bool alike, bool whole, const Material& before, const DrawList::Mark& start,
                   const DrawList& list, const Texture* into);
    /// Where the parts of `frame` were last drawn, while a window that draws only what changed shows it; the still
    /// world is drawn where its parts are.
    HeldParts* HeldFor(const Frame& frame, Part part);
    /// Whether `run` of `frame` shows the very polygons that the drawing of the step before drew of its renderer,
    /// into the same target, none of them a mask: its parts then go where that drawing put them.
    bool IsDrawnAsBefore(const Kept& kept, const Run& run, const Frame& frame) const;
    /// A mask is drawn twice, the second time to wipe it, which places its parts again.
    static bool WritesMask(Stencil masking) { return masking.Write == StencilWrite::Set; }
    /// All of a shape that must stay the same for it to be held.
    static HeldParts::Look HeldLook(const Frame& from, const Shape& shape);
    bool EmitGlyph(const Shape& shape, const Vertex& pen, DrawList& list, Atlas& atlas);

    std::vector<Frame> frames_;
    std::vector<Keeping> keeps_;
    /// For each frame, where its parts were last drawn.
    std::vector<HeldParts> held_;
    /// What renderers that are gone kept, which the frames of this step may point into.
    std::vector<std::unique_ptr<Frame>> retired_;
    std::vector<Entry> entries_;
    /// Scratch of `AddAgain`: the parts of a run as they are given.
    std::vector<HeldParts::Given> given_;
    /// Mends the entries of each camera into the order of the last step.
    DrawOrder order_;
    std::vector<Vertex> corners_;
    std::vector<Vertex> trimmed_;
    std::vector<Vertex> cut_;
    Frame scratch_;
    static constexpr std::uint32_t NotHeld = ~std::uint32_t{0};
    std::uint32_t pictureBase_ = 0;
    std::uint32_t textureBase_ = 0;
    /// For each picture that the renderer painted, where its silhouette is held in the frame, once asked for.
    std::vector<std::uint32_t> silhouetteHeld_;
    const Camera* camera_ = nullptr;
    View view_;
    Look look_;
    bool relocated_ = false;
    Mat4 relocation_;
    std::unordered_map<const Picture*, std::pair<std::weak_ptr<const Asset>, AssetRef<Picture>>> silhouettes_;

    static constexpr int SweepFrames = 300;
    std::int64_t steps_ = 0;

    /// The still world of the screen's first camera, and where `Emit` notes the sprites that it draws from, while it
    /// draws the still world to be kept.
    StillWorld stillWorld_;
    std::vector<StillWorld::Used>* usedSprites_ = nullptr;
    std::uint64_t madeSerial_ = 0;
};

}  // namespace scorvex::engine
