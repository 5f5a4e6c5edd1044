/*
 * Turns what cameras see of the world into frames of shapes, vertices and pictures in screen
 * pixels. For one camera, Gather lists the renderers and one-off copies it shows, the list is put
 * in drawing order, and PaintEntry has its entries paint through Polygon and Glyph into scratch_.
 * Flush then appends the scratch to a frame, with outline, rim and glow as moved or recoloured
 * copies. A keyed renderer gets a frame of its own, which later calls use again until its look or
 * place calls for new painting. The methods share view_, look_ and scratch_, so these must be set
 * before a renderer paints.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/atlas.h"
#include "engine/world/figure.h"
#include "engine/world/rims.h"
#include "engine/world/world_pass.h"

namespace scorvex::engine {
namespace {

/// The offsets of the copies that make an outline, in units of its width.
constexpr std::array<Vec2, 8> OutlineSteps{{{1, 0},
                                            {-1, 0},
                                            {0, 1},
                                            {0, -1},
                                            {0.7071f, 0.7071f},
                                            {-0.7071f, 0.7071f},
                                            {0.7071f, -0.7071f},
                                            {-0.7071f, -0.7071f}}};

/// Whether two projections put every point on the same pixel.
bool SameView(const View& a, const View& b) {
    return a.Position == b.Position && a.Right == b.Right && a.Up == b.Up && a.Forward == b.Forward &&
           a.Orthographic == b.Orthographic && a.UnitsPerPixel == b.UnitsPerPixel && a.Near == b.Near &&
           a.Far == b.Far && a.Pixels == b.Pixels;
}

/// Premultiplied bytes that add `glow`, times the coverage of what they are drawn with, to what lies below.
std::array<std::uint8_t, 4> Additive(Color glow, float opacity) {
    // The product is clamped before it is scaled, since a glow above 1 would not fit a byte, and
    // the added half rounds to the nearest. A channel of 0.5 at opacity 0.5 gives 63.75, stored as
    // 64. With an alpha of 0, premultiplied blending takes nothing away from what lies below.
    const auto byte = [&](float channel) { return static_cast<std::uint8_t>(Clamp01(channel * opacity) * 255 + 0.5f); };
    return {byte(glow.R), byte(glow.G), byte(glow.B), 0};
}

/// How many renderers ahead the world pass asks for what it reads of them, and how much of each it reads.
constexpr std::uint32_t Lookahead = 4;
constexpr std::size_t RendererBytes = 256;

/// Asks the processor to bring in `bytes` from `at`, ahead of reading them.
void PrefetchBytes(const void* at, std::size_t bytes) {
    const auto* first = static_cast<const char*>(at);
    // One request goes out for each 64 bytes, so the 256 of a renderer take four. A prefetch is a
    // hint that does not fault, so the range may reach past the object's end.
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}

}  // namespace

// The frames are emptied but keeps_ stays, so what was painted for a camera can serve again in the
// next step. The sweep walks the whole silhouette map and so waits for one step in SweepFrames.
void WorldSystem::Pass::NextStep() {
    for (Frame& frame : frames_) frame.Clear();
    retired_.clear();
    stillWorld_.Forget();
    if (++steps_ % SweepFrames == 0) SweepSilhouettes();
}

// A camera's place in the list ties its frame to what is kept for it, and groups must run parallel
// to renderers. A camera without a target draws to the screen; when the screen is not wanted, its
// frame is left empty and without a viewer.
void WorldSystem::Pass::Project(std::span<Camera* const> cameras, std::span<Renderer* const> renderers,
                                std::span<const Grouping> groups, std::span<const Once> once, Vec2 screen,
                                bool withScreen, bool split) {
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
    // An earlier split is dropped even when no new one follows, as it described other contents.
    // Splitting reads the finished frames, so it comes after the loop.
    stillWorld_.Forget();
    if (withScreen && split && KeepStill) stillWorld_.Split(frames_, keeps_, screen);
}

void WorldSystem::Pass::ProjectCamera(Camera& camera, Frame& frame, Keeping& keeping,
                                      std::span<Renderer* const> renderers, std::span<const Grouping> groups,
                                      std::span<const Once> once) {
    camera_ = &camera;
    view_ = View::Of(camera);
    frame.Viewer = &camera;
    frame.Target = camera.Target;
    frame.Clears = camera.ClearsBackground;
    frame.Background = camera.Background;
    frame.Pixels = view_.Pixels;
    frame.Clear();
    // The slot may have passed to another camera, or the same one may have moved. Either raises
    // the serial, so the change reaches Key, for each renderer, as one changed number.
    if (keeping.Viewer != &camera || !SameView(keeping.Last, view_)) {
        keeping.Viewer = &camera;
        keeping.Last = view_;
        ++keeping.ViewSerial;
    }
    keeping.Kept.resize(renderers.size());
    Gather(camera, keeping, renderers, groups, once);
    // KeepOrder is given the order of this camera's last call, and the full sort runs only when it
    // returns false. The resulting order is then stored, as scene indices, for the next call.
    if (!order_.KeepOrder(entries_, keeping.Order)) std::ranges::sort(entries_, DrawsBefore);
    keeping.Order.clear();
    for (const Entry& entry : entries_) keeping.Order.push_back(entry.SceneIndex);
    for (const Entry& entry : entries_) PaintEntry(entry, frame, keeping);
    // The frame has its copies; the pictures of the last renderer are not held past it.
    scratch_.Clear();
}

void WorldSystem::Pass::Gather(Camera& camera, Keeping& keeping, std::span<Renderer* const> renderers,
                               std::span<const Grouping> groups, std::span<const Once> once) {
    entries_.clear();
    for (std::uint32_t index = 0; index < renderers.size(); ++index) {
        // Most of this loop waits on memory: each renderer, its node and what is kept of it lie apart, and
        // almost all of them are only read and found as they were. Asking for those of a few renderers ahead
        // has them at hand when their turn comes.
        if (index + 2 * Lookahead < renderers.size()) {
            // Finding a node means reading its renderer first, so the renderer is asked for eight
            // places ahead and the node four. Index 0 asks for renderer 8 and the node of renderer
            // 4.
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
            // A member carries its group's order and distance where an ungrouped renderer puts its
            // own, and its own values follow behind. Members with orders 1 and 2 in a group of
            // order 5 both enter as 5, with the 1 and 2 left to arrange them among themselves.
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
        // A copy meant for one viewer goes to that camera whatever its culling mask. A copy
        // without a viewer goes to the cameras whose mask has bit 0 set.
        if (copy.Viewer && copy.Viewer.Get() != &camera) continue;
        if (!copy.Viewer && (camera.CullingMask & 1u) == 0) continue;
        const std::int32_t queue =
            copy.Material ? copy.Material->RenderQueue : (copy.Source ? copy.Source->RenderQueue : 2000);
        const std::int32_t order = copy.Source ? copy.Source->SortingOrder : 0;
        const float distance = view_.DistanceTo(copy.Placement.Translation());
        // Copies are numbered on from the renderers, so no index is shared: with 10 renderers, the
        // third copy gets 12. Such an index lies past the end of Kept and must not be looked up
        // there.
        const auto last = static_cast<std::uint32_t>(renderers.size() + index);
        entries_.push_back({queue, order, distance, last, 0, 0, last, copy.Source.Get(), &copy});
    }
}

void WorldSystem::Pass::PaintEntry(const Entry& entry, Frame& frame, Keeping& keeping) {
    const auto begin = static_cast<std::uint32_t>(frame.Shapes.size());
    // PaintCopy switches this on for a copied renderer; left on, it would move the next renderer
    // painted too.
    relocated_ = false;
    if (entry.Copy) {
        // If PaintCopy then paints nothing, Flush finds no shapes and returns before it uses a
        // look left over from another entry.
        scratch_.Clear();
        PaintCopy(*entry.Copy);
        Flush(frame);
    } else {
        const Renderer& source = *entry.Source;
        Kept& kept = keeping.Kept[entry.SceneIndex];
        if (kept.Keyed) {
            // Colours and rims are fixed into the kept shapes when they are painted, so a change
            // in any of these calls for painting again even if nothing has moved.
            const bool sameLook = kept.Looks.IsOf(source, source.lit_, source.isFigurePart_) &&
                                  SameBytes(kept.BackLight, BackLightColor) &&
                                  SameBytes(kept.BackLightDirection, BackLightDirection) && kept.JoinedRims == JoinRims;
            if (!sameLook) kept.MovedWithView = false;
            if (!kept.Painted || !sameLook) {
                look_ = Look::Of(source, source.lit_, source.isFigurePart_);
                scratch_.Clear();
                entry.Source->Paint(*this);
                // Flush appends, so the old shapes must go first. A renderer that paints nothing
                // still counts as painted, with MadeShapes 0, and is not asked again for an
                // unchanged look.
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
                // The range counts in the kept frame, not in this one, so no vertex is copied. The
                // run holds a bare pointer and must not be used after that kept frame is gone.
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

// The painter.

Mat4 WorldSystem::Pass::Placement(const Node& node) const {
    // In a relocated copy, nodes keep their place relative to the source's node. With plain
    // shifts, a source at x 5 and its copy at x 20, a node at x 7 is moved by 15 and lands at 22.
    return relocated_ ? relocation_ * node.LocalToWorld() : node.LocalToWorld();
}

void WorldSystem::Pass::Polygon(std::span<const WorldVertex> corners, const AssetRef<Picture>& picture) {
    if (picture && picture->Width > 0) {
        Shape& shape = Add(corners, Kind::Pictured);
        // Add leaves a shape in the scratch even when there is nothing to show, with a count of 0,
        // for the caller to drop. ShownPixels reads three placed corners, so it must come after
        // this test.
        if (shape.Count == 0) return Drop();
        shape.Held = Hold(scratch_.Pictures, picture);
        shape.PixelSize = ShownPixels(corners, shape, *picture);
    } else if (Add(corners, Kind::Plain).Count == 0) {
        Drop();
    }
}

void WorldSystem::Pass::Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Texture>& texture) {
    Shape& shape = Add(corners, texture ? Kind::Textured : Kind::Plain);
    if (shape.Count == 0) return Drop();
    if (texture) shape.Held = Hold(scratch_.Textures, texture);
}

// The pen is stored without being projected, so it must already be a screen position. The font is
// held by a bare pointer and has to outlive the shapes that name it.
void WorldSystem::Pass::Glyph(Vec2 pen, Font& font, std::uint32_t glyph, float pixelSize, Color color) {
    Shape& shape = scratch_.Shapes.emplace_back();
    shape.Type = Kind::Glyph;
    shape.First = static_cast<std::uint32_t>(scratch_.Vertices.size());
    shape.Count = 1;
    shape.Face = &font;
    shape.GlyphId = glyph;
    shape.PixelSize = {pixelSize, pixelSize};
    scratch_.Vertices.push_back({pen, {}, Premultiplied(look_.Apply(color))});
}

void WorldSystem::Pass::PaintCopy(const Once& copy) {
    const Color lit = copy.Source ? copy.Source->lit_ : Color::White();
    if (copy.Source) {
        look_ = copy.Material ? Look::Of(*copy.Material, lit) : Look::Of(*copy.Source, lit, copy.Source->isFigurePart_);
        relocated_ = true;
        relocation_ = copy.Placement * copy.Source->GetNode().WorldToLocal();
        copy.Source->Paint(*this);
    } else if (copy.Shape && copy.Material) {
        look_ = Look::Of(*copy.Material, lit);
        PaintMesh(*copy.Shape, copy.Placement);
    }
}

void WorldSystem::Pass::PaintMesh(const Mesh& mesh, const Mat4& placement) {
    const bool hasUvs = mesh.Uvs.size() == mesh.Positions.size();
    const bool hasColors = mesh.Colors.size() == mesh.Positions.size();
    std::array<WorldVertex, 3> corners;
    // Leftover indices are ignored: 7 of them make triangles at 0 and 3. An index past the
    // positions drops its own triangle, and the rest are still drawn.
    for (std::size_t first = 0; first + 2 < mesh.Indices.size(); first += 3) {
        bool valid = true;
        for (std::size_t corner = 0; corner < 3 && valid; ++corner) {
            const std::uint32_t index = mesh.Indices[first + corner];
            valid = index < mesh.Positions.size();
            if (valid) {
                corners[corner] = {placement.TransformPoint(mesh.Positions[index]), hasUvs ? mesh.Uvs[index] : Vec2{},
                                   hasColors ? mesh.Colors[index] : Color::White()};
            }
        }
        if (valid) Polygon(corners, AssetRef<Picture>());
    }
}

WorldFrame::Shape& WorldSystem::Pass::Add(std::span<const WorldVertex> corners, Kind kind) {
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
        // With perspective, one corner nearer than the near plane drops the whole polygon, which
        // is not cut at the plane. The corners already added are taken back, so none are left
        // without a shape.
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
    if (std::ranges::all_of(placed, [&](const Vertex& vertex) { return vertex.Position == placed.front().Position; })) {
        scratch_.Vertices.resize(shape.First);
        return shape;
    }
    shape.Count = static_cast<std::uint32_t>(corners.size());
    return shape;
}

// Gives the size the whole picture would have on screen, even if the polygon shows part of it, by
// solving the first three corners for the screen's change per unit of u and v. If u goes from 0 to
// 0.5 over 128 pixels across and v from 0 to 1 over 32 down, the determinant is 0.5 and the result
// 256 by 32.
Vec2 WorldSystem::Pass::ShownPixels(std::span<const WorldVertex> corners, const Shape& shape,
                                    const Picture& picture) const {
    const Vertex* shown = &scratch_.Vertices[shape.First];
    const Vec2 e1 = shown[1].Position - shown[0].Position;
    const Vec2 e2 = shown[2].Position - shown[0].Position;
    const Vec2 f1 = corners[1].Uv - corners[0].Uv;
    const Vec2 f2 = corners[2].Uv - corners[0].Uv;
    const float determinant = Cross(f1, f2);
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    // Texture coordinates that lie on one line give no scale and would lead to a division by zero,
    // so the picture's own size is used.
    if (std::abs(determinant) < 1e-9f) return native;
    // The screen's change along u and along v over the whole picture.
    const Vec2 alongU = (e1 * f2.Y - e2 * f1.Y) * (1 / determinant);
    const Vec2 alongV = (e2 * f1.X - e1 * f2.X) * (1 / determinant);
    return {alongU.Length(), alongV.Length()};
}

// The copies go in from back to front: the outline and a separate rim before the renderer's own
// shapes, which cover their middle, and the glow last, on top of them.
void WorldSystem::Pass::Flush(Frame& frame) {
    const Frame& painted = scratch_;
    if (painted.Shapes.empty()) return;
    // The frame holds what the renderer's polygons show, each once, and its copies point into that.
    pictureBase_ = static_cast<std::uint32_t>(frame.Pictures.size());
    textureBase_ = static_cast<std::uint32_t>(frame.Textures.size());
    frame.Pictures.insert(frame.Pictures.end(), painted.Pictures.begin(), painted.Pictures.end());
    frame.Textures.insert(frame.Textures.end(), painted.Textures.begin(), painted.Textures.end());
    silhouetteHeld_.assign(painted.Pictures.size(), NotHeld);
    if (look_.OutlineWidth > 0 && look_.OutlineColor.A > 0) {
        // The width is in world units: 0.05 at 0.01 units per pixel is 5 pixels. A diagonal step
        // then moves about 3.5 pixels along both axes, which is again 5 in all.
        const float pixels = look_.OutlineWidth / view_.UnitsPerPixel;
        const auto color = Premultiplied(look_.OutlineColor.WithAlpha(look_.OutlineColor.A * look_.Opacity));
        for (const Vec2 step : OutlineSteps) Copy(frame, step * pixels, color, true);
    }
    const std::optional<Rim> rim =
        look_.BackLit ? BackLightRimOf(BackLightColor, BackLightDirection, view_, look_.Opacity) : std::nullopt;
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

// Turns an index into the scratch's lists into one for the frame's: picture 2, flushed into a
// frame that held 10, becomes 12. A silhouette is added on first use and then shared by the other
// copies of this flush.
std::uint32_t WorldSystem::Pass::HeldIn(Frame& frame, const Shape& shape, bool silhouette) {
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

void WorldSystem::Pass::Copy(Frame& frame, Vec2 offset, std::optional<std::array<std::uint8_t, 4>> color,
                             bool silhouette) {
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

const AssetRef<Picture>& WorldSystem::Pass::SilhouetteOf(const AssetRef<Picture>& picture) {
    auto& entry = silhouettes_[picture.Get()];
    // The key is a bare address, which a new picture may get once the old one is gone. The weak
    // pointer tells the two apart, and in an entry just made it is empty, so both cases build a
    // silhouette.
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
            // Alpha in all four bytes is white in premultiplied form: 10, 20, 30, 128 becomes 128
            // four times. Multiplied by a vertex colour, it gives that colour with the picture's
            // coverage.
            std::fill_n(white->Pixels.begin() + static_cast<std::ptrdiff_t>(i - 3), 4, alpha);
        }
        entry = {picture.Pointer(), AssetRef<Picture>(std::move(white))};
    }
    return entry.second;
}

// The map owns the silhouettes but holds their pictures weakly, so without this the silhouettes of
// pictures long gone would pile up.
void WorldSystem::Pass::SweepSilhouettes() {
    std::erase_if(silhouettes_, [](const auto& entry) { return entry.second.first.expired(); });
}

}  // namespace scorvex::engine
