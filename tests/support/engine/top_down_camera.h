#pragma once

#include "engine/scene/node.h"
#include "engine/world/camera.h"

namespace scorvex::test {

/// A camera that looks straight down from above the origin onto a screen of 1000 by 500 pixels, 50 pixels to a unit:
/// world x runs along the screen's x, and world z up the screen.
inline engine::Camera& TopDownCamera() {
    engine::Node& node = engine::Node::Create("Camera");
    node.SetLocalPosition({0, 10, 0});
    node.SetLocalRotation(engine::Quat::FromEuler({90, 0, 0}));
    auto& camera = node.AddComponent<engine::Camera>();
    camera.OrthographicSize = 5;
    camera.Background = engine::Color::FromBytes(0x10, 0x20, 0x30);
    return camera;
}

}  // namespace scorvex::test
