/*
 * Looks the camera up once, on the first frame, and keeps its node, whose current position each
 * later update turns towards.
 */
#include "client/battle/scene/billboard.h"

#include "client/battle/scene/camera_control.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"

namespace scorvex {

SCORVEX_COMPONENT(Billboard, engine::Component)

void Billboard::OnFirstFrame() {
    started_ = true;
    if (engine::Camera* camera = CameraControl::BattleCameraOrMain()) mCamera = camera->GetNode();
}

void Billboard::OnUpdate() {
    // Before the first frame, or while the handle gives null, the rotation stays as it was.
    if (const engine::Node* camera = started_ ? mCamera.Get() : nullptr) GetNode().LookAt(camera->Position());
}

}  // namespace scorvex
