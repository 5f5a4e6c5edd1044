/*
 * Converts between pixels and world space for a camera. `View::Of` takes a snapshot of the node's
 * pose and the lens, and the camera's own conversions each build a new one, so they follow a
 * camera that has moved. A render texture, where set, replaces the screen as the measure of
 * pixels.
 */
#include "engine/world/camera.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/screen.h"
#include "engine/world/view.h"
#include "engine/world/world.h"

namespace scorvex::engine {

View View::Of(const Camera& camera) {
    const Node& node = camera.GetNode();
    const Quat rotation = node.Rotation();
    View view;
    view.Position = node.Position();
    view.Right = rotation * Vec3::Right();
    view.Up = rotation * Vec3::Up();
    view.Forward = rotation * Vec3::Forward();
    view.Orthographic = camera.Orthographic;
    view.Pixels = camera.PixelSize();
    const float height = std::max(view.Pixels.Y, 1.0f);
    // World units for one pixel, in perspective at distance 1: 1000 pixels high, an
    // `OrthographicSize` of 5 gives 0.01.
    view.UnitsPerPixel = camera.Orthographic ? 2 * camera.OrthographicSize / height
                                             : 2 * std::tan(ToRadians(camera.FieldOfView) / 2) / height;
    view.Near = camera.NearClip;
    view.Far = camera.FarClip;
    return view;
}

Vec3 View::ToWorld(Vec3 screen) const {
    // Pixels count from the middle; in perspective the offset grows with depth, so a `screen.Z` of
    // 0 gives the camera's own position.
    const Vec2 offset = (screen.XY() - Pixels / 2) * (Orthographic ? UnitsPerPixel : UnitsPerPixel * screen.Z);
    return Position + Right * offset.X + Up * offset.Y + Forward * screen.Z;
}

Ray View::RayAt(Vec2 screen) const {
    if (Orthographic) return {ToWorld(WithZ(screen, Near)), Forward};
    const Vec3 through = ToWorld(WithZ(screen, 1));
    return {Position, (through - Position).Normalized()};
}

Camera* Camera::Main() {
    // No depths are compared here: the first camera without a `Target` wins, so the result rests
    // on the order of `Cameras()`.
    for (Camera* camera : WorldSystem::Current().Cameras()) {
        if (!camera->Target) return camera;
    }
    return nullptr;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return View::Of(*this).ToScreen(world); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return View::Of(*this).ToWorld(screen); }

Ray Camera::ScreenPointToRay(Vec2 screen) const { return View::Of(*this).RayAt(screen); }

Vec2 Camera::PixelSize() const {
    if (Target) return {static_cast<float>(Target->Width), static_cast<float>(Target->Height)};
    return Screen::Current().Size();
}

void Camera::OnEnabled() { WorldSystem::Current(); }

}  // namespace scorvex::engine
