#include "client/battle/scene/orthographic_billboard.h"

#include "engine/math/transform.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"

namespace scorvex {

SCORVEX_COMPONENT(OrthographicBillboard, engine::Component, Once, BackFace)

void OrthographicBillboard::OnFirstFrame() {
    started_ = true;
    if (engine::Camera* camera = engine::Camera::Main()) cameraTransform = camera->GetNode();
    if (Once) LookToCamera();
}

void OrthographicBillboard::OnLateUpdate() {
    if (started_ && !Once) LookToCamera();
}

void OrthographicBillboard::LookToCamera() {
    const engine::Node* camera = cameraTransform.Get();
    if (!camera) return;
    engine::Quat facing = camera->Rotation();
    if (BackFace) facing = facing * engine::Quat::AngleAxis(180, engine::Vec3::Up());
    GetNode().SetRotation(facing);
}

}  // namespace scorvex
