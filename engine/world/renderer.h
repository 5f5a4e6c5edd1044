#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/color.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class Camera;
class Picture;
class Texture;

/// A corner of a polygon that a renderer hands to the world pass.
struct WorldVertex {
    /// In world space.
    Vec3 Position;
    /// Into the picture of the polygon, 0..1 from its top left corner.
    Vec2 Uv;
    /// Straight alpha; multiplied with the picture.
    Color Tint;
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 Min;
    Vec3 Max;

    Vec3 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(Vec3 point) const;
};

/// What a renderer draws into. The world pass projects each polygon through the camera and adds it to the frame's
/// draw list in the order in which renderers come, back to front, so nothing is depth tested.
class WorldPainter {
public:
    virtual ~WorldPainter() = default;

    virtual const Camera& Viewer() const = 0;
    /// A convex polygon, plain or with a picture.
    virtual void Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Picture>& picture = nullptr) = 0;
    /// A polygon of a texture that lives with the drawer, such as a render texture or a video frame.
    virtual void Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Texture>& texture) = 0;
};

/// Something that is drawn in the world. The world pass draws renderers by `RenderQueue`, then by `SortingOrder`, then
/// the farthest from the camera first; ties keep the order of the scene tree.
///
/// The look fields stand in for a material of the renderer's own: the battle changes them at run time.
class Renderer : public Component {
public:
    static const RecordType& Table();

    /// 2000 for the opaque world, higher for what lies over it (1002 draws early, 1999 just before the world's end).
    std::int32_t RenderQueue = 2000;
    std::int32_t SortingOrder = 0;

    Color Tint = Color::White();
    float Opacity = 1;
    /// Added to the colour; clear for none.
    Color Emission = Color::Clear();
    /// In world units; 0 for none.
    float OutlineWidth = 0;
    Color OutlineColor = Color::White();
    /// 0..1: how far the look has turned to ice.
    float FrozenPower = 0;

    /// Adds the polygons of this renderer. Called only while it is running and its layer is in the camera's mask.
    virtual void Paint(WorldPainter& painter) const = 0;
    /// Where it lies, for sorting and for leaving out what the camera cannot see.
    virtual Bounds WorldBounds() const = 0;
    /// The look fields, with a light's tint applied, as every renderer applies them to its corners.
    Color ApplyLook(Color color) const;
};

}  // namespace scorvex::engine
