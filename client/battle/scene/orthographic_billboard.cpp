/*
 * Copies the camera's rotation onto the object instead of aiming at the camera's position, so the
 * object stays parallel to the view wherever it stands. The camera is looked up once, on the first
 * frame.
 */
#include "client/battle/scene/orthographic_billboard.h"

#include "client/battle/scene/camera_control.h"
#include "client/battle/view/tactical_view.h"
#include "engine/math/transform.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"

namespace scorvex {

SCORVEX_COMPONENT(OrthographicBillboard, engine::Component, Once, BackFace)

void OrthographicBillboard::OnFirstFrame() {
    started_ = true;
    if (engine::Camera* camera = CameraControl::BattleCameraOrMain()) cameraTransform = camera->GetNode();
    if (Once) LookToCamera();
}

void OrthographicBillboard::OnLateUpdate() {
    // Until the first frame has run there is no camera to follow.
    if (started_ && !Once) LookToCamera();
}

void OrthographicBillboard::LookToCamera() {
    const engine::Node* camera = cameraTransform.Get();
    if (!camera) return;
    engine::Quat facing = camera->Rotation();
    // Multiplied on the right, the half turn is about the already turned object's own up axis.
    if (BackFace) facing = facing * engine::Quat::AngleAxis(180, engine::Vec3::Up());
    GetNode().SetRotation(facing);
}

}  // namespace scorvex
