#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/world/world_pass.h"

namespace scorvex::engine {
namespace {

bool IsFinite(Vec3 point) { return std::isfinite(point.X) && std::isfinite(point.Y) && std::isfinite(point.Z); }

}  // namespace

void WorldSystem::Pass::Renumber(std::span<Renderer* const> before, std::span<Renderer* const> after) {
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

const KeptRenderer& WorldSystem::Pass::Key(Renderer& renderer, Kept& kept, std::uint64_t viewSerial) {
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
    kept.MovedWithView = keyed && sameState && kept.Keyed && kept.Painted && kept.ViewSerial != viewSerial &&
                         kept.Source.Get() == &renderer && (kept.PlacedSerial == placed || kept.Placement == placement);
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

void WorldSystem::Pass::Locate(const Renderer& renderer, Kept& kept) const {
    kept.World = renderer.WorldBounds();
    kept.Seen = IsSeen(kept.World);
    kept.Distance = view_.DistanceTo(kept.World.Center());
}

bool WorldSystem::Pass::IsSeen(const Bounds& bounds) const {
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

bool WorldSystem::Pass::IsHeldStill(const Renderer& renderer, const Kept& kept, const Mat4& placement) const {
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

WorldSystem::Pass::ScreenMove WorldSystem::Pass::ScreenShift(const Mat4& from, const Mat4& to, float reach) const {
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

bool WorldSystem::Pass::SizesStay(const Frame& made, float turned) {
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
        const Vec2 least{std::max(shape.PixelSize.X - change.X, 0.0f), std::max(shape.PixelSize.Y - change.Y, 0.0f)};
        // The packing goes with the shown size: the same at both ends, the same between them.
        if (PackingSteps(least, picture) != PackingSteps(shape.PixelSize + change, picture)) return false;
    }
    return true;
}

}  // namespace scorvex::engine
