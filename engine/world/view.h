#pragma once

#include "engine/world/camera.h"

namespace scorvex::engine {

/// A camera's projection, worked out once for a frame.
struct View {
    static View Of(const Camera& camera);

    Vec3 Position;
    Vec3 Right;
    Vec3 Up;
    Vec3 Forward;
    bool Orthographic = true;
    /// World units per pixel at depth 1 for a perspective camera, or at any depth for an orthographic one.
    float UnitsPerPixel = 1;
    float Near = 0;
    float Far = 0;
    Vec2 Pixels;

    /// Pixels from the lower left corner, and the depth along the camera's forward axis.
    Vec3 ToScreen(Vec3 world) const {
        const Vec3 offset = world - Position;
        const float depth = Dot(offset, Forward);
        const float scale = Orthographic ? 1 / UnitsPerPixel : 1 / (UnitsPerPixel * std::max(depth, 1e-6f));
        return {Dot(offset, Right) * scale + Pixels.X / 2, Dot(offset, Up) * scale + Pixels.Y / 2, depth};
    }
    Vec3 ToWorld(Vec3 screen) const;
    Ray RayAt(Vec2 screen) const;
    /// How far a renderer at `point` is, for sorting: the depth, or for a perspective camera the distance.
    float DistanceTo(Vec3 point) const {
        return Orthographic ? Dot(point - Position, Forward) : (point - Position).Length();
    }
};

}  // namespace scorvex::engine
