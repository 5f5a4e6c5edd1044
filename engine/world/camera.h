#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class Texture;

/// A half line in world space.
struct Ray {
    Vec3 Origin;
    /// Of length 1.
    Vec3 Direction;

    Vec3 At(float distance) const { return Origin + Direction * distance; }
};

/// Looks along its node's forward axis and draws the world's renderers in its culling mask, before any canvas. The
/// cameras draw by `Depth`, lowest first.
class Camera final : public Component {
public:
    static const RecordType& Table();

    /// The camera of the screen with the lowest depth, or null.
    static Camera* Main();

    bool Orthographic = true;
    /// Half the height of the view, in world units.
    float OrthographicSize = 5;
    /// For a perspective camera, in degrees.
    float FieldOfView = 60;
    float NearClip = 0.1f;
    float FarClip = 1000;
    float Depth = 0;
    /// The layers that it draws, a bit each.
    std::uint32_t CullingMask = ~0u;
    bool ClearsBackground = true;
    Color Background = Color::Black();
    /// A render texture to draw into, in place of the screen.
    std::shared_ptr<Texture> Target;

    /// Pixels from the lower left corner of the screen or target, and the distance from the camera in z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    /// The size in pixels of the screen or target.
    Vec2 PixelSize() const;

protected:
    void OnEnabled() override;
};

}  // namespace scorvex::engine
