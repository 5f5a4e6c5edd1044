#pragma once

#include <optional>
#include <vector>

#include "shared/data/model/point.h"

namespace scorvex {

/// Where the battle camera looks during a step of a scripted battle.
struct TutorialCameraControlPoint {
    std::optional<Point> cameraFocusPoint;
    std::optional<float> cameraZoom;

    static TutorialCameraControlPoint Create(std::int32_t x, std::int32_t y, float zoom) {
        return {.cameraFocusPoint = Point{x, y}, .cameraZoom = zoom};
    }
    /// What a step keeps as its camera behaviour.
    static std::vector<TutorialCameraControlPoint> CreateBehavior(std::int32_t x, std::int32_t y, float zoom) {
        return {Create(x, y, zoom)};
    }

    bool operator==(const TutorialCameraControlPoint&) const = default;
};

}  // namespace scorvex
