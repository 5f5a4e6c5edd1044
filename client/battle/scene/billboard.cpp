#include "client/battle/scene/billboard.h"

#include "client/battle/scene/camera_control.h"
#include "client/battle/view/battle_scene_controller.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"

namespace scorvex {

SCORVEX_COMPONENT(Billboard, engine::Component)

void Billboard::OnFirstFrame() {
    started_ = true;
    const auto* view = engine::Scene::Current().FindComponent<BattleSceneController>();
    const CameraControl* control = view ? view->cameraController.Get() : nullptr;
    engine::Camera* camera = control && control->mainCamera() ? control->mainCamera() : engine::Camera::Main();
    if (camera) mCamera = camera->GetNode();
}

void Billboard::OnUpdate() {
    if (const engine::Node* camera = started_ ? mCamera.Get() : nullptr) GetNode().LookAt(camera->Position());
}

}  // namespace scorvex
