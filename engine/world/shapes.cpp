#include "engine/world/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/text.h"
#include "engine/text/font.h"
#include "engine/text/markup.h"
#include "engine/world/view.h"

namespace scorvex::engine {
namespace {

constexpr float Epsilon = 1e-6f;
/// The size that a world label is shaped at; it is drawn at any other.
constexpr float ShapedFontSize = 32;
constexpr float LabelLineHeight = 1.2f;

Bounds BoundsOf(std::span<const Vec3> points) {
    if (points.empty()) return {};
    Bounds bounds{points.front(), points.front()};
    for (const Vec3 point : points) {
        bounds.Min = {std::min(bounds.Min.X, point.X), std::min(bounds.Min.Y, point.Y),
                      std::min(bounds.Min.Z, point.Z)};
        bounds.Max = {std::max(bounds.Max.X, point.X), std::max(bounds.Max.Y, point.Y),
                      std::max(bounds.Max.Z, point.Z)};
    }
    return bounds;
}

/// The box that holds `local` once it is placed by `matrix`.
Bounds Transformed(const Bounds& local, const Mat4& matrix) {
    std::array<Vec3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = matrix.TransformPoint(
            {i & 1 ? local.Max.X : local.Min.X, i & 2 ? local.Max.Y : local.Min.Y, i & 4 ? local.Max.Z : local.Min.Z});
    }
    return BoundsOf(corners);
}

Vec3 NormalizedOr(Vec3 vector, Vec3 fallback) {
    const float length = vector.Length();
    return length > Epsilon ? vector * (1 / length) : fallback;
}

/// The axes of an upright picture: its width along `right`, its height along `up`, both at full length.
struct Plane {
    Vec3 Origin;
    Vec3 Right;
    Vec3 Up;
};

Plane SpritePlane(const SpriteRenderer& sprite, const WorldPainter& painter) {
    const Mat4 matrix = painter.Placement(sprite.GetNode());
    const Vec2 size = sprite.ShownSize();
    const Vec3 scale{matrix.TransformVector(Vec3::Right()).Length(), matrix.TransformVector(Vec3::Up()).Length(), 1};
    const View& view = painter.Sight();
    Plane plane{matrix.Translation()};
    switch (sprite.Face) {
        case Facing::None:
            plane.Right = matrix.TransformVector(Vec3::Right()) * size.X;
            plane.Up = matrix.TransformVector(Vec3::Up()) * size.Y;
            break;
        case Facing::Camera:
            plane.Right = view.Right * (size.X * scale.X);
            plane.Up = view.Up * (size.Y * scale.Y);
            break;
        case Facing::Upright:
            plane.Right = NormalizedOr(Cross(Vec3::Up(), view.Forward), view.Right) * (size.X * scale.X);
            plane.Up = Vec3::Up() * (size.Y * scale.Y);
            break;
    }
    plane.Origin = plane.Origin - plane.Right * sprite.Pivot.X - plane.Up * sprite.Pivot.Y;
    return plane;
}

/// The corners of a picture spread over `plane`, lower left first and anticlockwise.
std::array<WorldVertex, 4> Quad(const Plane& plane, Color color, bool flipX = false) {
    const float left = flipX ? 1.0f : 0.0f;
    const float right = 1 - left;
    return {{{plane.Origin, {left, 1}, color},
             {plane.Origin + plane.Right, {right, 1}, color},
             {plane.Origin + plane.Right + plane.Up, {right, 0}, color},
             {plane.Origin + plane.Up, {left, 0}, color}}};
}

Bounds PlaneBounds(const Plane& plane) {
    const std::array corners{plane.Origin, plane.Origin + plane.Right, plane.Origin + plane.Up,
                             plane.Origin + plane.Right + plane.Up};
    return BoundsOf(corners);
}

/// The decal's picture lies on the ground, turned with its node's yaw and stretched by its scale across and along;
/// its top points forward.
Plane DecalPlane(const Decal& decal, const Mat4& matrix) {
    const Vec3 ahead = matrix.TransformVector(Vec3::Forward());
    const Vec3 forward = NormalizedOr({ahead.X, 0, ahead.Z}, Vec3::Forward());
    const Vec3 right{forward.Z, 0, -forward.X};
    // A hair above the ground, so that it is not lost in it when a camera looks along it.
    const Vec3 centre = matrix.Translation() + Vec3{0, 0.005f, 0};
    const Vec3 across = right * (decal.Size.X * matrix.TransformVector(Vec3::Right()).Length());
    const Vec3 along = forward * (decal.Size.Y * ahead.Length());
    return {centre - across * 0.5f + along * 0.5f, across, along * -1};
}

}  // namespace

bool Bounds::Contains(Vec3 point) const {
    return point.X >= Min.X && point.X <= Max.X && point.Y >= Min.Y && point.Y <= Max.Y && point.Z >= Min.Z &&
           point.Z <= Max.Z;
}

// Sprites

Vec2 SpriteRenderer::ShownSize() const {
    if (Size.X > 0 && Size.Y > 0) return Size;
    if (!Sprite || PixelsPerUnit <= 0) return Size;
    const Vec2 native{static_cast<float>(Sprite->Width), static_cast<float>(Sprite->Height)};
    const Vec2 natural = native / PixelsPerUnit;
    if (Size.X > 0) return {Size.X, Size.X * natural.Y / std::max(natural.X, Epsilon)};
    if (Size.Y > 0) return {Size.Y * natural.X / std::max(natural.Y, Epsilon), Size.Y};
    return natural;
}

void SpriteRenderer::Paint(WorldPainter& painter) const {
    if (!Sprite) return;
    const auto corners = Quad(SpritePlane(*this, painter), Color, FlipX);
    painter.Polygon(corners, Sprite);
}

Bounds SpriteRenderer::WorldBounds() const {
    // Whichever way it turns, it stays within a sphere about its node.
    const Mat4& matrix = GetNode().LocalToWorld();
    const Vec2 size = ShownSize();
    const Vec3 scale{matrix.TransformVector(Vec3::Right()).Length(), matrix.TransformVector(Vec3::Up()).Length(), 1};
    const Vec2 far{std::max(Pivot.X, 1 - Pivot.X) * size.X * scale.X,
                   std::max(Pivot.Y, 1 - Pivot.Y) * size.Y * scale.Y};
    const float reach = far.Length();
    const Vec3 centre = matrix.Translation();
    return {centre - Vec3{reach, reach, reach}, centre + Vec3{reach, reach, reach}};
}

bool SpriteRenderer::KeyPaint(PaintKey& key) const {
    // All of it in one run of bytes, which costs one compare where each value apart costs one of its own.
    struct Painted {
        const Picture* Shown;
        Vec2 Size;
        Vec2 Pivot;
        engine::Color Tint;
        float PixelsPerUnit;
        Facing Face;
        std::uint32_t Flipped;
        std::uint32_t Unused;
    };
    static_assert(sizeof(Painted) == sizeof(void*) + 9 * sizeof(float) + 3 * sizeof(std::uint32_t),
                  "the bytes compared hold no padding");
    key.Add(Painted{Sprite.Get(), Size, Pivot, Color, PixelsPerUnit, Face, FlipX ? 1u : 0u, 0});
    return true;
}

float SpriteRenderer::CornerReach() const {
    if (Face != Facing::None) return -1;
    // Its corners lie at the pivot's distance from each edge, times its size, from its node.
    const Vec2 size = ShownSize();
    const Vec2 far{std::max(std::abs(Pivot.X), std::abs(1 - Pivot.X)) * std::abs(size.X),
                   std::max(std::abs(Pivot.Y), std::abs(1 - Pivot.Y)) * std::abs(size.Y)};
    return far.Length();
}

// Meshes

const MeshRenderer::Made& MeshRenderer::Refresh() const {
    if (made_.From != Shape.get() || made_.Version != (Shape ? Shape->Version : 0)) {
        made_.From = Shape.get();
        made_.Version = Shape ? Shape->Version : 0;
        made_.Local = Shape ? BoundsOf(Shape->Positions) : Bounds{};
    }
    return made_;
}

void MeshRenderer::Paint(WorldPainter& painter) const {
    if (!Shape) return;
    const Mesh& mesh = *Shape;
    const Mat4 matrix = painter.Placement(GetNode());
    const AssetRef<Picture>& picture = Texture;
    const bool hasUvs = mesh.Uvs.size() == mesh.Positions.size();
    const bool hasColors = mesh.Colors.size() == mesh.Positions.size();
    std::array<WorldVertex, 3> corners;
    for (std::size_t first = 0; first + 2 < mesh.Indices.size(); first += 3) {
        bool valid = true;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const std::uint32_t index = mesh.Indices[first + corner];
            if (index >= mesh.Positions.size()) {
                valid = false;
                break;
            }
            corners[corner] = {matrix.TransformPoint(mesh.Positions[index]), hasUvs ? mesh.Uvs[index] : Vec2{},
                               hasColors ? mesh.Colors[index] : Color::White()};
        }
        if (valid) painter.Polygon(corners, picture);
    }
}

Bounds MeshRenderer::WorldBounds() const { return Transformed(Refresh().Local, GetNode().LocalToWorld()); }

bool MeshRenderer::KeyPaint(PaintKey& key) const {
    // A mesh is read again only when its version changes.
    key.Add(Shape.get());
    key.Add(Shape ? Shape->Version : 0);
    key.Add(Texture.Get());
    return true;
}

// Boxes

void BoxProp::Paint(WorldPainter& painter) const {
    const Mat4 matrix = painter.Placement(GetNode());
    const View& view = painter.Sight();
    const Vec3 half{Size.X / 2, Size.Y, Size.Z / 2};
    const auto corner = [&](float x, float y, float z) {
        return matrix.TransformPoint({x * half.X, y * half.Y, z * half.Z});
    };

    // The sides that face the camera, then the top over them.
    struct Side {
        Vec3 Normal;
        std::array<Vec3, 4> Corners;
    };
    const std::array<Side, 4> sides{{
        {{1, 0, 0}, {corner(1, 0, -1), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, -1)}},
        {{-1, 0, 0}, {corner(-1, 0, 1), corner(-1, 0, -1), corner(-1, 1, -1), corner(-1, 1, 1)}},
        {{0, 0, 1}, {corner(1, 0, 1), corner(-1, 0, 1), corner(-1, 1, 1), corner(1, 1, 1)}},
        {{0, 0, -1}, {corner(-1, 0, -1), corner(1, 0, -1), corner(1, 1, -1), corner(-1, 1, -1)}},
    }};
    std::array<WorldVertex, 4> face;
    for (const Side& side : sides) {
        const Vec3 normal = matrix.TransformVector(side.Normal);
        if (Dot(normal, view.Forward) >= 0) continue;
        const engine::Color tone = Dot(normal, view.Right) < 0 ? Left : Right;
        for (std::size_t i = 0; i < face.size(); ++i) face[i] = {side.Corners[i], {}, tone};
        painter.Polygon(face);
        if (Face) PaintFaces(painter, side.Corners);
    }
    const std::array top{corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)};
    for (std::size_t i = 0; i < face.size(); ++i) face[i] = {top[i], {}, Top};
    painter.Polygon(face);
}

void BoxProp::PaintFaces(WorldPainter& painter, const std::array<Vec3, 4>& corners) const {
    // The corners run along the bottom, then back along the top: 0 and 1 below, 2 above 1, 3 above 0.
    const Vec3 along = corners[1] - corners[0];
    const float length = along.Length();
    const int count = FaceWidth > 0 ? std::max(1, static_cast<int>(std::lround(length / FaceWidth))) : 1;
    const Vec3 rise = corners[3] - corners[0];
    std::array<WorldVertex, 4> tile;
    for (int i = 0; i < count; ++i) {
        const Vec3 from = corners[0] + along * (static_cast<float>(i) / static_cast<float>(count));
        const Vec3 to = corners[0] + along * (static_cast<float>(i + 1) / static_cast<float>(count));
        tile = {{{from, {0, 1}, Color::White()},
                 {to, {1, 1}, Color::White()},
                 {to + rise, {1, 0}, Color::White()},
                 {from + rise, {0, 0}, Color::White()}}};
        painter.Polygon(tile, i == count - 1 && FaceEnd ? FaceEnd : Face);
    }
}

Bounds BoxProp::WorldBounds() const {
    return Transformed({{-Size.X / 2, 0, -Size.Z / 2}, {Size.X / 2, Size.Y, Size.Z / 2}}, GetNode().LocalToWorld());
}

bool BoxProp::KeyPaint(PaintKey& key) const {
    // One run of bytes, as a sprite's.
    struct Painted {
        Vec3 Size;
        engine::Color Top;
        engine::Color Left;
        engine::Color Right;
        float FaceWidth;
        const Picture* Face;
        const Picture* FaceEnd;
    };
    static_assert(sizeof(Painted) == 16 * sizeof(float) + 2 * sizeof(void*), "the bytes compared hold no padding");
    key.Add(Painted{Size, Top, Left, Right, FaceWidth, Face.Get(), FaceEnd.Get()});
    return true;
}

// Lines

void LineRenderer::Paint(WorldPainter& painter) const {
    if (Points.size() < 2) return;
    const Mat4 matrix = painter.Placement(GetNode());
    const View& view = painter.Sight();
    const auto at = [&](std::size_t i) { return UseWorldSpace ? Points[i] : matrix.TransformPoint(Points[i]); };

    float total = 0;
    for (std::size_t i = 1; i < Points.size(); ++i) total += (at(i) - at(i - 1)).Length();
    if (total <= Epsilon) return;

    // Each point gets one sideways direction, across the camera's view of both of its segments, so that the strip
    // has no gaps at its bends.
    const auto sideAt = [&](std::size_t i) {
        const Vec3 before = i > 0 ? (at(i) - at(i - 1)).Normalized() : Vec3{};
        const Vec3 after = i + 1 < Points.size() ? (at(i + 1) - at(i)).Normalized() : Vec3{};
        return NormalizedOr(Cross(before + after, view.Forward), view.Right);
    };
    const AssetRef<Picture>& picture = Texture;
    // The picture runs `TextureTiling` times along the whole strip; each run is a piece of its own.
    const float tiling = std::clamp(TextureTiling, 1e-3f, MaxTextureTiling);

    float walked = 0;
    Vec3 from = at(0);
    Vec3 fromSide = sideAt(0);
    for (std::size_t i = 1; i < Points.size(); ++i) {
        const Vec3 to = at(i);
        const Vec3 toSide = sideAt(i);
        const float start = walked / total;
        walked += (to - from).Length();
        const float end = walked / total;
        const float startRun = start * tiling;
        const float endRun = end * tiling;
        const auto first = static_cast<std::int32_t>(std::floor(startRun));
        const auto last = std::max(first, static_cast<std::int32_t>(std::ceil(endRun)) - 1);
        for (std::int32_t run = first; run <= last; ++run) {
            const float low = std::max(startRun, static_cast<float>(run));
            const float high = std::min(endRun, static_cast<float>(run + 1));
            if (high <= low && last > first) continue;
            // Where along this segment the piece begins and ends, 0..1.
            const float span = endRun - startRun;
            const float a = span > 0 ? (low - startRun) / span : 0;
            const float b = span > 0 ? (high - startRun) / span : 1;
            const Vec3 pieceFrom = Lerp(from, to, a);
            const Vec3 pieceTo = Lerp(from, to, b);
            const Vec3 sideFrom = NormalizedOr(Lerp(fromSide, toSide, a), fromSide);
            const Vec3 sideTo = NormalizedOr(Lerp(fromSide, toSide, b), toSide);
            const float along0 = Lerp(start, end, a);
            const float along1 = Lerp(start, end, b);
            const float width0 = Lerp(StartWidth, EndWidth, along0) / 2;
            const float width1 = Lerp(StartWidth, EndWidth, along1) / 2;
            const engine::Color color0 = Lerp(StartColor, EndColor, along0);
            const engine::Color color1 = Lerp(StartColor, EndColor, along1);
            const float u0 = low - static_cast<float>(run);
            const float u1 = high - static_cast<float>(run);
            const std::array<WorldVertex, 4> quad{{
                {pieceFrom - sideFrom * width0, {u0, 1}, color0},
                {pieceTo - sideTo * width1, {u1, 1}, color1},
                {pieceTo + sideTo * width1, {u1, 0}, color1},
                {pieceFrom + sideFrom * width0, {u0, 0}, color0},
            }};
            painter.Polygon(quad, picture);
        }
        from = to;
        fromSide = toSide;
    }
}

Bounds LineRenderer::WorldBounds() const {
    if (Points.empty()) return {GetNode().Position(), GetNode().Position()};
    Bounds bounds = BoundsOf(Points);
    if (!UseWorldSpace) bounds = Transformed(bounds, GetNode().LocalToWorld());
    const float reach = std::max(StartWidth, EndWidth) / 2;
    return {bounds.Min - Vec3{reach, reach, reach}, bounds.Max + Vec3{reach, reach, reach}};
}

bool LineRenderer::KeyPaint(PaintKey& key) const {
    key.Add(std::span<const Vec3>(Points));
    key.Add(UseWorldSpace);
    key.Add(StartWidth);
    key.Add(EndWidth);
    key.Add(StartColor);
    key.Add(EndColor);
    key.Add(Texture.Get());
    key.Add(TextureTiling);
    return true;
}

// Decals

namespace {

/// How far what a picture shows may spread as it is packed and filtered, in its texels or in pixels, the more of them.
constexpr float BandSpread = 2;

/// How many corners of the outline round the band's outer circle lie in each quarter, besides the stretches of the
/// sides. An outline that keeps out of the picture's clear corners leaves a battle at rest a sixth fewer pixels to
/// redraw than one whose corners reach into them; more corners would hug the band closer still, but each costs a
/// triangle, and pieces of sixteen corners drawn as quads cost a frame's main thread a tenth more for no fewer pixels.
constexpr int BandCornersAQuarter = 2;

/// The band's four pieces, of `Corners` corners each; none where that is 0.
struct BandShape {
    std::array<std::array<WorldVertex, BandCornersAQuarter + 5>, 4> Pieces;
    std::size_t Corners = 0;
};

/// The four pieces of the band of `plane`'s picture between a circle of `band.X` about its middle, inside which it is
/// clear, and a circle of `band.Y` beyond which it is clear but at the middles of its sides (half its width being 1):
/// a square hole within the one and an outline round the other of a polygon whose sides touch it, with a short stretch
/// of each side of the picture about its middle, where one piece ends and the next begins. None where that would spare
/// few pixels. The spread of what the picture of `texels` across shows is added to each side, where `sight` shows it
/// the smallest.
BandShape BandPieces(const Plane& plane, const View& sight, Vec2 band, float texels, Color color) {
    if (!sight.Orthographic) return {};
    const Vec3 origin = sight.ToScreen(plane.Origin);
    const Vec2 across = sight.ToScreen(plane.Origin + plane.Right).XY() - origin.XY();
    const Vec2 along = sight.ToScreen(plane.Origin + plane.Up).XY() - origin.XY();
    // The least stretch of the picture on the screen, in pixels over its whole width.
    const float sum = across.LengthSquared() + along.LengthSquared();
    const float area = across.X * along.Y - across.Y * along.X;
    const float least = std::sqrt(std::max(0.0f, (sum - std::sqrt(std::max(0.0f, sum * sum - 4 * area * area))) / 2));
    if (!(least > 0)) return {};
    const float spread = BandSpread * 2 / std::min(least, std::max(texels, 1.0f));
    const float hole = band.X - spread;
    const float outer = band.Y + spread;
    const float side = spread;
    if (!(hole / std::sqrt(2.0f) > 0.25f) || !(outer < 1) || !(side * std::sqrt(2.0f) < hole)) return {};
    // The outline from the right side's middle stretch to the top's: the polygon's corners between, as far out as
    // lets its sides touch the outer circle, none of them beyond a side of the picture as `outer` < 1, less any that
    // the stretches leave within the outline.
    constexpr float Step = std::numbers::pi_v<float> / 2 / BandCornersAQuarter;
    const float far = outer / std::cos(Step / 2);
    std::array<Vec2, BandCornersAQuarter + 3> outline;
    std::size_t corners = 0;
    outline[corners++] = {1, -side};
    outline[corners++] = {1, side};
    for (int k = 0; k < BandCornersAQuarter; ++k) {
        const float angle = (static_cast<float>(k) + 0.5f) * Step;
        outline[corners++] = {far * std::cos(angle), far * std::sin(angle)};
    }
    outline[corners++] = {side, 1};
    // Whether the outline turns left at a corner, as it must to stay convex.
    const auto turnsLeft = [&](std::size_t i) {
        const Vec2 in = outline[i] - outline[i - 1];
        const Vec2 out = outline[i + 1] - outline[i];
        return in.X * out.Y - in.Y * out.X > 0;
    };
    // Every corner between the two stretches is looked at, the last of them too: a ring whose outer circle lies well
    // within the picture leaves the outline concave there once the corner before it is dropped.
    for (std::size_t i = 2; i + 1 < corners;) {
        if (turnsLeft(i)) {
            ++i;
            continue;
        }
        std::move(outline.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  outline.begin() + static_cast<std::ptrdiff_t>(corners),
                  outline.begin() + static_cast<std::ptrdiff_t>(i));
        --corners;
        // The corner before may now be one that the outline does not need.
        i = std::max<std::size_t>(2, i - 1);
    }
    // From the middle, across and up the picture, to its place on the plane and its coordinates, down from its top.
    const auto at = [&](Vec2 point) {
        const float u = (point.X + 1) / 2;
        const float up = (point.Y + 1) / 2;
        return WorldVertex{plane.Origin + plane.Right * u + plane.Up * up, {u, 1 - up}, color};
    };
    // The piece from the right side's middle to the top's, anticlockwise, its ends on the hole's corners that lie on
    // the lines from the middle, so that the pieces share their corners; then the others turned a quarter at a time.
    const auto hollow = [&](Vec2 point) { return point * (hole / point.Length()); };
    std::array<Vec2, BandCornersAQuarter + 5> piece;
    std::size_t count = 0;
    piece[count++] = hollow(outline[0]);
    for (std::size_t i = 0; i < corners; ++i) piece[count++] = outline[i];
    piece[count++] = hollow(outline[corners - 1]);
    BandShape shape;
    shape.Corners = count;
    for (std::size_t k = 0; k < shape.Pieces.size(); ++k) {
        for (std::size_t i = 0; i < count; ++i) {
            Vec2 point = piece[i];
            for (std::size_t turn = 0; turn < k; ++turn) point = {-point.Y, point.X};
            shape.Pieces[k][i] = at(point);
        }
    }
    return shape;
}

}  // namespace

void Decal::Paint(WorldPainter& painter) const {
    const Plane plane = DecalPlane(*this, painter.Placement(GetNode()));
    if (Sprite && Band.X > 0) {
        const BandShape shape = BandPieces(plane, painter.Sight(), Band, static_cast<float>(Sprite->Width), Color);
        for (const auto& piece : shape.Pieces) {
            if (shape.Corners > 0) painter.Polygon(std::span(piece.data(), shape.Corners), Sprite);
        }
        if (shape.Corners > 0) return;
    }
    const auto corners = Quad(plane, Color);
    painter.Polygon(corners, Sprite || !Soft ? Sprite : SoftSpot());
}

const AssetRef<Picture>& SoftSpot() {
    static const AssetRef<Picture> spot = [] {
        constexpr int Side = 64;
        auto picture = std::make_shared<Picture>();
        picture->Name = "soft spot";
        picture->Width = Side;
        picture->Height = Side;
        picture->Pixels.reserve(Side * Side * 4);
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const Vec2 offset{(static_cast<float>(x) + 0.5f) / Side * 2 - 1,
                                  (static_cast<float>(y) + 0.5f) / Side * 2 - 1};
                // Full in the middle half, then a smooth fall to the rim.
                const float fall = Clamp01((offset.Length() - 0.45f) / 0.55f);
                const float alpha = 1 - fall * fall * (3 - 2 * fall);
                const auto byte = static_cast<std::uint8_t>(alpha * 255 + 0.5f);
                picture->Pixels.insert(picture->Pixels.end(), {byte, byte, byte, byte});
            }
        }
        return AssetRef<Picture>(std::move(picture));
    }();
    return spot;
}

Bounds Decal::WorldBounds() const { return PlaneBounds(DecalPlane(*this, GetNode().LocalToWorld())); }

bool Decal::KeyPaint(PaintKey& key) const {
    // One run of bytes, as a sprite's.
    struct Painted {
        const Picture* Shown;
        Vec2 Size;
        engine::Color Color;
        Vec2 Band;
        std::uint32_t Soft;
        std::uint32_t Unused;
    };
    static_assert(sizeof(Painted) == sizeof(void*) + 8 * sizeof(float) + 2 * sizeof(std::uint32_t),
                  "the bytes compared hold no padding");
    key.Add(Painted{Sprite.Get(), Size, Color, Band, Soft ? 1u : 0u, 0});
    return true;
}

// Labels

const ShapedText& WorldLabel::Shaped() const {
    if (!isShaped_ || shapedText_ != Text || shapedFont_ != Font || shapedBold_ != Bold || shapedUpper_ != UpperCase) {
        StyledText styled = ParseMarkup(Text);
        // One character for one, so that the spans stay where they are.
        for (char16_t& unit : styled.Characters) {
            const char32_t upper = UpperCase ? ToUpper(char32_t{unit}) : unit;
            if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
        }
        shaped_ = ShapedText(styled, {Font, ShapedFontSize, Bold, LabelLineHeight});
        shapedUpper_ = UpperCase;
        shapedSize_ = shaped_.Measure();
        placed_ = shaped_.Place({shapedSize_, {0.5f, 0.5f}});
        shapedText_ = Text;
        shapedFont_ = Font;
        shapedBold_ = Bold;
        isShaped_ = true;
    }
    return shaped_;
}

void WorldLabel::Paint(WorldPainter& painter) const {
    if (Text.empty() || Height <= 0) return;
    Shaped();
    const View& view = painter.Sight();
    const Vec3 anchor = view.ToScreen(painter.Placement(GetNode()).Translation());
    if (anchor.Z <= 0) return;
    // Pixels for one unit of the shaped text.
    const float unitsPerPixel = view.Orthographic ? view.UnitsPerPixel : view.UnitsPerPixel * anchor.Z;
    const float line = ShapedFontSize * LabelLineHeight;
    const float scale = std::max(Height / unitsPerPixel / line, LeastShareOfPicture * view.Pixels.Y / line);
    const Vec2 origin = anchor.XY() - shapedSize_ * (scale / 2);
    for (const PlacedGlyph& glyph : placed_.Glyphs) {
        if (!glyph.Face) continue;
        const engine::Color own = glyph.Color ? glyph.Color->WithAlpha(glyph.Color->A * Color.A) : Color;
        painter.Glyph(origin + glyph.Pen * scale, *glyph.Face, glyph.Id, glyph.Size * scale, own);
    }
}

bool WorldLabel::ReadShorthand(std::string_view key, const Setting& /*value*/) {
    static constexpr std::string_view LayoutKeys[] = {"fontSize", "lineHeight", "tracking", "wrap",
                                                      "minScale", "ellipsis",   "markup",   "align"};
    return std::ranges::any_of(LayoutKeys, [&](std::string_view known) { return EqualsIgnoreCase(key, known); });
}

Vec2 WorldLabel::ShownSize() const {
    if (Text.empty()) return {0, Height};
    Shaped();
    return shapedSize_ * (Height / (ShapedFontSize * LabelLineHeight));
}

Bounds WorldLabel::WorldBounds() const {
    const Vec3 centre = GetNode().Position();
    const float reach = Height * std::max<std::size_t>(Text.size(), 1);
    return {centre - Vec3{reach, Height, reach}, centre + Vec3{reach, Height, reach}};
}

}  // namespace scorvex::engine
