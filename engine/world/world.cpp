#include "engine/world/world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/atlas.h"
#include "engine/render/damage.h"
#include "engine/scene/scene.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/bodies.h"
#include "engine/world/figure.h"
#include "engine/world/held_parts.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/view.h"

namespace scorvex::engine {
namespace {

/// What frozen turns a colour towards.
constexpr Color Ice{0.62f, 0.86f, 1.0f, 1};
/// How much of the ice shines on its own at full power.
constexpr float IceGlow = 0.35f;
/// How wide the back light's rim is on a part of a figure, in world units, and how much of its colour shows there.
constexpr float BackLightRim = 0.025f;
constexpr float BackLightStrength = 0.65f;
/// The offsets of the copies that make an outline, in units of its width.
constexpr std::array<Vec2, 8> OutlineSteps{{{1, 0},
                                            {-1, 0},
                                            {0, 1},
                                            {0, -1},
                                            {0.7071f, 0.7071f},
                                            {-0.7071f, 0.7071f},
                                            {0.7071f, -0.7071f},
                                            {-0.7071f, -0.7071f}}};

/// Whether two values of a type without padding hold the same bytes: one compare of the lot, where comparing their
/// numbers one by one takes a branch for each. Stricter than `==` only for zeros of either sign and for what is no
/// number, which paint alike, so what it finds the same paints the same.
template <class Value>
bool SameBytes(const Value& a, const Value& b) {
    static_assert(std::is_trivially_copyable_v<Value>);
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

/// The look of a renderer or a material, with the lights near it.
struct Look {
    std::int32_t Queue = 2000;
    Color Tint = Color::White();
    float Opacity = 1;
    Color Emission = Color::Clear();
    float OutlineWidth = 0;
    Color OutlineColor = Color::White();
    float Frozen = 0;
    Color Lit = Color::White();
    Stencil Masking;
    bool BackLit = false;

    static Look Of(const Renderer& renderer, Color lit, bool backLit) {
        return {renderer.RenderQueue,  renderer.Tint,
                renderer.Opacity,      renderer.Emission,
                renderer.OutlineWidth, renderer.OutlineColor,
                renderer.FrozenPower,  lit,
                MaskingOf(renderer),   backLit};
    }
    /// The stencil that the renderer's polygons write or test.
    static Stencil MaskingOf(const Renderer& renderer) {
        if (renderer.MaskLayer <= 0) return {};
        const auto layer = static_cast<std::uint8_t>(std::min(renderer.MaskLayer, 255));
        return {layer, renderer.WritesMask ? StencilWrite::Set : StencilWrite::None};
    }
    /// Whether it is the look of `renderer` with `lit` and `backLit`, as `Of` would give it: found without making it,
    /// for the renderers whose look stays the same, as most do.
    bool IsOf(const Renderer& renderer, Color lit, bool backLit) const {
        return Queue == renderer.RenderQueue && SameBytes(Tint, renderer.Tint) &&
               SameBytes(Opacity, renderer.Opacity) && SameBytes(Emission, renderer.Emission) &&
               SameBytes(OutlineWidth, renderer.OutlineWidth) && SameBytes(OutlineColor, renderer.OutlineColor) &&
               SameBytes(Frozen, renderer.FrozenPower) && SameBytes(Lit, lit) && Masking == MaskingOf(renderer) &&
               BackLit == backLit;
    }
    static Look Of(const WorldMaterial& material, Color lit) {
        return {material.RenderQueue,  material.Tint,         material.Opacity,     material.Emission,
                material.OutlineWidth, material.OutlineColor, material.FrozenPower, lit};
    }

    Color Apply(Color color) const {
        Color shown = color * Tint;
        shown.A *= Opacity;
        if (Frozen > 0) {
            const Color iced = shown * Ice;
            shown = {Lerp(shown.R, iced.R, Frozen), Lerp(shown.G, iced.G, Frozen), Lerp(shown.B, iced.B, Frozen),
                     shown.A};
        }
        return {shown.R * Lit.R, shown.G * Lit.G, shown.B * Lit.B, shown.A};
    }
    /// What shines on top of the colour: the emission and the glow of the ice, added.
    Color Glow() const {
        const float frozen = Clamp01(Frozen) * IceGlow;
        return {Emission.R * Emission.A + Ice.R * frozen, Emission.G * Emission.A + Ice.G * frozen,
                Emission.B * Emission.A + Ice.B * frozen, 0};
    }
    bool Glows() const { return (Emission.A > 0 && (Emission.R + Emission.G + Emission.B) > 0) || Frozen > 0; }
};

/// Whether two projections put every point on the same pixel.
bool SameView(const View& a, const View& b) {
    return a.Position == b.Position && a.Right == b.Right && a.Up == b.Up && a.Forward == b.Forward &&
           a.Orthographic == b.Orthographic && a.UnitsPerPixel == b.UnitsPerPixel && a.Near == b.Near &&
           a.Far == b.Far && a.Pixels == b.Pixels;
}

bool IsFinite(Vec3 point) { return std::isfinite(point.X) && std::isfinite(point.Y) && std::isfinite(point.Z); }

/// Premultiplied bytes that add `glow`, times the coverage of what they are drawn with, to what lies below.
std::array<std::uint8_t, 4> Additive(Color glow, float opacity) {
    const auto byte = [&](float channel) { return static_cast<std::uint8_t>(Clamp01(channel * opacity) * 255 + 0.5f); };
    return {byte(glow.R), byte(glow.G), byte(glow.B), 0};
}

/// How many frames in a row a renderer must paint the same, clear of all that changes, before it is drawn into the
/// still world, a second at the game's pace: a camera that moves by fits and starts does not send the world there and
/// back.
constexpr int QuietFrames = 30;
/// A renderer that what changes around it took back out of the still world soon after it went in, as a breathing ring
/// does to what it reaches at its largest only, waits twice as long before it goes in again, up to this many times as
/// long: each way costs the still world drawn anew.
constexpr int MostQuietWaits = 8;

/// Pictures are packed at a few sizes only, so that a zooming camera does not fill the atlas: the native size, or one
/// smaller by a whole number of quarter octaves. The number, or none for the native size: it never falls as `shown`
/// grows, and once none it stays none.
std::optional<float> PackingSteps(Vec2 shown, const Picture& picture) {
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    const float wanted = std::max(shown.X / std::max(native.X, 1.0f), shown.Y / std::max(native.Y, 1.0f));
    if (!(wanted < 1)) return std::nullopt;
    return std::ceil(std::log2(std::max(wanted, 1e-3f)) * 4);
}

/// The size that `picture` is packed at `steps` quarter octaves below its own, or at its own for none.
Vec2 PackedAt(std::optional<float> steps, const Picture& picture) {
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    if (!steps) return native;
    const float scale = std::exp2(*steps / 4);
    return {std::max(1.0f, std::round(native.X * scale)), std::max(1.0f, std::round(native.Y * scale))};
}

Vec2 PackedSize(Vec2 shown, const Picture& picture) { return PackedAt(PackingSteps(shown, picture), picture); }

/// Cuts `corners`, a convex polygon with its picture's coordinates (0 to 1, down from the top), down to the part of
/// the picture that can show, so that no pixel is filled where the picture is clear. The picture's place on each pixel
/// stays as it was, which only holds while one flat mapping from the picture to the screen serves every corner, as it
/// does for a picture spread over a quad under an orthographic camera. False when nothing of it can show.
bool TrimToShown(std::vector<Vertex>& corners, const Rect& shows, std::vector<Vertex>& trimmed,
                 std::vector<Vertex>& scratch) {
    if (shows.IsEmpty()) return false;
    const std::size_t count = corners.size();
    if (count < 3 || shows == Rect{{0, 0}, {1, 1}}) return true;
    const Vertex& first = corners.front();
    for (const Vertex& corner : corners) {
        // A colour that changes across it would be mixed anew at each cut; a picture repeated beyond its edge shows
        // its edge there.
        if (corner.Rgba != first.Rgba || corner.Grey != first.Grey) return true;
        if (corner.Uv.X < 0 || corner.Uv.X > 1 || corner.Uv.Y < 0 || corner.Uv.Y > 1) return true;
    }
    const Vec2 e1 = corners[1].Position - first.Position;
    const Vec2 e2 = corners[2].Position - first.Position;
    const Vec2 f1 = corners[1].Uv - first.Uv;
    const Vec2 f2 = corners[2].Uv - first.Uv;
    const float determinant = Cross(f1, f2);
    if (std::abs(determinant) < 1e-9f) return true;
    constexpr float Slack = 1e-2f;
    for (std::size_t i = 3; i < count; ++i) {
        const Vec2 offset = corners[i].Uv - first.Uv;
        const Vec2 mapped =
            first.Position + e1 * (Cross(offset, f2) / determinant) + e2 * (Cross(f1, offset) / determinant);
        const Vec2 miss = mapped - corners[i].Position;
        if (std::abs(miss.X) > Slack || std::abs(miss.Y) > Slack) return true;
    }

    trimmed.assign(corners.begin(), corners.end());
    // One edge of `shows` at a time: the coordinate (0 across, 1 down), the bound, and whether it is the lower one.
    const std::array<std::tuple<int, float, bool>, 4> edges{
        {{0, shows.Min.X, true}, {0, shows.Max.X, false}, {1, shows.Min.Y, true}, {1, shows.Max.Y, false}}};
    for (const auto& [axis, bound, lower] : edges) {
        const auto depth = [&](const Vertex& vertex) {
            const float value = axis == 0 ? vertex.Uv.X : vertex.Uv.Y;
            return lower ? value - bound : bound - value;
        };
        if (std::ranges::all_of(trimmed, [&](const Vertex& vertex) { return depth(vertex) >= 0; })) continue;
        scratch.clear();
        const Vertex* previous = &trimmed.back();
        for (const Vertex& vertex : trimmed) {
            const float from = depth(*previous);
            const float to = depth(vertex);
            if ((from >= 0) != (to >= 0)) {
                const float t = from / (from - to);
                Vertex cut = vertex;
                cut.Position = LerpUnclamped(previous->Position, vertex.Position, t);
                cut.Uv = LerpUnclamped(previous->Uv, vertex.Uv, t);
                (axis == 0 ? cut.Uv.X : cut.Uv.Y) = bound;
                scratch.push_back(cut);
            }
            if (to >= 0) scratch.push_back(vertex);
            previous = &vertex;
        }
        trimmed.swap(scratch);
        if (trimmed.size() < 3) return false;
    }
    // More corners would cost more than the pixels that they save.
    if (trimmed.size() <= count) corners.swap(trimmed);
    return true;
}

/// How many renderers ahead the world pass asks for what it reads of them, and how much of each it reads.
constexpr std::uint32_t Lookahead = 4;
constexpr std::size_t RendererBytes = 256;

/// Asks the processor to bring in `bytes` from `at`, ahead of reading them.
void PrefetchBytes(const void* at, std::size_t bytes) {
    const auto* first = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}

}  // namespace

/// The sorting group that a renderer belongs to, and the scene index of the group's first renderer.
struct WorldSystem::Grouping {
    SortingGroup* Group = nullptr;
    std::uint32_t First = 0;
};

/// A renderer or a mesh that is drawn in the next cameras step only.
struct WorldSystem::Once {
    Handle<Renderer> Source;
    std::shared_ptr<const Mesh> Shape;
    Mat4 Placement;
    std::optional<WorldMaterial> Material;
    Handle<Camera> Viewer;
};

/// The sorting, culling and projection of every camera, and the draw lists made from them.
class WorldSystem::Pass final : public WorldPainter {
public:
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

    struct Frame;

    /// The shapes that a renderer added to a frame, or a copy drawn once when there is no source.
    struct Run {
        const Renderer* Source = nullptr;
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        /// The source's place among the renderers, where what it projected is kept.
        std::uint32_t Slot = 0;
        /// Where the shapes are: what the renderer kept of its last painting, which the frame points into rather
        /// than copying it, or the frame itself when none.
        const Frame* From = nullptr;
    };

    /// What one camera saw in the last cameras step.
    struct Frame {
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

    /// A renderer in a sorting group sorts among the rest by the group's order and distance, and then among the
    /// group by its own.
    struct Entry {
        std::int32_t Queue;
        std::int32_t Order;
        float Distance;
        std::uint32_t Group;
        std::int32_t InnerOrder;
        float InnerDistance;
        std::uint32_t SceneIndex;
        Renderer* Source;
        const Once* Copy;
    };

    /// A cameras step makes the last projection stale, drawn or not: its pictures are let go, and what is gone is
    /// forgotten in time.
    void NextStep() {
        for (Frame& frame : frames_) frame.Clear();
        retired_.clear();
        split_ = NoSplit;
        if (++steps_ % SweepFrames == 0) SweepSilhouettes();
    }

    /// Without `withScreen` the cameras that draw into the screen see nothing; without `split` the screen's still
    /// world is not kept apart.
    void Project(std::span<Camera* const> cameras, std::span<Renderer* const> renderers,
                 std::span<const Grouping> groups, std::span<const Once> once, Vec2 screen, bool withScreen,
                 bool split) {
        frames_.resize(cameras.size());
        keeps_.resize(cameras.size());
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            if (withScreen || cameras[i]->Target) {
                ProjectCamera(*cameras[i], frames_[i], keeps_[i], renderers, groups, once);
            } else {
                Frame& frame = frames_[i];
                frame.Viewer = {};
                frame.Clear();
            }
        }
        split_ = NoSplit;
        if (withScreen && split) Split(screen);
    }

    std::span<Frame> Frames() { return frames_; }
    std::size_t SilhouetteCount() const { return silhouettes_.size(); }

    Color BackLightColor = Color::Clear();
    Vec3 BackLightDirection;
    /// Whether a part of a figure is drawn over its rim as one polygon, where it can be, rather than after it.
    bool JoinRims = true;
    /// Whether `Split` keeps the still world of the screen's first camera apart, as `WorldSystem::KeepStillWorld`
    /// asks.
    bool KeepStill = false;

    /// Whether the screen's first camera has its still world in `Still()` in this frame.
    bool IsSplit() const { return KeepStill && split_ != NoSplit; }
    const std::shared_ptr<Texture>& Still() const { return still_; }
    const Frame& SplitFrame() const { return frames_[split_]; }

    /// Fills `list` with the still world, at `size`, when `target` is its texture; false when it is not.
    bool DrawStillInto(DrawList& list, Atlas& atlas, const Texture* target, Vec2 size) {
        if (!IsSplit() || target != still_.get()) return false;
        DrawStill(list, atlas, size);
        return true;
    }

    /// `list` is reset to the target's size first.
    bool Draw(DrawList& list, Atlas& atlas, const Texture* target) {
        bool any = false;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.Target.get() != target || !frame.Viewer) continue;
            // The first camera's background is the drawer's to clear to; a later one paints its own over the rest.
            if (frame.Clears && any) {
                if (frame.Background.A >= 1) list.Cover();
                Fill(list, atlas, frame.Background);
            }
            any = true;
            if (IsSplit() && i == split_) {
                ShowStill(list);
                Emit(frame, list, atlas, Part::Moving);
            } else {
                Emit(frame, list, atlas, Part::All);
            }
        }
        return any;
    }

    /// Moves what was kept for each renderer to its place among `after`, the renderers now, from among `before`.
    void Renumber(std::span<Renderer* const> before, std::span<Renderer* const> after) {
        if (keeps_.empty()) return;
        std::unordered_map<const Renderer*, std::uint32_t> was;
        for (std::uint32_t index = 0; index < before.size(); ++index) was.emplace(before[index], index);
        for (Keeping& keeping : keeps_) {
            std::vector<Kept> moved(after.size());
            for (std::uint32_t index = 0; index < after.size(); ++index) {
                const auto found = was.find(after[index]);
                if (found != was.end() && found->second < keeping.Kept.size()) {
                    moved[index] = std::move(keeping.Kept[found->second]);
                }
            }
            keeping.Kept.swap(moved);
            // What a frame of this step may still point into stays until the next.
            for (Kept& gone : moved) {
                if (gone.Made) retired_.push_back(std::move(gone.Made));
            }
        }
    }

    // The painter.

    const Camera& Viewer() const override { return *camera_; }
    const View& Sight() const override { return view_; }

    Mat4 Placement(const Node& node) const override {
        return relocated_ ? relocation_ * node.LocalToWorld() : node.LocalToWorld();
    }

    void Polygon(std::span<const WorldVertex> corners, const AssetRef<Picture>& picture) override {
        if (picture && picture->Width > 0) {
            Shape& shape = Add(corners, Kind::Pictured);
            if (shape.Count == 0) return Drop();
            shape.Held = Hold(scratch_.Pictures, picture);
            shape.PixelSize = ShownPixels(corners, shape, *picture);
        } else if (Add(corners, Kind::Plain).Count == 0) {
            Drop();
        }
    }

    void Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Texture>& texture) override {
        Shape& shape = Add(corners, texture ? Kind::Textured : Kind::Plain);
        if (shape.Count == 0) return Drop();
        if (texture) shape.Held = Hold(scratch_.Textures, texture);
    }

    void Glyph(Vec2 pen, Font& font, std::uint32_t glyph, float pixelSize, Color color) override {
        Shape& shape = scratch_.Shapes.emplace_back();
        shape.Type = Kind::Glyph;
        shape.First = static_cast<std::uint32_t>(scratch_.Vertices.size());
        shape.Count = 1;
        shape.Face = &font;
        shape.GlyphId = glyph;
        shape.PixelSize = {pixelSize, pixelSize};
        scratch_.Vertices.push_back({pen, {}, Premultiplied(look_.Apply(color))});
    }

private:
    /// How a renderer painted when it was last seen, and for how many frames in a row it has kept still.
    struct Quiet {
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
    struct Fitted {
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

    /// What fitting `shape`, of `picture`, to `sprite` reads besides its corners.
    static Fitted::Of FitOf(const Shape& shape, const Picture* picture, const Sprite& sprite) {
        return {.Shows = picture,
                .Masking = shape.Masking,
                .Rimmed = shape.Rimmed,
                .RimShift = shape.RimShift,
                .RimColor = shape.RimColor,
                .Page = sprite.Page.get(),
                .Uv = sprite.Uv,
                .SpriteShows = sprite.Shows};
    }

    /// The size that `picture` is packed at where it is shown at `shown`, worked out once for what `fitted` was last
    /// fitted from. A part that moves is shown at a size that changes a little in every frame, and packed at the same
    /// size while the packing's steps stay.
    static Vec2 PackedFor(Fitted& fitted, Vec2 shown, const Picture& picture) {
        const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
        if (fitted.PackedFrom != native || fitted.PackedFor != shown) {
            const std::optional<float> steps = PackingSteps(shown, picture);
            if (fitted.PackedFrom != native || steps != fitted.PackedSteps) fitted.Packed = PackedAt(steps, picture);
            fitted.PackedFrom = native;
            fitted.PackedFor = shown;
            fitted.PackedSteps = steps;
        }
        return fitted.Packed;
    }

    /// What the drawing of a renderer's kept polygons added to a list, to be added again in one go while the very
    /// polygons are drawn where that drawing put them, from the same sprites, after what left the list using what it
    /// used then.
    struct Emitted {
        std::int64_t Step = -1;
        const Texture* Into = nullptr;
        Material Before;
        DrawnPiece Piece;
    };

    /// How a renderer was projected for a camera, kept while everything that it paints by stays the same: its
    /// place, its camera's view, what its `KeyPaint` gives and its look.
    struct Kept {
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
        PaintKey State;
        Bounds World;
        bool Seen = false;
        float Distance = 0;
        /// Whether `Made` holds its polygons, outlines, rim and glow included, as painted with the look below.
        bool Painted = false;
        Look Looks;
        Color BackLight;
        Vec3 BackLightDirection;
        bool JoinedRims = false;
        /// Where it lies stays the same while the renderers are numbered anew, as the runs of a frame point into it.
        std::unique_ptr<Frame> Made = std::make_unique<Frame>();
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
        Quiet Quiet;
        /// Tags what the renderer adds to the lists of its camera, frame after frame, so that the damage pass finds
        /// its triangles of the frame before at once; given when first asked for.
        std::uint64_t Tag = 0;
        /// What each of its pictured polygons came to when it was last fitted to its sprite, once asked.
        std::unique_ptr<std::vector<Fitted>> Fits;
        /// How far the parts of `Made` were drawn, at most, from where they were projected, by the drawing of the
        /// step `DrawnStep` into `DrawnInto` that held them where they were drawn before; infinity while unknown.
        float DrawnApart = std::numeric_limits<float>::infinity();
        std::int64_t DrawnStep = -1;
        const Texture* DrawnInto = nullptr;
        /// The `MadeSerial` of what that drawing drew.
        std::uint64_t DrawnSerial = 0;
        /// What that drawing added to its list, once asked.
        std::unique_ptr<Emitted> Added;
    };

    /// What is kept of the renderers for the camera of one frame, by their place among the renderers.
    struct Keeping {
        std::vector<Kept> Kept;
        const Camera* Viewer = nullptr;
        View Last;
        /// Raised whenever the camera's view changes.
        std::uint64_t ViewSerial = 0;
        /// The places among the renderers of the entries of the last step, in the order they were drawn.
        std::vector<std::uint32_t> Order;
    };

    void ProjectCamera(Camera& camera, Frame& frame, Keeping& keeping, std::span<Renderer* const> renderers,
                       std::span<const Grouping> groups, std::span<const Once> once) {
        camera_ = &camera;
        view_ = View::Of(camera);
        frame.Viewer = &camera;
        frame.Target = camera.Target;
        frame.Clears = camera.ClearsBackground;
        frame.Background = camera.Background;
        frame.Pixels = view_.Pixels;
        frame.Clear();
        if (keeping.Viewer != &camera || !SameView(keeping.Last, view_)) {
            keeping.Viewer = &camera;
            keeping.Last = view_;
            ++keeping.ViewSerial;
        }
        keeping.Kept.resize(renderers.size());
        Gather(camera, keeping, renderers, groups, once);
        if (!KeepOrder(keeping.Order)) std::ranges::sort(entries_, DrawsBefore);
        keeping.Order.clear();
        for (const Entry& entry : entries_) keeping.Order.push_back(entry.SceneIndex);
        for (const Entry& entry : entries_) PaintEntry(entry, frame, keeping);
        // The frame has its copies; the pictures of the last renderer are not held past it.
        scratch_.Clear();
    }

    /// Fills `entries_` with the running renderers that the camera sees, in the order of the scene, and the copies
    /// drawn once through it.
    void Gather(Camera& camera, Keeping& keeping, std::span<Renderer* const> renderers,
                std::span<const Grouping> groups, std::span<const Once> once) {
        entries_.clear();
        for (std::uint32_t index = 0; index < renderers.size(); ++index) {
            // Most of this loop waits on memory: each renderer, its node and what is kept of it lie apart, and
            // almost all of them are only read and found as they were. Asking for those of a few renderers ahead
            // has them at hand when their turn comes.
            if (index + 2 * Lookahead < renderers.size()) {
                PrefetchBytes(renderers[index + 2 * Lookahead], RendererBytes);
            }
            if (index + Lookahead < renderers.size()) {
                renderers[index + Lookahead]->GetNode().Prefetch();
                PrefetchBytes(&keeping.Kept[index + Lookahead], sizeof(Kept));
            }
            Renderer& renderer = *renderers[index];
            if (!renderer.IsRunning() || (camera.CullingMask >> renderer.GetNode().Layer() & 1u) == 0) continue;
            const Kept& kept = Key(renderer, keeping.Kept[index], keeping.ViewSerial);
            if (!kept.Seen) continue;
            const float distance = kept.Distance;
            const Grouping& grouping = groups[index];
            if (grouping.Group) {
                entries_.push_back({renderer.RenderQueue, grouping.Group->SortingOrder,
                                    view_.DistanceTo(grouping.Group->GetNode().Position()), grouping.First,
                                    renderer.SortingOrder, distance, index, &renderer, nullptr});
            } else {
                entries_.push_back(
                    {renderer.RenderQueue, renderer.SortingOrder, distance, index, 0, 0, index, &renderer, nullptr});
            }
        }
        for (std::uint32_t index = 0; index < once.size(); ++index) {
            const Once& copy = once[index];
            if (copy.Viewer && copy.Viewer.Get() != &camera) continue;
            if (!copy.Viewer && (camera.CullingMask & 1u) == 0) continue;
            const std::int32_t queue =
                copy.Material ? copy.Material->RenderQueue : (copy.Source ? copy.Source->RenderQueue : 2000);
            const std::int32_t order = copy.Source ? copy.Source->SortingOrder : 0;
            const float distance = view_.DistanceTo(copy.Placement.Translation());
            const auto last = static_cast<std::uint32_t>(renderers.size() + index);
            entries_.push_back({queue, order, distance, last, 0, 0, last, copy.Source.Get(), &copy});
        }
    }

    /// Adds to `frame` the run of one entry: a keyed renderer's from what it kept, painted again where nothing is kept
    /// for its key or its look, the back light or the joining of rims changed; any other renderer, and a copy,
    /// painted into the frame itself.
    void PaintEntry(const Entry& entry, Frame& frame, Keeping& keeping) {
        const auto begin = static_cast<std::uint32_t>(frame.Shapes.size());
        relocated_ = false;
        if (entry.Copy) {
            scratch_.Clear();
            PaintCopy(*entry.Copy);
            Flush(frame);
        } else {
            const Renderer& source = *entry.Source;
            Kept& kept = keeping.Kept[entry.SceneIndex];
            if (kept.Keyed) {
                if (!kept.Painted || !kept.Looks.IsOf(source, source.lit_, source.isFigurePart_) ||
                    !SameBytes(kept.BackLight, BackLightColor) ||
                    !SameBytes(kept.BackLightDirection, BackLightDirection) || kept.JoinedRims != JoinRims) {
                    look_ = Look::Of(source, source.lit_, source.isFigurePart_);
                    scratch_.Clear();
                    entry.Source->Paint(*this);
                    kept.Made->Clear();
                    Flush(*kept.Made);
                    kept.Painted = true;
                    kept.MadeShapes = static_cast<std::uint32_t>(kept.Made->Shapes.size());
                    kept.MadeSerial = ++madeSerial_;
                    kept.Looks = look_;
                    kept.BackLight = BackLightColor;
                    kept.BackLightDirection = BackLightDirection;
                    kept.JoinedRims = JoinRims;
                    kept.Measured = false;
                    // Painted where its node lies now, which may be away from where it was keyed.
                    const Node& node = entry.Source->GetNode();
                    kept.Placement = node.LocalToWorld();
                    kept.PlacedSerial = node.WorldSerial();
                    kept.DrawnApart = std::numeric_limits<float>::infinity();
                }
                if (kept.MadeShapes > 0) {
                    frame.Runs.push_back({entry.Source, 0, kept.MadeShapes, entry.SceneIndex, kept.Made.get()});
                }
                return;
            }
            look_ = Look::Of(source, source.lit_, source.isFigurePart_);
            scratch_.Clear();
            entry.Source->Paint(*this);
            Flush(frame);
        }
        const auto end = static_cast<std::uint32_t>(frame.Shapes.size());
        if (end > begin) frame.Runs.push_back({entry.Copy ? nullptr : entry.Source, begin, end, entry.SceneIndex});
    }

    /// The order in which entries are drawn. No two entries are equal in it, so there is only one sorted order.
    static bool DrawsBefore(const Entry& a, const Entry& b) {
        if (a.Queue != b.Queue) return a.Queue < b.Queue;
        if (a.Order != b.Order) return a.Order < b.Order;
        if (a.Distance != b.Distance) return a.Distance > b.Distance;
        if (a.Group != b.Group) return a.Group < b.Group;
        if (a.InnerOrder != b.InnerOrder) return a.InnerOrder < b.InnerOrder;
        if (a.InnerDistance != b.InnerDistance) return a.InnerDistance > b.InnerDistance;
        return a.SceneIndex < b.SceneIndex;
    }

    /// Puts the entries in `order`, the places among the renderers in the order of the last frame, when that holds
    /// the same entries, and mends it where a few of them changed places: in a battle at rest it is almost always
    /// still sorted, and checking it costs one pass where sorting costs many. Entries with a distance that is no
    /// number are left to the sort.
    bool KeepOrder(const std::vector<std::uint32_t>& order) {
        if (order.size() != entries_.size()) return false;
        constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t places = 0;
        for (const Entry& entry : entries_) {
            if (std::isnan(entry.Distance) || std::isnan(entry.InnerDistance)) return false;
            places = std::max(places, entry.SceneIndex + 1);
        }
        placeOf_.assign(places, None);
        for (std::uint32_t i = 0; i < entries_.size(); ++i) placeOf_[entries_[i].SceneIndex] = i;
        ordered_.clear();
        for (const std::uint32_t index : order) {
            if (index >= placeOf_.size() || placeOf_[index] == None) return false;
            ordered_.push_back(entries_[std::exchange(placeOf_[index], None)]);
        }
        if (!MendOrder(ordered_)) return false;
        entries_.swap(ordered_);
        return true;
    }

    /// Sorts `entries`, which mostly are in order already, by moving each that comes too late back to its place, as
    /// two parts of an idling figure that pass each other do: that costs what moved. False, with the entries left in
    /// some order, once more have moved than sorting them anew would cost.
    static bool MendOrder(std::vector<Entry>& entries) {
        std::size_t moves = 0;
        for (std::size_t at = 1; at < entries.size(); ++at) {
            if (!DrawsBefore(entries[at], entries[at - 1])) continue;
            const Entry moving = entries[at];
            std::size_t to = at;
            do {
                if (++moves > entries.size()) return false;
                entries[to] = entries[to - 1];
                --to;
            } while (to > 0 && DrawsBefore(moving, entries[to - 1]));
            entries[to] = moving;
        }
        return true;
    }

    /// Brings `kept` up to date with how `renderer` stands now: where it lies and whether the camera sees it are
    /// worked out again only when its key changed or it moved, and what it painted is let go when its key changed
    /// or it moved by more than its drawing would hold.
    const Kept& Key(Renderer& renderer, Kept& kept, std::uint64_t viewSerial) {
        kept.State.Restart();
        const bool keyed = renderer.KeyPaint(kept.State);
        const bool sameState = kept.State.IsSame();
        const Node& node = renderer.GetNode();
        const std::uint32_t placed = node.WorldSerial();
        const Mat4& placement = node.LocalToWorld();
        // A node whose matrix was not worked out anew lies where it lay.
        const bool moved = placed != kept.LastSerial && !(kept.LastPlacement == placement);
        if (placed != kept.LastSerial) {
            kept.LastSerial = placed;
            kept.LastPlacement = placement;
        }
        kept.Shifted = false;
        if (keyed && sameState && kept.Keyed && kept.ViewSerial == viewSerial && kept.Source.Get() == &renderer) {
            if (kept.PlacedSerial == placed || kept.Placement == placement) {
                kept.PlacedSerial = placed;
                return kept;
            }
            if (moved && IsHeldStill(renderer, kept, placement)) {
                kept.Shifted = true;
                Locate(renderer, kept);
                return kept;
            }
        }
        if (kept.Source.Get() != &renderer) {
            kept.Source = &renderer;
            kept.Quiet = {};
            kept.Tag = 0;
        }
        kept.Keyed = keyed;
        kept.ViewSerial = viewSerial;
        kept.Placement = placement;
        kept.PlacedSerial = placed;
        kept.Painted = false;
        kept.Measured = false;
        kept.Made->Clear();
        kept.DrawnApart = std::numeric_limits<float>::infinity();
        Locate(renderer, kept);
        return kept;
    }

    /// Where the renderer lies now, whether the camera sees it and how far it is.
    void Locate(const Renderer& renderer, Kept& kept) const {
        kept.World = renderer.WorldBounds();
        kept.Seen = IsSeen(kept.World);
        kept.Distance = view_.DistanceTo(kept.World.Center());
    }

    /// Whether what `kept` holds of the renderer, painted with its node at `kept.Placement`, is drawn now as it
    /// would be if painted anew with its node at `placement`: when the last step drew it, and each of its corners
    /// lies so near where that drawing put it, however its node moved since, that it is held there again. How far a
    /// corner can have moved goes by how far the node moved and how far its corners lie from it, through a camera
    /// that maps the world flat onto its screen.
    bool IsHeldStill(const Renderer& renderer, const Kept& kept, const Mat4& placement) const {
        // Room for the rounding of the projection, which the bound leaves out: of a corner's place, and of the
        // difference of two corners, which lie close together.
        constexpr float Rounding = 0.02f;
        constexpr float EdgeRounding = 1.0f / 512;
        if (!KeepStill || !kept.Painted || !view_.Orthographic || !(view_.UnitsPerPixel > 0)) return false;
        if (kept.DrawnStep != steps_ - 1 || kept.DrawnInto != camera_->Target.get()) return false;
        const float reach = renderer.CornerReach();
        if (!(reach >= 0)) return false;
        const ScreenMove move = ScreenShift(kept.Placement, placement, reach);
        return move.Most() + kept.DrawnApart <= HeldParts::Reach - Rounding &&
               SizesStay(*kept.Made, move.Turned + EdgeRounding);
    }

    /// How far on the screen, in pixels, a corner within `reach` of its node's origin can have moved at most as the
    /// node went from one place to another: as far as its origin moved across the screen, which carries every corner
    /// alike, and as far as the change of its axes, seen across the screen, can carry a point at `reach`, which is
    /// all that can change the corners' places against each other. Both infinite where either is no number.
    struct ScreenMove {
        float Carried = 0;
        float Turned = 0;

        float Most() const { return Carried + Turned; }
    };

    ScreenMove ScreenShift(const Mat4& from, const Mat4& to, float reach) const {
        const auto across = [&](int column) {
            const Vec3 change{to.M[4 * column] - from.M[4 * column], to.M[4 * column + 1] - from.M[4 * column + 1],
                              to.M[4 * column + 2] - from.M[4 * column + 2]};
            return Vec2{Dot(change, view_.Right), Dot(change, view_.Up)};
        };
        // The change of the axes as a map from the node's space to the screen's; its largest stretch is the root of
        // the larger eigenvalue of its product with its own transpose, [[a, b], [b, c]].
        float a = 0;
        float b = 0;
        float c = 0;
        for (int column = 0; column < 3; ++column) {
            const Vec2 axis = across(column);
            a += axis.X * axis.X;
            b += axis.X * axis.Y;
            c += axis.Y * axis.Y;
        }
        const float half = (a - c) / 2;
        const float stretch = std::sqrt(std::max((a + c) / 2 + std::sqrt(half * half + b * b), 0.0f));
        const ScreenMove move{across(3).Length() / view_.UnitsPerPixel, stretch * reach / view_.UnitsPerPixel};
        if (std::isfinite(move.Most())) return move;
        constexpr float Far = std::numeric_limits<float>::infinity();
        return {Far, Far};
    }

    /// Whether every shape of `made` is one whose drawing goes by its corners alone, none of them a mask, and each of
    /// its pictures would still be drawn from the same sprite with each corner moved against the others by up to
    /// `turned` pixels, which changes each edge by twice that at most: the size that a picture is packed at goes by
    /// the size that it is shown at, which goes by its edges alone, so a move that carries all its corners alike
    /// leaves it as it is.
    static bool SizesStay(const Frame& made, float turned) {
        for (const Shape& shape : made.Shapes) {
            if ((shape.Type != Kind::Plain && shape.Type != Kind::Pictured) || WritesMask(shape.Masking)) return false;
            if (shape.Type != Kind::Pictured || shape.Count < 3) continue;
            const Vertex* corners = &made.Vertices[shape.First];
            const Vec2 f1 = corners[1].Uv - corners[0].Uv;
            const Vec2 f2 = corners[2].Uv - corners[0].Uv;
            const float determinant = std::abs(Cross(f1, f2));
            // Shown at its native size whatever its corners do.
            if (determinant < 1e-9f) continue;
            // The size along each way of the picture changes with the edges.
            const Vec2 change{2 * turned * (std::abs(f1.Y) + std::abs(f2.Y)) / determinant,
                              2 * turned * (std::abs(f1.X) + std::abs(f2.X)) / determinant};
            const Picture& picture = *made.PictureOf(shape);
            const Vec2 least{std::max(shape.PixelSize.X - change.X, 0.0f),
                             std::max(shape.PixelSize.Y - change.Y, 0.0f)};
            // The packing goes with the shown size: the same at both ends, the same between them.
            if (PackingSteps(least, picture) != PackingSteps(shape.PixelSize + change, picture)) return false;
        }
        return true;
    }

    /// Forgets the silhouettes of pictures that are gone.
    void SweepSilhouettes() {
        std::erase_if(silhouettes_, [](const auto& entry) { return entry.second.first.expired(); });
    }

    /// Sorts the screen's first camera's renderers into the still world and the rest. Drawing the still ones first,
    /// in their order, and the rest over them in theirs, gives the same pixels as drawing all in order as long as no
    /// still renderer overlaps one of the rest that comes before it. So a renderer is still when it has painted the
    /// same for some frames in a row, clear of all that changed before it, and when none of the rest before it
    /// overlaps it.
    void Split(Vec2 screen) {
        split_ = NoSplit;
        if (!KeepStill) return;
        const auto first =
            std::ranges::find_if(frames_, [](const Frame& frame) { return frame.Viewer && !frame.Target; });
        if (first == frames_.end() || !first->Clears || first->Pixels != screen) return;
        if (!IsWholePixels(screen)) return;
        const int width = static_cast<int>(screen.X);
        const int height = static_cast<int>(screen.Y);
        if (!still_ || still_->Width != width || still_->Height != height) {
            still_ = std::make_shared<Texture>(width, height, Texture::Use::Target);
        }
        split_ = static_cast<std::size_t>(first - frames_.begin());
        ++splits_;
        const Frame& frame = *first;
        isStill_.assign(frame.Runs.size(), false);
        over_.Clear();
        changing_.Clear();
        stillMade_.clear();
        stillKnown_ = true;
        std::vector<Kept>& kept = keeps_[split_].Kept;
        for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
            const Run& run = frame.Runs[index];
            bool plain = false;
            std::uint64_t hash = 0;
            Rect bounds;
            // What a renderer kept from the last frame is measured once.
            Kept* keptRun = run.Source && run.Slot < kept.size() && kept[run.Slot].Keyed && kept[run.Slot].Painted
                                ? &kept[run.Slot]
                                : nullptr;
            if (keptRun && keptRun->Measured) {
                plain = keptRun->Plain;
                hash = keptRun->Hash;
                bounds = keptRun->Area;
            } else {
                Measure(frame, run, plain, hash, bounds);
                if (keptRun) {
                    keptRun->Measured = true;
                    keptRun->Plain = plain;
                    keptRun->Hash = hash;
                    keptRun->Area = bounds;
                }
            }
            bool same = false;
            bool still = false;
            if (run.Source) {
                Quiet& quiet = kept[run.Slot].Quiet;
                // One that moved paints anew, whether or not its drawing held what it kept.
                same = plain && quiet.Seen == splits_ - 1 && quiet.Hash == hash && !kept[run.Slot].Shifted;
                quiet.Hash = hash;
                quiet.Seen = splits_;
                const int wait = QuietFrames * quiet.Waits;
                quiet.Frames = same && !changing_.Overlaps(bounds) ? std::min(quiet.Frames + 1, wait) : 0;
                still = quiet.Frames >= wait && !over_.Overlaps(bounds);
                if (still) {
                    quiet.Still = std::min(quiet.Still + 1, wait);
                } else if (quiet.Still > 0) {
                    // What changes around it counts, not a change of its own or of the view.
                    if (same) quiet.Waits = quiet.Still < wait ? std::min(quiet.Waits * 2, MostQuietWaits) : 1;
                    quiet.Still = 0;
                }
            }
            if (still) {
                isStill_[index] = true;
                if (keptRun) {
                    stillMade_.push_back(keptRun->MadeSerial);
                } else {
                    stillKnown_ = false;
                }
                continue;
            }
            over_.Add(bounds);
            if (!same) changing_.Add(bounds);
        }
        // While nothing keeps still, as while the camera moves, the screen draws the world as it is.
        if (std::ranges::find(isStill_, true) == isStill_.end()) split_ = NoSplit;
    }

    /// What holds the shapes of a run of `frame`.
    static const Frame& ShapesOf(const Frame& frame, const Run& run) { return run.From ? *run.From : frame; }

    /// Whether a run of the frame can go into the still world, a hash of what it paints, and where it lies, with a
    /// pixel more all round.
    static void Measure(const Frame& frame, const Run& run, bool& plain, std::uint64_t& hash, Rect& bounds) {
        const Frame& from = ShapesOf(frame, run);
        plain = run.Source != nullptr;
        hash = run.End - run.Begin;
        bounds = Spread::Nothing();
        for (std::uint32_t index = run.Begin; index < run.End; ++index) {
            const Shape& shape = from.Shapes[index];
            // What it draws only where a mask lets it, or from a texture that may change under it, or as glyphs
            // whose size the atlas gives, goes over the still world.
            plain = plain && (shape.Type == Kind::Plain || shape.Type == Kind::Pictured) && shape.Masking == Stencil{};
            hash = MixHash(hash, static_cast<std::uint64_t>(shape.Type) | std::uint64_t{shape.Count} << 8);
            const Picture* picture = shape.Type == Kind::Pictured ? from.PictureOf(shape).Get() : nullptr;
            const Texture* texture = shape.Type == Kind::Textured ? from.TextureOf(shape).get() : nullptr;
            hash = MixHash(hash, std::bit_cast<std::uintptr_t>(picture));
            hash = MixHash(hash, std::bit_cast<std::uintptr_t>(texture));
            hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(shape.PixelSize.X)} << 32 |
                                     std::bit_cast<std::uint32_t>(shape.PixelSize.Y));
            if (shape.Rimmed) {
                hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(shape.RimShift.X)} << 32 |
                                         std::bit_cast<std::uint32_t>(shape.RimShift.Y));
                hash = MixHash(hash, std::bit_cast<std::uint32_t>(shape.RimColor));
            }
            for (std::uint32_t i = shape.First; i < shape.First + shape.Count; ++i) {
                const Vertex& vertex = from.Vertices[i];
                plain = plain && std::isfinite(vertex.Position.X) && std::isfinite(vertex.Position.Y);
                bounds.Min = {std::min(bounds.Min.X, vertex.Position.X), std::min(bounds.Min.Y, vertex.Position.Y)};
                bounds.Max = {std::max(bounds.Max.X, vertex.Position.X), std::max(bounds.Max.Y, vertex.Position.Y)};
                // Its rim reaches as far as its picture moved by the rim's shift.
                if (shape.Rimmed) {
                    const Vec2 moved = vertex.Position + shape.RimShift;
                    bounds.Min = {std::min(bounds.Min.X, moved.X), std::min(bounds.Min.Y, moved.Y)};
                    bounds.Max = {std::max(bounds.Max.X, moved.X), std::max(bounds.Max.Y, moved.Y)};
                }
                // A glyph is given by its pen, and its quad lies within twice its size of it.
                if (shape.Type == Kind::Glyph) {
                    const Vec2 reach = shape.PixelSize * 2;
                    bounds.Min = {std::min(bounds.Min.X, vertex.Position.X - reach.X),
                                  std::min(bounds.Min.Y, vertex.Position.Y - reach.Y)};
                    bounds.Max = {std::max(bounds.Max.X, vertex.Position.X + reach.X),
                                  std::max(bounds.Max.Y, vertex.Position.Y + reach.Y)};
                }
                hash = MixVertex(hash, vertex);
            }
        }
        // A pixel more all round, for the rounding of the edges.
        bounds.Min = bounds.Min - Vec2{1, 1};
        bounds.Max = bounds.Max + Vec2{1, 1};
    }

    /// Fills `list` with the still world, at `size`. While it is made of the very polygons that made the list before,
    /// which draws from sprites that the atlas still holds where it held them, that list serves again: it is copied
    /// unless `list` holds it already, and keeps its serial, so that the window sees at once that the texture needs
    /// nothing drawn.
    void DrawStill(DrawList& list, Atlas& atlas, Vec2 size) {
        StillDrawn& drawn = stillDrawn_;
        const auto stillHeld = [&](const StillDrawn::Used& used) {
            const Sprite& sprite = atlas.Get(used.Source, used.Size);
            return sprite.Page.get() == used.Page && sprite.Uv == used.Uv && sprite.Shows == used.Shows;
        };
        // Sprites on the atlas's shared pages stay where they are while its generation does, and one on a page of
        // its own is let go only after some seconds unasked: so the sprites are asked for again every so often, as
        // drawing the list anew would, so that the atlas keeps them, and not in every frame.
        const bool same = stillKnown_ && drawn.Known && drawn.Made == stillMade_ && drawn.From == &atlas &&
                          drawn.Generation == atlas.Generation() && drawn.List.TargetSize() == size;
        if (same && ++drawn.Unasked < StillAskFrames) {
            if (list.Serial() != drawn.List.Serial()) list = drawn.List;
            return;
        }
        drawn.Unasked = 0;
        if (same && std::ranges::all_of(drawn.Sprites, stillHeld)) {
            if (list.Serial() != drawn.List.Serial()) list = drawn.List;
            return;
        }
        list.Reset(size);
        drawn.Sprites.clear();
        usedSprites_ = stillKnown_ ? &drawn.Sprites : nullptr;
        Emit(frames_[split_], list, atlas, Part::Still);
        usedSprites_ = nullptr;
        drawn.Known = stillKnown_;
        if (!drawn.Known) {
            drawn.List.Reset({});
            drawn.Sprites.clear();
            return;
        }
        drawn.Made = stillMade_;
        drawn.From = &atlas;
        drawn.Generation = atlas.Generation();
        drawn.List = list;
    }

    /// The still world under the rest of the screen, texel for pixel: its texture is upside down.
    void ShowStill(DrawList& list) const {
        list.Use(still_, false, false);
        list.AddTexelForPixel();
    }

    void PaintCopy(const Once& copy) {
        const Color lit = copy.Source ? copy.Source->lit_ : Color::White();
        if (copy.Source) {
            look_ =
                copy.Material ? Look::Of(*copy.Material, lit) : Look::Of(*copy.Source, lit, copy.Source->isFigurePart_);
            relocated_ = true;
            relocation_ = copy.Placement * copy.Source->GetNode().WorldToLocal();
            copy.Source->Paint(*this);
        } else if (copy.Shape && copy.Material) {
            look_ = Look::Of(*copy.Material, lit);
            PaintMesh(*copy.Shape, copy.Placement);
        }
    }

    void PaintMesh(const Mesh& mesh, const Mat4& placement) {
        const bool hasUvs = mesh.Uvs.size() == mesh.Positions.size();
        const bool hasColors = mesh.Colors.size() == mesh.Positions.size();
        std::array<WorldVertex, 3> corners;
        for (std::size_t first = 0; first + 2 < mesh.Indices.size(); first += 3) {
            bool valid = true;
            for (std::size_t corner = 0; corner < 3 && valid; ++corner) {
                const std::uint32_t index = mesh.Indices[first + corner];
                valid = index < mesh.Positions.size();
                if (valid) {
                    corners[corner] = {placement.TransformPoint(mesh.Positions[index]),
                                       hasUvs ? mesh.Uvs[index] : Vec2{},
                                       hasColors ? mesh.Colors[index] : Color::White()};
                }
            }
            if (valid) Polygon(corners, AssetRef<Picture>());
        }
    }

    bool IsSeen(const Bounds& bounds) const {
        // An orthographic camera maps the world flat onto its screen, and the box's corners on the screen lie about
        // where its centre lands, as far out on each axis as its half size reaches along it.
        if (view_.Orthographic && view_.UnitsPerPixel > 0 && IsFinite(bounds.Min) && IsFinite(bounds.Max)) {
            const Vec3 size = bounds.Max - bounds.Min;
            const Vec3 half{std::abs(size.X) * 0.5f, std::abs(size.Y) * 0.5f, std::abs(size.Z) * 0.5f};
            const Vec3 centre = view_.ToScreen(bounds.Center());
            const auto reach = [&](Vec3 axis) {
                return std::abs(axis.X) * half.X + std::abs(axis.Y) * half.Y + std::abs(axis.Z) * half.Z;
            };
            const float across = reach(view_.Right) / view_.UnitsPerPixel;
            const float up = reach(view_.Up) / view_.UnitsPerPixel;
            const float deep = reach(view_.Forward);
            if (std::isfinite(across) && std::isfinite(up) && std::isfinite(deep) && IsFinite(centre)) {
                if (centre.Z + deep < view_.Near || centre.Z - deep > view_.Far) return false;
                return centre.X + across >= 0 && centre.Y + up >= 0 && centre.X - across <= view_.Pixels.X &&
                       centre.Y - up <= view_.Pixels.Y;
            }
        }
        Rect area{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                  {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
        float nearest = std::numeric_limits<float>::max();
        float farthest = std::numeric_limits<float>::lowest();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{i & 1 ? bounds.Max.X : bounds.Min.X, i & 2 ? bounds.Max.Y : bounds.Min.Y,
                              i & 4 ? bounds.Max.Z : bounds.Min.Z};
            const Vec3 shown = view_.ToScreen(corner);
            nearest = std::min(nearest, shown.Z);
            farthest = std::max(farthest, shown.Z);
            area.Min = {std::min(area.Min.X, shown.X), std::min(area.Min.Y, shown.Y)};
            area.Max = {std::max(area.Max.X, shown.X), std::max(area.Max.Y, shown.Y)};
        }
        if (farthest < view_.Near || nearest > view_.Far) return false;
        // Part of a perspective box may lie behind the camera, where the projection turns over.
        if (!view_.Orthographic && nearest < view_.Near) return true;
        return area.Max.X >= 0 && area.Max.Y >= 0 && area.Min.X <= view_.Pixels.X && area.Min.Y <= view_.Pixels.Y;
    }

    Shape& Add(std::span<const WorldVertex> corners, Kind kind) {
        Shape& shape = scratch_.Shapes.emplace_back();
        shape.Type = kind;
        shape.First = static_cast<std::uint32_t>(scratch_.Vertices.size());
        shape.Masking = look_.Masking;
        if (corners.size() < 3) return shape;
        // Most polygons have one colour at every corner, which the look turns into the same bytes each time.
        const Color* lastTint = nullptr;
        std::array<std::uint8_t, 4> rgba{};
        for (const WorldVertex& corner : corners) {
            const Vec3 shown = view_.ToScreen(corner.Position);
            if (!view_.Orthographic && shown.Z < view_.Near) {
                scratch_.Vertices.resize(shape.First);
                return shape;
            }
            if (!lastTint || std::memcmp(lastTint, &corner.Tint, sizeof(Color)) != 0) {
                rgba = Premultiplied(look_.Apply(corner.Tint));
                lastTint = &corner.Tint;
            }
            scratch_.Vertices.push_back({shown.XY(), corner.Uv, rgba});
        }
        // A polygon drawn down to a point, as one hidden by a scale of nothing is, fills no pixel; nor do its
        // outline, rim and glow, which are copies of it moved. Left in, it would cost its triangles, and go in and
        // out of the still world, which is drawn anew each time, as something that changes reaches that point.
        const std::span<const Vertex> placed(&scratch_.Vertices[shape.First], corners.size());
        if (std::ranges::all_of(placed,
                                [&](const Vertex& vertex) { return vertex.Position == placed.front().Position; })) {
            scratch_.Vertices.resize(shape.First);
            return shape;
        }
        shape.Count = static_cast<std::uint32_t>(corners.size());
        return shape;
    }

    void Drop() { scratch_.Shapes.pop_back(); }

    /// The size in pixels that the whole picture has where the polygon shows it.
    Vec2 ShownPixels(std::span<const WorldVertex> corners, const Shape& shape, const Picture& picture) const {
        const Vertex* shown = &scratch_.Vertices[shape.First];
        const Vec2 e1 = shown[1].Position - shown[0].Position;
        const Vec2 e2 = shown[2].Position - shown[0].Position;
        const Vec2 f1 = corners[1].Uv - corners[0].Uv;
        const Vec2 f2 = corners[2].Uv - corners[0].Uv;
        const float determinant = Cross(f1, f2);
        const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
        if (std::abs(determinant) < 1e-9f) return native;
        // The screen's change along u and along v over the whole picture.
        const Vec2 alongU = (e1 * f2.Y - e2 * f1.Y) * (1 / determinant);
        const Vec2 alongV = (e2 * f1.X - e1 * f2.X) * (1 / determinant);
        return {alongU.Length(), alongV.Length()};
    }

    /// Moves the renderer's polygons into the frame, between its outline and its glow.
    void Flush(Frame& frame) {
        const Frame& painted = scratch_;
        if (painted.Shapes.empty()) return;
        // The frame holds what the renderer's polygons show, each once, and its copies point into that.
        pictureBase_ = static_cast<std::uint32_t>(frame.Pictures.size());
        textureBase_ = static_cast<std::uint32_t>(frame.Textures.size());
        frame.Pictures.insert(frame.Pictures.end(), painted.Pictures.begin(), painted.Pictures.end());
        frame.Textures.insert(frame.Textures.end(), painted.Textures.begin(), painted.Textures.end());
        silhouetteHeld_.assign(painted.Pictures.size(), NotHeld);
        if (look_.OutlineWidth > 0 && look_.OutlineColor.A > 0) {
            const float pixels = look_.OutlineWidth / view_.UnitsPerPixel;
            const auto color = Premultiplied(look_.OutlineColor.WithAlpha(look_.OutlineColor.A * look_.Opacity));
            for (const Vec2 step : OutlineSteps) Copy(frame, step * pixels, color, true);
        }
        const std::optional<Rim> rim = look_.BackLit ? BackLight() : std::nullopt;
        const bool joined = rim && JoinRims && JoinsRim(painted);
        if (rim && !joined) Copy(frame, rim->Shift, rim->Color, true);
        const std::size_t parts = frame.Shapes.size();
        Copy(frame, {}, std::nullopt, false);
        if (joined) {
            Shape& part = frame.Shapes[parts];
            part.Rimmed = true;
            part.RimShift = rim->Shift;
            part.RimColor = rim->Color;
        }
        if (look_.Glows()) Copy(frame, {}, Additive(look_.Glow(), look_.Opacity), true);
    }

    /// Behind a part of a figure, its silhouette moved towards where the back light comes from, in the light's colour.
    struct Rim {
        Vec2 Shift;
        std::array<std::uint8_t, 4> Color;
    };

    /// The part's rim on the side where the back light comes from, if it shows one.
    std::optional<Rim> BackLight() const {
        const Color light = BackLightColor;
        if (light.A <= 0) return std::nullopt;
        // The way it shines, across the camera's screen; one that shines straight at the camera rims nothing.
        const Vec2 across{Dot(BackLightDirection, view_.Right), Dot(BackLightDirection, view_.Up)};
        if (across.Length() < 1e-4f) return std::nullopt;
        return Rim{across * (-BackLightRim / view_.UnitsPerPixel / across.Length()),
                   Premultiplied(light.WithAlpha(light.A * BackLightStrength * look_.Opacity))};
    }

    /// Whether the renderer painted one polygon that can be drawn over its rim in one go: a quad of one colour that
    /// spreads an upright rectangle of its picture flat over it, so that each pixel finds where it reads the picture,
    /// and where the picture and its rim stop, from the corners alone. Of several polygons, every rim comes before
    /// every one of them.
    static bool JoinsRim(const Frame& painted) {
        if (painted.Shapes.size() != 1) return false;
        const Shape& shape = painted.Shapes.front();
        if (shape.Type != Kind::Pictured || shape.Masking != Stencil{} || shape.Count != 4) return false;
        const std::span<const Vertex> corners(&painted.Vertices[shape.First], shape.Count);
        Rect uv{corners[0].Uv, corners[0].Uv};
        for (const Vertex& corner : corners) {
            if (corner.Rgba != corners[0].Rgba || corner.Grey != corners[0].Grey) return false;
            if (!(corner.Uv.X >= 0 && corner.Uv.X <= 1 && corner.Uv.Y >= 0 && corner.Uv.Y <= 1)) return false;
            uv.Min = {std::min(uv.Min.X, corner.Uv.X), std::min(uv.Min.Y, corner.Uv.Y)};
            uv.Max = {std::max(uv.Max.X, corner.Uv.X), std::max(uv.Max.Y, corner.Uv.Y)};
        }
        if (uv.IsEmpty()) return false;
        // Each corner on a corner of the rectangle, and each edge along one of its sides.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec2 at = corners[i].Uv;
            const Vec2 next = corners[(i + 1) % corners.size()].Uv;
            if ((at.X != uv.Min.X && at.X != uv.Max.X) || (at.Y != uv.Min.Y && at.Y != uv.Max.Y)) return false;
            if ((at.X == next.X) == (at.Y == next.Y)) return false;
        }
        // One flat mapping from the picture to the screen serves every corner.
        const Vec2 e1 = corners[1].Position - corners[0].Position;
        const Vec2 e2 = corners[2].Position - corners[0].Position;
        const Vec2 f1 = corners[1].Uv - corners[0].Uv;
        const Vec2 f2 = corners[2].Uv - corners[0].Uv;
        const float determinant = Cross(f1, f2);
        if (std::abs(determinant) < 1e-9f) return false;
        const Vec2 offset = corners[3].Uv - corners[0].Uv;
        const Vec2 mapped =
            corners[0].Position + e1 * (Cross(offset, f2) / determinant) + e2 * (Cross(f1, offset) / determinant);
        constexpr float Slack = 1e-2f;
        const Vec2 miss = mapped - corners[3].Position;
        return std::abs(miss.X) <= Slack && std::abs(miss.Y) <= Slack;
    }

    /// Turns `corners_`, the polygon of a rimmed shape on its page, which spreads an upright rectangle of the page flat
    /// over it, into one that covers it and its rim, with what the drawer needs to draw both. False where the polygon
    /// has no area.
    bool JoinRim(const Shape& shape) {
        if (corners_.size() < 3) return false;
        const Vertex first = corners_[0];
        const Vec2 e1 = corners_[1].Position - first.Position;
        const Vec2 e2 = corners_[2].Position - first.Position;
        const Vec2 f1 = corners_[1].Uv - first.Uv;
        const Vec2 f2 = corners_[2].Uv - first.Uv;
        const float pixels = Cross(e1, e2);
        const float texels = Cross(f1, f2);
        if (!(std::abs(pixels) > 1e-6f) || !(std::abs(texels) > 1e-12f)) return false;
        // The step across the page that the rim's shift makes on the screen.
        const Vec2 shift = shape.RimShift;
        const Vec2 back = f1 * (Cross(shift, e2) / pixels) + f2 * (Cross(e1, shift) / pixels);
        Rect reads{first.Uv, first.Uv};
        for (const Vertex& corner : corners_) {
            reads.Min = {std::min(reads.Min.X, corner.Uv.X), std::min(reads.Min.Y, corner.Uv.Y)};
            reads.Max = {std::max(reads.Max.X, corner.Uv.X), std::max(reads.Max.Y, corner.Uv.Y)};
        }
        // The rectangle of the page that holds the polygon's and its rim's, which is a quad on the screen: two
        // triangles, where the least polygon round both takes four, for a pixel or two more at two of its corners.
        const Rect covers{{std::min(reads.Min.X, reads.Min.X + back.X), std::min(reads.Min.Y, reads.Min.Y + back.Y)},
                          {std::max(reads.Max.X, reads.Max.X + back.X), std::max(reads.Max.Y, reads.Max.Y + back.Y)}};
        const auto at = [&](Vec2 uv) {
            const Vec2 offset = uv - first.Uv;
            Vertex corner = first;
            corner.Position = first.Position + e1 * (Cross(offset, f2) / texels) + e2 * (Cross(f1, offset) / texels);
            corner.Uv = uv;
            corner.Rim = shape.RimColor;
            corner.RimShift = back;
            corner.Reads = reads;
            return corner;
        };
        const std::array<Vertex, 4> around{at(covers.Min), at({covers.Max.X, covers.Min.Y}), at(covers.Max),
                                           at({covers.Min.X, covers.Max.Y})};
        // Its two triangles meet on the diagonal from its first corner, and the renderer shades the blocks of pixels
        // along that for each of them: the diagonal that crosses fewer rows and columns costs less.
        const auto across = [](Vec2 step) { return std::abs(step.X) + std::abs(step.Y); };
        const std::size_t start =
            across(around[3].Position - around[1].Position) < across(around[2].Position - around[0].Position) ? 1 : 0;
        corners_.clear();
        for (std::size_t i = 0; i < around.size(); ++i) corners_.push_back(around[(start + i) % around.size()]);
        return true;
    }

    /// Where in the frame's `Pictures` a copy of `shape` points: at its own picture, or at its silhouette.
    std::uint32_t HeldIn(Frame& frame, const Shape& shape, bool silhouette) {
        switch (shape.Type) {
            case Kind::Pictured: {
                if (!silhouette) return pictureBase_ + shape.Held;
                std::uint32_t& held = silhouetteHeld_[shape.Held];
                if (held == NotHeld) {
                    held = static_cast<std::uint32_t>(frame.Pictures.size());
                    frame.Pictures.push_back(SilhouetteOf(scratch_.PictureOf(shape)));
                }
                return held;
            }
            case Kind::Textured: return textureBase_ + shape.Held;
            default: return shape.Held;
        }
    }

    /// Adds the painted polygons, moved by `offset`, in `color` if one is given, and as silhouettes if asked.
    void Copy(Frame& frame, Vec2 offset, std::optional<std::array<std::uint8_t, 4>> color, bool silhouette) {
        const Frame& painted = scratch_;
        if (!color && !silhouette && offset == Vec2{}) {
            // As they are: the corners in one go, and the polygons pointing into them.
            const auto base = static_cast<std::uint32_t>(frame.Vertices.size());
            frame.Vertices.insert(frame.Vertices.end(), painted.Vertices.begin(), painted.Vertices.end());
            for (const Shape& shape : painted.Shapes) {
                Shape& copy = frame.Shapes.emplace_back(shape);
                copy.First = base + shape.First;
                copy.Held = HeldIn(frame, shape, false);
            }
            return;
        }
        for (const Shape& shape : painted.Shapes) {
            Shape& copy = frame.Shapes.emplace_back(shape);
            copy.First = static_cast<std::uint32_t>(frame.Vertices.size());
            copy.Held = HeldIn(frame, shape, silhouette);
            for (std::uint32_t i = 0; i < shape.Count; ++i) {
                Vertex vertex = painted.Vertices[shape.First + i];
                vertex.Position = vertex.Position + offset;
                if (color) vertex.Rgba = *color;
                frame.Vertices.push_back(vertex);
            }
        }
    }

    /// Holds `asset` for the shape just painted: the same as the one before it takes no more room.
    template <class Pointer>
    static std::uint32_t Hold(std::vector<Pointer>& held, const Pointer& asset) {
        if (held.empty() || !(held.back() == asset)) held.push_back(asset);
        return static_cast<std::uint32_t>(held.size() - 1);
    }

    /// The picture in white, with its own coverage: what outlines and glows are drawn with.
    const AssetRef<Picture>& SilhouetteOf(const AssetRef<Picture>& picture) {
        auto& entry = silhouettes_[picture.Get()];
        if (entry.first.lock() != picture.Pointer()) {
            auto white = std::make_shared<Picture>();
            white->Width = picture->Width;
            white->Height = picture->Height;
            white->Density = picture->Density;
            white->IsOpaque = picture->IsOpaque;
            white->Name = picture->Name + " silhouette";
            white->Pixels.resize(picture->Pixels.size());
            for (std::size_t i = 3; i < picture->Pixels.size(); i += 4) {
                const std::uint8_t alpha = picture->Pixels[i];
                std::fill_n(white->Pixels.begin() + static_cast<std::ptrdiff_t>(i - 3), 4, alpha);
            }
            entry = {picture.Pointer(), AssetRef<Picture>(std::move(white))};
        }
        return entry.second;
    }

    void Fill(DrawList& list, Atlas& atlas, Color color) const {
        list.Use(atlas.PageLike(list.CurrentTexture().get()));
        const Vec2 size = list.TargetSize();
        const auto rgba = Premultiplied(color);
        const std::array<Vertex, 4> quad{{{{0, 0}, Atlas::WhiteUv, rgba},
                                          {{size.X, 0}, Atlas::WhiteUv, rgba},
                                          {size, Atlas::WhiteUv, rgba},
                                          {{0, size.Y}, Atlas::WhiteUv, rgba}}};
        list.Add(quad);
    }

    /// Which shapes of a frame `Emit` adds.
    enum class Part : std::uint8_t { All, Still, Moving };

    void Emit(const Frame& frame, DrawList& list, Atlas& atlas, Part part) {
        const auto isWanted = [&](std::size_t run) {
            return part == Part::All || isStill_[run] == (part == Part::Still);
        };
        // The shapes of the wanted runs, in the frame's order, each with what holds it, its renderer and its place
        // among the renderer's shapes.
        const auto eachShape = [&](const auto& call) {
            for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
                if (!isWanted(index)) continue;
                const Run& run = frame.Runs[index];
                const Frame& from = ShapesOf(frame, run);
                for (std::uint32_t at = run.Begin; at < run.End; ++at) {
                    call(from, from.Shapes[at], run.Source, at - run.Begin);
                }
            }
        };
        HeldParts* held = HeldFor(frame, part);
        // How far the run drawn last was drawn from where it was projected, and whether it is drawn from the very
        // polygons that the drawing of the step before placed.
        float drawnApart = 0;
        bool asBefore = false;
        // Whether a part of the run drawn last was fitted anew, or drawn without being fitted, or the run has a part
        // more or fewer than when its parts were last fitted: while none of that is so, the run adds what it added
        // then.
        bool refitted = false;
        const Picture* lastPicture = nullptr;
        Vec2 lastShown;
        Vec2 lastSize;
        // The size that the last picture was packed at, for its size and the size it was shown at.
        int packedWidth = -1;
        int packedHeight = -1;
        Vec2 packed;
        const Sprite* sprite = nullptr;
        // What is opaque at the bottom of the list, the ground most of all, is drawn without blending, which costs
        // the software renderer far less.
        bool isBottom = list.Vertices().empty();
        // The corners of a pictured shape, placed, onto its sprite's page, with the list set to use that: false when
        // nothing of it is drawn. What was fitted alike before is taken as it came out then.
        const auto fit = [&](const Shape& shape, const AssetRef<Picture>& picture, Fitted* fitted) {
            const Fitted::Of of = FitOf(shape, picture.Get(), *sprite);
            if (fitted) {
                fitted->On = &atlas;
                fitted->Generation = atlas.Generation();
                fitted->Shared = !sprite->IsAlone;
            }
            if (fitted && fitted->Known && fitted->From == of && fitted->Placed.size() == corners_.size() &&
                std::memcmp(fitted->Placed.data(), corners_.data(), corners_.size() * sizeof(Vertex)) == 0) {
                if (fitted->Used) list.Use(sprite->Page, true, true, shape.Rimmed);
                if (fitted->Added) corners_.assign(fitted->Corners.begin(), fitted->Corners.end());
                return fitted->Added;
            }
            refitted = true;
            if (fitted) {
                fitted->Known = true;
                fitted->Placed.assign(corners_.begin(), corners_.end());
                fitted->From = of;
                fitted->Used = fitted->Added = false;
            }
            if (!sprite->Page) return false;
            if (shape.Masking.Write == StencilWrite::None && !TrimToShown(corners_, sprite->Shows, trimmed_, cut_)) {
                return false;
            }
            list.Use(sprite->Page, true, true, shape.Rimmed);
            if (fitted) fitted->Used = true;
            const Rect& uv = sprite->Uv;
            for (Vertex& corner : corners_) {
                corner.Uv = {Lerp(uv.Min.X, uv.Max.X, corner.Uv.X), Lerp(uv.Max.Y, uv.Min.Y, corner.Uv.Y)};
            }
            if (shape.Rimmed && !JoinRim(shape)) return false;
            if (fitted) {
                fitted->Added = true;
                fitted->Corners.assign(corners_.begin(), corners_.end());
            }
            return true;
        };
        // The shape's corners into `corners_`, on its picture's page; false when there is nothing to draw.
        const auto prepare = [&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth,
                                 std::vector<Fitted>* fits) {
            const Vertex* source = &from.Vertices[shape.First];
            corners_.assign(source, source + shape.Count);
            if (held && painter) {
                const HeldParts::Look look = HeldLook(from, shape);
                const std::optional<float> again =
                    asBefore ? held->PlaceAgain(painter, nth, look, corners_) : std::nullopt;
                drawnApart = std::max(drawnApart, again ? *again : held->Place(painter, nth, look, corners_));
            }
            isBottom = isBottom && shape.Type == Kind::Plain && shape.Masking == Stencil{} &&
                       std::ranges::all_of(corners_, [](const Vertex& corner) { return corner.Rgba[3] == 255; });
            refitted = refitted || shape.Type != Kind::Pictured || !fits || nth >= fits->size();
            switch (shape.Type) {
                case Kind::Plain:
                    list.Use(atlas.PageLike(list.CurrentTexture().get()), !isBottom);
                    for (Vertex& corner : corners_) corner.Uv = Atlas::WhiteUv;
                    break;
                case Kind::Textured: list.Use(from.TextureOf(shape)); break;
                case Kind::Pictured: {
                    const AssetRef<Picture>& picture = from.PictureOf(shape);
                    Fitted* fitted = fits && nth < fits->size() ? &(*fits)[nth] : nullptr;
                    if (fitted) {
                        packed = PackedFor(*fitted, shape.PixelSize, *picture);
                        packedWidth = -1;
                    } else if (picture->Width != packedWidth || picture->Height != packedHeight ||
                               shape.PixelSize != lastShown) {
                        // The copies that outline or rim a polygon show its picture, or its silhouette of the same
                        // size, at its size, one after another.
                        packed = PackedSize(shape.PixelSize, *picture);
                        packedWidth = picture->Width;
                        packedHeight = picture->Height;
                    }
                    const Vec2 size = packed;
                    if (picture.Get() != lastPicture || size != lastSize) {
                        sprite = &atlas.Get(picture, size);
                        lastPicture = picture.Get();
                        lastSize = size;
                        if (usedSprites_) {
                            usedSprites_->push_back({picture, size, sprite->Page.get(), sprite->Uv, sprite->Shows});
                        }
                    }
                    lastShown = shape.PixelSize;
                    if (!fit(shape, picture, fitted)) return false;
                    break;
                }
                case Kind::Glyph: {
                    lastPicture = nullptr;
                    const Vertex pen = corners_.front();
                    if (!EmitGlyph(shape, pen, list, atlas)) return false;
                    break;
                }
            }
            return true;
        };
        bool marked = false;
        // Whether the last shape drawn was added to the list, which then uses what it set.
        bool added = false;
        // The still world is drawn upside down into its texture, which the drawer turns over, so that its edges
        // fall on the same pixels as on the screen.
        const float height = list.TargetSize().Y;
        const auto draw = [&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth,
                              std::vector<Fitted>* fits) {
            added = prepare(from, shape, painter, nth, fits);
            if (!added) return;
            if (part == Part::Still) {
                for (Vertex& corner : corners_) corner.Position.Y = height - corner.Position.Y;
            }
            list.Masking = shape.Masking;
            list.Add(corners_);
            marked = marked || shape.Masking.Write == StencilWrite::Set;
        };
        // What each renderer adds is tagged as its own, which the damage pass compares with what the same tag held in
        // the frame before as a whole.
        const auto frameIndex = static_cast<std::size_t>(&frame - frames_.data());
        std::vector<Kept>* kept =
            part != Part::Still && &frame >= frames_.data() && frameIndex < frames_.size() && frameIndex < keeps_.size()
                ? &keeps_[frameIndex].Kept
                : nullptr;
        for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
            if (!isWanted(index)) continue;
            const Run& run = frame.Runs[index];
            const Frame& from = ShapesOf(frame, run);
            const DrawList::Mark start = list.Here();
            const bool keeps = kept && run.Source && run.Slot < kept->size();
            std::vector<Fitted>* fits = nullptr;
            drawnApart = 0;
            refitted = false;
            if (keeps) {
                std::unique_ptr<std::vector<Fitted>>& fitted = (*kept)[run.Slot].Fits;
                if (!fitted) fitted = std::make_unique<std::vector<Fitted>>();
                // What it added then holds a part's triangles more or fewer, however alike the rest come out.
                const std::size_t parts = run.End - run.Begin;
                refitted = fitted->size() != parts;
                fitted->resize(parts);
                fits = fitted.get();
            }
            asBefore = keeps && held && IsDrawnAsBefore((*kept)[run.Slot], run, frame);
            const Material before = list.CurrentLook();
            const bool onBottom = isBottom;
            const bool again = asBefore && !isBottom && AddAgain((*kept)[run.Slot], run, frame, list, atlas, *held);
            added = false;
            for (std::uint32_t at = run.Begin; at < run.End && !again; ++at) {
                draw(from, from.Shapes[at], run.Source, at - run.Begin, fits);
            }
            if (keeps) {
                Kept& keptRun = (*kept)[run.Slot];
                if (keptRun.Tag == 0) keptRun.Tag = NewSpanTag();
                list.Tag(keptRun.Tag, start);
                if (held && run.From == keptRun.Made.get()) {
                    // Added again, its parts went where they went before, as far from where they were projected.
                    if (!again) keptRun.DrawnApart = drawnApart;
                    keptRun.DrawnStep = steps_;
                    keptRun.DrawnInto = frame.Target.get();
                    keptRun.DrawnSerial = keptRun.MadeSerial;
                    if (again) {
                        // What it added stays kept for the next step.
                        keptRun.Added->Step = steps_;
                    } else {
                        const bool whole = !onBottom && added;
                        NoteAdded(keptRun, whole && !refitted, whole, before, start, list, frame.Target.get());
                    }
                } else if (refitted && keptRun.Added) {
                    // What it added before no longer comes of its fits.
                    keptRun.Added->Step = -1;
                }
            }
        }
        asBefore = false;
        // The masks are wiped where they were drawn, so that what comes after the world finds the stencil clear.
        if (marked) {
            eachShape([&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth) {
                if (shape.Masking.Write != StencilWrite::Set || !prepare(from, shape, painter, nth, nullptr)) return;
                list.Masking = {0, StencilWrite::Set};
                list.Add(corners_);
            });
        }
        list.Masking = {};
    }

    /// Adds the run of `kept` as the drawing of the step before added it, where it shows the very polygons that that
    /// drawing placed (`IsDrawnAsBefore`), which `held` puts where it put them: those corners fitted to the same
    /// sprites come to the same triangles, and the list uses what it used then. False, with nothing added, where any
    /// of that is not so.
    bool AddAgain(const Kept& kept, const Run& run, const Frame& frame, DrawList& list, Atlas& atlas, HeldParts& held) {
        const Emitted* emitted = kept.Added.get();
        const std::uint32_t parts = run.End - run.Begin;
        if (!emitted || emitted->Step != steps_ - 1 || emitted->Into != frame.Target.get() ||
            !(emitted->Before == list.CurrentLook()) || !list.Clip.empty() || !kept.Fits || kept.Fits->size() < parts) {
            return false;
        }
        const Frame& from = ShapesOf(frame, run);
        given_.clear();
        for (std::uint32_t at = run.Begin; at < run.End; ++at) {
            const Shape& shape = from.Shapes[at];
            if (shape.Type == Kind::Glyph) return false;
            if (shape.Type == Kind::Pictured) {
                Fitted& fitted = (*kept.Fits)[at - run.Begin];
                const AssetRef<Picture>& picture = from.PictureOf(shape);
                // One on a page of its own is asked for as drawing it would, so that the atlas keeps it.
                if (!fitted.StaysOn(atlas, picture.Get(), shape.PixelSize)) {
                    const Sprite& sprite = atlas.Get(picture, PackedFor(fitted, shape.PixelSize, *picture));
                    if (!fitted.Known || !(fitted.From == FitOf(shape, picture.Get(), sprite))) return false;
                }
            }
            given_.push_back({HeldLook(from, shape), shape.Count});
        }
        if (!held.PlaceAllAgain(run.Source, given_)) return false;
        list.Add(emitted->Piece);
        list.Masking = from.Shapes[run.End - 1].Masking;
        return true;
    }

    /// Keeps what the drawing of `kept`'s polygons added to `list` since `start`, to be added again, where `whole`:
    /// its last shape was added, which leaves the list using what that set, and nothing before the run was left on
    /// the bottom of the list, which draws differently. Where `alike`, every part came out as it was last fitted: what
    /// it added is what the drawing of the step before kept, where that was for the same target after what the list
    /// used then, and is kept as it is.
    void NoteAdded(Kept& kept, bool alike, bool whole, const Material& before, const DrawList::Mark& start,
                   const DrawList& list, const Texture* into) {
        if (!kept.Added) kept.Added = std::make_unique<Emitted>();
        Emitted& emitted = *kept.Added;
        if (alike && emitted.Step == steps_ - 1 && emitted.Into == into && emitted.Before == before &&
            list.Clip.empty()) {
            emitted.Step = steps_;
            return;
        }
        emitted.Step = whole && list.Clip.empty() ? steps_ : -1;
        if (emitted.Step < 0) return;
        emitted.Into = into;
        emitted.Before = before;
        list.CopySince(start, emitted.Piece);
    }

    /// Where the parts of `frame` were last drawn, while a window that draws only what changed shows it; the still
    /// world is drawn where its parts are.
    HeldParts* HeldFor(const Frame& frame, Part part) {
        if (!KeepStill || part == Part::Still || frames_.empty()) return nullptr;
        const auto index = static_cast<std::size_t>(&frame - frames_.data());
        held_.resize(frames_.size());
        held_[index].Begin(steps_, frame.Viewer.Get(), frame.Target.get(), keeps_[index].ViewSerial);
        return &held_[index];
    }

    /// Whether `run` of `frame` shows the very polygons that the drawing of the step before drew of its renderer,
    /// into the same target, none of them a mask: its parts then go where that drawing put them.
    bool IsDrawnAsBefore(const Kept& kept, const Run& run, const Frame& frame) const {
        return run.From == kept.Made.get() && kept.Painted && kept.DrawnStep == steps_ - 1 &&
               kept.DrawnSerial == kept.MadeSerial && kept.DrawnInto == frame.Target.get() &&
               !WritesMask(kept.Looks.Masking);
    }

    /// A mask is drawn twice, the second time to wipe it, which places its parts again.
    static bool WritesMask(Stencil masking) { return masking.Write == StencilWrite::Set; }

    /// All of a shape that must stay the same for it to be held.
    static HeldParts::Look HeldLook(const Frame& from, const Shape& shape) {
        const void* shows = shape.Type == Kind::Pictured   ? static_cast<const void*>(from.PictureOf(shape).Get())
                            : shape.Type == Kind::Textured ? static_cast<const void*>(from.TextureOf(shape).get())
                                                           : static_cast<const void*>(shape.Face);
        const bool glyph = shape.Type == Kind::Glyph;
        return {static_cast<std::uint8_t>(shape.Type),
                shows,
                glyph ? shape.GlyphId : 0,
                glyph ? shape.PixelSize : Vec2{},
                shape.Masking,
                shape.Rimmed,
                shape.RimShift,
                shape.RimColor};
    }

    bool EmitGlyph(const Shape& shape, const Vertex& pen, DrawList& list, Atlas& atlas) {
        constexpr float MaxGlyphPixels = 480;
        const float wanted = shape.PixelSize.X;
        const float pixels = std::min(wanted, MaxGlyphPixels);
        if (pixels < 1) return false;
        const Sprite& glyph = atlas.Get(*shape.Face, shape.GlyphId, pixels, 0);
        if (!glyph.Page) return false;
        const float unit = wanted / pixels;
        const Vec2 low = pen.Position + glyph.Bearing * unit;
        const Vec2 high = low + glyph.Size * unit;
        list.Use(glyph.Page);
        const Rect& uv = glyph.Uv;
        corners_ = {{low, uv.Min, pen.Rgba},
                    {{high.X, low.Y}, {uv.Max.X, uv.Min.Y}, pen.Rgba},
                    {high, uv.Max, pen.Rgba},
                    {{low.X, high.Y}, {uv.Min.X, uv.Max.Y}, pen.Rgba}};
        return true;
    }

    std::vector<Frame> frames_;
    std::vector<Keeping> keeps_;
    /// For each frame, where its parts were last drawn.
    std::vector<HeldParts> held_;
    /// What renderers that are gone kept, which the frames of this step may point into.
    std::vector<std::unique_ptr<Frame>> retired_;
    std::vector<Entry> entries_;
    /// Scratch of `AddAgain`: the parts of a run as they are given.
    std::vector<HeldParts::Given> given_;
    /// Scratch of `KeepOrder`: where each renderer's entry lies, and the entries in the last order.
    std::vector<std::uint32_t> placeOf_;
    std::vector<Entry> ordered_;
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

    // The still world of the screen's first camera.
    static constexpr std::size_t NoSplit = ~std::size_t{0};
    std::size_t split_ = NoSplit;
    std::shared_ptr<Texture> still_;
    /// For each run of that camera's frame, whether it is drawn into the still world.
    std::vector<bool> isStill_;
    /// Rectangles, the least one that holds them all, and the least one that holds each run of `RunLength` of them
    /// in their order.
    struct Spread {
        static constexpr std::size_t RunLength = 8;
        std::vector<Rect> Each;
        std::vector<Rect> Runs;
        Rect All = Nothing();

        static constexpr Rect Nothing() {
            return {{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                    {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
        }
        static Rect Holding(const Rect& held, const Rect& rect) {
            return {{std::min(held.Min.X, rect.Min.X), std::min(held.Min.Y, rect.Min.Y)},
                    {std::max(held.Max.X, rect.Max.X), std::max(held.Max.Y, rect.Max.Y)}};
        }
        void Clear() {
            Each.clear();
            Runs.clear();
            All = Nothing();
        }
        void Add(const Rect& rect) {
            if (Each.size() % RunLength == 0) Runs.push_back(Nothing());
            Each.push_back(rect);
            Runs.back() = Holding(Runs.back(), rect);
            All = Holding(All, rect);
        }
        /// Whether `rect` meets any of them, edges included. What lies clear of all of them together, as most of the
        /// ground and the scenery lies clear of the figures, needs no look at each; nor at those of a run of them
        /// that it lies clear of, as the parts of a figure come one after another.
        bool Overlaps(const Rect& rect) const {
            const auto meets = [&](const Rect& other) {
                return rect.Min.X <= other.Max.X && other.Min.X <= rect.Max.X && rect.Min.Y <= other.Max.Y &&
                       other.Min.Y <= rect.Max.Y;
            };
            if (!meets(All)) return false;
            for (std::size_t run = 0; run < Runs.size(); ++run) {
                if (!meets(Runs[run])) continue;
                const std::size_t first = run * RunLength;
                const std::size_t last = std::min(first + RunLength, Each.size());
                for (std::size_t at = first; at < last; ++at) {
                    if (meets(Each[at])) return true;
                }
            }
            return false;
        }
    };
    /// Where what goes over the still world lies so far in the order of drawing, and what of it changed.
    Spread over_;
    Spread changing_;
    std::int64_t splits_ = 0;
    /// The paintings that the still world is made of in this frame, in their order, and whether every part of it was
    /// kept from a painting.
    std::vector<std::uint64_t> stillMade_;
    bool stillKnown_ = false;
    std::uint64_t madeSerial_ = 0;
    /// The still world's list as it was last drawn anew, and what it was drawn from.
    struct StillDrawn {
        struct Used {
            AssetRef<Picture> Source;
            Vec2 Size;
            const Texture* Page = nullptr;
            Rect Uv;
            Rect Shows;
        };
        bool Known = false;
        DrawList List;
        std::vector<std::uint64_t> Made;
        const Atlas* From = nullptr;
        std::uint64_t Generation = 0;
        std::vector<Used> Sprites;
        /// The frames in a row that served the list again without asking the atlas for its sprites.
        int Unasked = 0;
    };
    static constexpr int StillAskFrames = 30;
    StillDrawn stillDrawn_;
    /// Where `Emit` notes the sprites that it draws from, while it draws the still world to be kept.
    std::vector<StillDrawn::Used>* usedSprites_ = nullptr;
};

// The system

WorldSystem& WorldSystem::Current() { return Engine::Current().Service<WorldSystem>(); }

WorldSystem::WorldSystem() : pass_(std::make_unique<Pass>()), dynamics_(std::make_unique<Dynamics>()) {
    Engine::Current().On(Phase::Physics, *this, [this] { RunPhysics(); });
    Engine::Current().On(Phase::Cameras, *this, [this] {
        // What was asked to be drawn once belongs to this step, drawn or not; what is asked from now on, to the next.
        projectionDue_ = true;
        screenLeftOut_ = false;
        dueOnce_ = std::exchange(once_, {});
        pass_->NextStep();
    });
}

WorldSystem::~WorldSystem() = default;

void WorldSystem::Collect() {
    const Scene& scene = Scene::Current();
    if (collected_ == scene.StructureVersion()) return;
    collected_ = scene.StructureVersion();
    std::vector<Renderer*> before = std::exchange(renderers_, scene.FindComponents<Renderer>());
    // What was projected stays with its renderer.
    if (before != renderers_) pass_->Renumber(before, renderers_);
    for (Renderer* renderer : renderers_) renderer->isFigurePart_ = renderer->GetNode().HasComponent<FigurePart>();
    cameras_ = scene.FindComponents<Camera>();
    colliders_ = scene.FindComponents<Collider>();
    lights_ = scene.FindComponents<Light>();
    groups_.assign(renderers_.size(), {});
    for (std::uint32_t index = 0; index < renderers_.size(); ++index) {
        auto* group = renderers_[index]->GetNode().GetComponentInParent<SortingGroup>();
        if (!group) continue;
        const auto first = std::ranges::find(groups_, group, &Grouping::Group);
        groups_[index] = {group, first == groups_.end() ? index : first->First};
    }
}

std::size_t WorldSystem::SilhouetteCount() {
    ProjectIfDue();
    return pass_->SilhouetteCount();
}

void WorldSystem::SetBackLight(Color color, Vec3 direction) {
    pass_->BackLightColor = color;
    pass_->BackLightDirection = direction;
}

Color WorldSystem::BackLightColor() const { return pass_->BackLightColor; }

Vec3 WorldSystem::BackLightDirection() const { return pass_->BackLightDirection; }

void WorldSystem::JoinRims(bool join) { pass_->JoinRims = join; }

std::span<Camera* const> WorldSystem::Cameras() {
    Collect();
    running_.clear();
    // By depth, keeping the order of the scene among equals: an insertion for the few cameras there are, which
    // takes no room of its own as a sort that keeps order would in every call.
    for (Camera* camera : cameras_) {
        if (!camera->IsRunning()) continue;
        const auto after = std::ranges::upper_bound(running_, camera->Depth, {}, &Camera::Depth);
        running_.insert(after, camera);
    }
    return running_;
}

std::span<Renderer* const> WorldSystem::Renderers() {
    Collect();
    return renderers_;
}

std::span<Collider* const> WorldSystem::Colliders() {
    Collect();
    return colliders_;
}

std::span<Light* const> WorldSystem::Lights() {
    Collect();
    return lights_;
}

void WorldSystem::Project() {
    const std::span<Camera* const> cameras = Cameras();
    // With no light about, each renderer's light stays white once the renderers found so far have all been set so.
    if (!lights_.empty() || unlitFor_ != collected_) {
        for (Renderer* renderer : renderers_) {
            Color lit = Color::White();
            if (!lights_.empty() && renderer->IsRunning()) {
                const Vec3 centre = renderer->WorldBounds().Center();
                for (const Light* light : lights_) {
                    if (!light->IsRunning() || light->Range <= 0) continue;
                    const float distance = (light->GetNode().Position() - centre).Length();
                    const float strength = Clamp01(light->Intensity * (1 - distance / light->Range));
                    if (strength > 0) lit = lit * Lerp(Color::White(), light->Color.WithAlpha(1), strength);
                }
            }
            renderer->lit_ = lit;
        }
    }
    unlitFor_ = lights_.empty() ? collected_ : ~std::uint64_t{0};
    projectionDue_ = false;
    // Projected again once uncovered, the screen's world has no still part in this step: its targets were given.
    pass_->Project(cameras, renderers_, groups_, dueOnce_, Screen::Current().Size(), !screenCovered_, !screenLeftOut_);
    screenLeftOut_ = screenCovered_;
    // What is drawn once stays for the screen's cameras, which may yet be projected in this step.
    if (!screenLeftOut_) dueOnce_.clear();
}

void WorldSystem::CoverScreen(bool covered) {
    if (covered == screenCovered_) return;
    screenCovered_ = covered;
    if (!covered && screenLeftOut_) projectionDue_ = true;
}

void WorldSystem::ProjectIfDue() {
    if (projectionDue_) Project();
}

bool WorldSystem::Draw(DrawList& list, Atlas& atlas, const Texture* target) {
    ProjectIfDue();
    const Vec2 size =
        target ? Vec2{static_cast<float>(target->Width), static_cast<float>(target->Height)} : Screen::Current().Size();
    if (pass_->DrawStillInto(list, atlas, target, size)) return true;
    list.Reset(size);
    return pass_->Draw(list, atlas, target);
}

std::optional<Color> WorldSystem::Background(const Texture* target) {
    ProjectIfDue();
    if (pass_->IsSplit() && target == pass_->Still().get()) {
        const Pass::Frame& frame = pass_->SplitFrame();
        return frame.Clears ? std::optional(frame.Background) : std::nullopt;
    }
    for (const Pass::Frame& frame : pass_->Frames()) {
        if (frame.Target.get() == target && frame.Viewer) {
            return frame.Clears ? std::optional(frame.Background) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<Texture>> WorldSystem::Targets() {
    ProjectIfDue();
    std::vector<std::shared_ptr<Texture>> targets;
    for (const Pass::Frame& frame : pass_->Frames()) {
        if (frame.Target && frame.Viewer && std::ranges::find(targets, frame.Target) == targets.end()) {
            targets.push_back(frame.Target);
        }
    }
    if (pass_->IsSplit()) targets.push_back(pass_->Still());
    return targets;
}

void WorldSystem::KeepStillWorld(bool keep) { pass_->KeepStill = keep; }

void WorldSystem::DrawMeshOnce(std::shared_ptr<const Mesh> mesh, const Mat4& placement, const WorldMaterial& look,
                               const Camera* camera) {
    if (!mesh) return;
    once_.push_back({nullptr, std::move(mesh), placement, look, const_cast<Camera*>(camera)});
}

// Renderers

Color Renderer::ApplyLook(Color color) const { return Look::Of(*this, lit_, false).Apply(color); }

void Renderer::DrawOnce(const Mat4& placement, const WorldMaterial* look) const {
    WorldSystem::Current().once_.push_back(
        {const_cast<Renderer*>(this), nullptr, placement, look ? std::optional(*look) : std::nullopt, nullptr});
}

// The pointer and the triggers

namespace {

template <class Listener, class Call>
void Tell(Node& node, Call call) {
    for (Listener* listener : node.GetComponents<Listener>()) {
        RunGuarded("A world listener", [&] { call(*listener); });
    }
}

bool Overlap(const Bounds& a, const Bounds& b) {
    return a.Min.X <= b.Max.X && b.Min.X <= a.Max.X && a.Min.Y <= b.Max.Y && b.Min.Y <= a.Max.Y && a.Min.Z <= b.Max.Z &&
           b.Min.Z <= a.Max.Z;
}

}  // namespace

Collider* WorldSystem::PointedAt(const Ray& ray) {
    const std::span<Collider* const> colliders = Colliders();
    const std::array<float, 6> cast{ray.Origin.X,    ray.Origin.Y,    ray.Origin.Z,
                                    ray.Direction.X, ray.Direction.Y, ray.Direction.Z};
    // Bit for bit: a zero of the other sign, or a number that is none, may meet another.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    PointerCast& last = pointer_;
    last.Now.clear();
    for (const Collider* collider : colliders) {
        const Node& node = collider->GetNode();
        last.Now.push_back({.Hittable = collider->IsRunning() && !collider->IsTrigger,
                            .Layer = node.Layer(),
                            .Placed = node.WorldSerial(),
                            .Shape = collider->Shape()});
    }
    // Every collider found now is as it was, and the structure stays, so the one met then is there still.
    const bool again =
        last.Colliders == collected_ && same(last.Ray, cast) && last.Now.size() == last.Shapes.size() &&
        std::equal(
            last.Now.begin(), last.Now.end(), last.Shapes.begin(), [&](const ColliderAt& a, const ColliderAt& b) {
                return a.Hittable == b.Hittable && a.Layer == b.Layer && a.Placed == b.Placed && same(a.Shape, b.Shape);
            });
    if (again) return last.Met;
    const auto hit = physics::Raycast(ray, std::numeric_limits<float>::infinity());
    last.Ray = cast;
    last.Colliders = collected_;
    std::swap(last.Shapes, last.Now);
    last.Met = hit ? hit->HitCollider.Get() : nullptr;
    return last.Met;
}

void WorldSystem::RunPhysics() {
    dynamics_->Simulate(Time::Delta());

    // The pointer enters the nearest collider under it, unless a canvas takes it.
    Collider* hovered = nullptr;
    if (Input* input = Engine::Current().FindService<Input>()) {
        auto* ui = Engine::Current().FindService<UiSystem>();
        Camera* camera = Camera::Main();
        if (camera && !(ui && ui->IsPointerOverUi()))
            hovered = PointedAt(camera->ScreenPointToRay(input->PointerPosition()));
    }
    if (hovered_.Get() != hovered) {
        const Handle<Collider> left = std::exchange(hovered_, hovered);
        if (left) Tell<IWorldPointerListener>(left->GetNode(), [](auto& listener) { listener.OnPointerExit(); });
        if (hovered_)
            Tell<IWorldPointerListener>(hovered_->GetNode(), [](auto& listener) { listener.OnPointerEnter(); });
    }

    // Triggers and what touches them, each pair once.
    touchingNow_.clear();
    const std::span<Collider* const> colliders = Colliders();
    for (Collider* trigger : colliders) {
        if (!trigger->IsRunning() || !trigger->IsTrigger) continue;
        const Bounds area = trigger->WorldBounds();
        for (Collider* other : colliders) {
            if (other == trigger || !other->IsRunning() || &other->GetNode() == &trigger->GetNode()) continue;
            if (other->IsTrigger && other < trigger) continue;
            if (Overlap(area, other->WorldBounds())) touchingNow_.emplace_back(trigger, other);
        }
    }
    const auto has = [](const auto& pairs, const auto& pair) {
        return std::ranges::any_of(pairs, [&](const auto& p) {
            return p.first.Get() == pair.first.Get() && p.second.Get() == pair.second.Get();
        });
    };
    for (const auto& pair : touching_) {
        if (!pair.first || !pair.second || has(touchingNow_, pair)) continue;
        Collider& trigger = *pair.first;
        Collider& other = *pair.second;
        Tell<ITriggerListener>(trigger.GetNode(), [&](auto& listener) { listener.OnTriggerExit(other); });
        if (pair.second)
            Tell<ITriggerListener>(other.GetNode(), [&](auto& listener) { listener.OnTriggerExit(trigger); });
    }
    for (const auto& pair : touchingNow_) {
        if (has(touching_, pair)) continue;
        if (!pair.first || !pair.second) continue;
        Collider& trigger = *pair.first;
        Collider& other = *pair.second;
        Tell<ITriggerListener>(trigger.GetNode(), [&](auto& listener) { listener.OnTriggerEnter(other); });
        if (pair.first && pair.second) {
            Tell<ITriggerListener>(other.GetNode(), [&](auto& listener) { listener.OnTriggerEnter(trigger); });
        }
    }
    touching_.swap(touchingNow_);
}

}  // namespace scorvex::engine
