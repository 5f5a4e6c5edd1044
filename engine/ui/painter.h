#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/math/transform.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// What a transform does to the plane of the screen.
struct Affine {
    Vec2 Right{1, 0};
    Vec2 Up{0, 1};
    Vec2 Origin;

    static Affine Of(const Mat4& matrix);

    Vec2 Apply(Vec2 point) const {
        return {Origin.X + Right.X * point.X + Up.X * point.Y, Origin.Y + Right.Y * point.X + Up.Y * point.Y};
    }
    /// Needs a transform that is not collapsed.
    Vec2 Undo(Vec2 point) const;
    Rect Bounds(const Rect& area) const;
    /// Negative when it mirrors.
    float Determinant() const { return Cross(Right, Up); }
    bool IsCollapsed() const { return !(std::abs(Determinant()) > 1e-8f); }
    /// Neither turned nor sheared.
    bool IsUpright() const { return std::abs(Right.Y) + std::abs(Up.X) < 1e-5f; }
    /// The side that lies on the left of the line from `from` to `to` before the transform.
    HalfPlane LeftOf(Vec2 from, Vec2 to) const;
};

/// What a graphic draws with. It takes the node's own space, and applies its transform, tint and clip.
class Painter {
public:
    Painter(DrawList& list, Atlas& atlas) : List(list), Sprites(atlas) {}

    DrawList& List;
    Atlas& Sprites;
    Affine Transform;
    Color Tint;
    bool Grey = false;
    /// The render textures that canvases drew into earlier in this frame, each with a box from its lower left corner
    /// that holds every pixel they touched; the rest of such a texture is clear. Null, or a texture missing from it,
    /// stands for a texture that may hold anything anywhere.
    const std::vector<std::pair<const Texture*, Rect>>* Painted = nullptr;

    /// Where the canvases drew into `texture` in this frame, if only they drew into it.
    const Rect* PaintedArea(const Texture* texture) const;

    /// Pixels per unit, along each axis.
    Vec2 Scale() const { return {Transform.Right.Length(), Transform.Up.Length()}; }
    /// Moves the edges of `area` onto pixel boundaries, unless it is turned.
    Rect Snapped(const Rect& area) const;
    /// The same, but keeps its size in pixels steady while it moves.
    Rect SnappedSteady(const Rect& area) const;
    Vertex VertexAt(Vec2 point, Color color, Vec2 uv = Atlas::WhiteUv) const;

    /// Prepares for polygons of plain colour. A large `area` gets a draw call of its own, which is cheaper than the
    /// texture look-ups that it saves; and one that is `opaque` throughout hides all before it if it fills the target.
    void UsePlainColor(const Rect& area = {}, bool opaque = false);
    void FillRect(const Rect& area, Color color);
    /// Draws the part of `sprite` that `part` gives, from (0, 0) at its lower left to (1, 1).
    void DrawSprite(const Sprite& sprite, const Rect& area, Color color, const Rect& part = {{0, 0}, {1, 1}},
                    bool opaque = false);

private:
    Vec2 SnappedPoint(Vec2 point) const;
    void AddQuad(const Rect& area, Color color, const Rect& uv);
    void CoverIfFilled(const Rect& area);
};

}  // namespace scorvex::engine
