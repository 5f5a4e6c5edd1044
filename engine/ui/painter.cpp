/*
 * Turns rectangles and sprites in a node's own space into quads on the target. `Affine` maps
 * between units and pixels; the snapping methods round in pixels and map back, so their results
 * are still in the node's space. A draw settles coverage and texture with the draw list first, and
 * adds its vertices last, with transform, tint and grey already applied to them.
 */
#include "engine/ui/painter.h"

#include <algorithm>

namespace scorvex::engine {
namespace {

/// The part of the target from which a plain shape is worth a draw call of its own.
constexpr float LargeShare = 0.12f;

bool IsWhole(float value) { return std::abs(value - std::round(value)) < 0.02f; }

/// Rounds halves the same way whatever noise the transforms have added.
float RoundPixel(float value) { return std::floor(value + 0.51f); }

}  // namespace

Affine Affine::Of(const Mat4& matrix) {
    const float* m = matrix.M.data();
    return {{m[0], m[1]}, {m[4], m[5]}, {m[12], m[13]}};
}

Vec2 Affine::Undo(Vec2 point) const {
    const Vec2 offset = point - Origin;
    // Cramer's rule: each coordinate is the area that the offset spans with the other axis,
    // divided by the area that both axes span.
    return Vec2{Cross(offset, Up), Cross(Right, offset)} / Determinant();
}

Rect Affine::Bounds(const Rect& area) const {
    const Vec2 centre = Apply(area.Center());
    const Vec2 half = area.Size() / 2;
    // Absolute values keep the box around a turned or mirrored area. After a quarter turn, an area
    // of 4 by 2 has a half size of (2, 1) and a reach of (1, 2).
    const Vec2 reach{std::abs(Right.X * half.X) + std::abs(Up.X * half.Y),
                     std::abs(Right.Y * half.X) + std::abs(Up.Y * half.Y)};
    return {centre - reach, centre + reach};
}

HalfPlane Affine::LeftOf(Vec2 from, Vec2 to) const {
    const Vec2 direction = Right * (to.X - from.X) + Up * (to.Y - from.Y);
    // Mirroring swaps left and right, so the direction is reversed to keep the same side of the
    // line.
    return {Apply(from), Determinant() < 0 ? -direction : direction};
}

Vec2 Painter::SnappedPoint(Vec2 point) const {
    const Vec2 pixel = Transform.Apply(point);
    return Transform.Undo({RoundPixel(pixel.X), RoundPixel(pixel.Y)});
}

Rect Painter::Snapped(const Rect& area) const {
    if (!Transform.IsUpright()) return area;
    Rect snapped{SnappedPoint(area.Min), SnappedPoint(area.Max)};
    // A hairline must not vanish between two pixels.
    const Vec2 scale = Scale();
    // At one pixel per unit, edges at 10.6 and 10.9 both land on 11, and the right one is then
    // moved to 12. An area without width stays empty.
    if (area.Width() > 0) snapped.Max.X = std::max(snapped.Max.X, snapped.Min.X + 1 / scale.X);
    if (area.Height() > 0) snapped.Max.Y = std::max(snapped.Max.Y, snapped.Min.Y + 1 / scale.Y);
    return snapped;
}

Rect Painter::SnappedSteady(const Rect& area) const {
    if (!Transform.IsUpright()) return area;
    const Vec2 scale = Scale();
    const Vec2 pixels = area.Size() * scale;
    const Vec2 corner = SnappedPoint(area.Min);
    // Only the corner is rounded to a pixel; the size is rounded up by itself. A width of 10.3
    // pixels gives 11 wherever the area stands, and the 0.01 keeps a noisy 10.005 at 10.
    return {corner, corner + Vec2{std::ceil(pixels.X - 0.01f) / scale.X, std::ceil(pixels.Y - 0.01f) / scale.Y}};
}

Vertex Painter::VertexAt(Vec2 point, Color color, Vec2 uv) const {
    return {Transform.Apply(point), uv, Premultiplied(color * Tint), Grey ? 1.0f : 0.0f};
}

void Painter::UsePlainColor(const Rect& area, bool opaque) {
    const Vec2 target = List.TargetSize();
    // On a target of 1280 by 720 the limit is 110592 pixels: 400 by 200 stays below it, 400 by 300
    // does not. An area this small cannot fill the target, so coverage needs no test here.
    if (area.Width() * area.Height() * std::abs(Transform.Determinant()) < target.X * target.Y * LargeShare) {
        return List.Use(Sprites.PageLike(List.CurrentTexture().get()));
    }
    opaque = opaque && Tint.A >= 1;
    if (opaque) CoverIfFilled(area);
    List.Use(nullptr, !opaque);
}

void Painter::FillRect(const Rect& area, Color color) {
    const Rect snapped = Snapped(area);
    UsePlainColor(snapped, color.A >= 1);
    AddQuad(snapped, color, {Atlas::WhiteUv, Atlas::WhiteUv});
}

const Rect* Painter::PaintedArea(const Texture* texture) const {
    if (!Painted || !texture) return nullptr;
    // The result points into `Painted` itself, so it lasts only as long as that vector is left
    // unchanged.
    const auto found = std::ranges::find(*Painted, texture, &std::pair<const Texture*, Rect>::first);
    return found == Painted->end() ? nullptr : &found->second;
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& area, Color color, const Rect& part, bool opaque) {
    if (sprite.IsAlone) {
        opaque = opaque && color.A * Tint.A >= 1;
        if (opaque) CoverIfFilled(area);
        const Rect pixels = Transform.Bounds(area);
        const Vec2 texel = sprite.Size * part.Min;
        // True when texels fall one to one on pixels: same size, and a whole offset between them.
        // The part's own start counts too, so a part that begins at texel 50 and lands on pixel
        // 250 has an offset of 200.
        const bool coincides = Transform.IsUpright() && Distance(pixels.Size(), sprite.Size * part.Size()) < 0.1f &&
                               IsWhole(pixels.Min.X - texel.X) && IsWhole(pixels.Min.Y - texel.Y);
        List.Use(sprite.Page, !opaque, !coincides);
    } else {
        // A page repeats the edges of what it holds, so that an opaque picture is opaque to its edges there too.
        if (opaque && color.A * Tint.A >= 1) CoverIfFilled(area);
        List.Use(sprite.Page);
    }
    const Vec2 span = sprite.Uv.Size();
    AddQuad(area, color, {sprite.Uv.Min + span * part.Min, sprite.Uv.Min + span * part.Max});
}

void Painter::AddQuad(const Rect& area, Color color, const Rect& uv) {
    const Vertex first = VertexAt(area.Min, color, uv.Min);
    const Vertex quad[] = {
        first,
        {Transform.Apply({area.Max.X, area.Min.Y}), {uv.Max.X, uv.Min.Y}, first.Rgba, first.Grey},
        {Transform.Apply(area.Max), uv.Max, first.Rgba, first.Grey},
        {Transform.Apply({area.Min.X, area.Max.Y}), {uv.Min.X, uv.Max.Y}, first.Rgba, first.Grey},
    };
    List.Add(quad);
}

void Painter::CoverIfFilled(const Rect& area) {
    if (!Transform.IsUpright() || List.Masking != Stencil{}) return;
    const Rect bounds = Transform.Bounds(area);
    // The centres of the four corner pixels.
    const Vec2 far = List.TargetSize() - Vec2{0.5f, 0.5f};
    // The bounds and each clip plane are convex, so what holds all four corner centres holds every
    // pixel centre between them.
    for (const Vec2 corner : {Vec2{0.5f, 0.5f}, Vec2{far.X, 0.5f}, far, Vec2{0.5f, far.Y}}) {
        const auto cutsOff = [&](const HalfPlane& plane) { return plane.Depth(corner) < 0; };
        if (!bounds.Contains(corner) || std::ranges::any_of(List.Clip, cutsOff)) return;
    }
    List.Cover();
}

}  // namespace scorvex::engine
