#pragma once

#include "engine/math/vector.h"

namespace scorvex {

/// What the interface needs of a component that looks at a 3D scene. The first active one is the main camera.
class ISceneCamera {
public:
    /// In screen pixels.
    virtual engine::Vec2 WorldToScreenPoint(engine::Vec3 position) const = 0;
    /// The part of the screen's width that it draws into.
    virtual float ViewportWidth() const = 0;
    /// Half the height that it sees.
    virtual void SetOrthographicSize(float size) = 0;

protected:
    ~ISceneCamera() = default;
};

/// The zoom of the battle's camera. Whatever implements it is an `engine::Owner`.
class ICameraZoom {
public:
    virtual float CurrentPercentZoom() const = 0;
    virtual float MinZoomPrc() const = 0;
    virtual float MaxZoomPrc() const = 0;

protected:
    ~ICameraZoom() = default;
};

}  // namespace scorvex
