/*
 * Keeps the sound listener above the point of the ground that the battle camera looks at.
 * `SetCameraController` supplies the camera and the ground's height, and `OnUpdate` then moves the
 * node until the camera is dropped.
 */
#include "client/core/services/sound/audio_listener_controller.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/sound/sound_source.h"

namespace scorvex {

using namespace engine;

void AudioListenerController::OnCreated() {
    // The search counts this component too, so more than one means that another exists, and the
    // newcomer removes its whole node.
    if (Scene::Current().FindComponents<AudioListenerController>().size() > 1) GetNode().Destroy();
}

void AudioListenerController::Initialize() { GetNode().GetOrAddComponent<SoundListener>().SetEnabled(true); }

// The listener stays outside the battle's tree, so that it survives a scene that ends without dropping the camera.
void AudioListenerController::SetCameraController(IListenedCamera& camController) {
    cameraController_ = camController;
    // Read once, so a view that later moves up or down needs a new call.
    groundHeight_ = camController.ViewNode().Position().Y;
    if (auto* rival = camController.CameraNode().GetComponent<SoundListener>()) rival->Destroy();
}

void AudioListenerController::DropCameraController() { cameraController_ = nullptr; }

void AudioListenerController::OnUpdate() {
    if (!cameraController_) return;
    const IListenedCamera& camera = *cameraController_;
    const Vec3 eye = camera.CameraNode().Position();
    const Vec3 gaze = camera.CameraNode().Forward();
    // A level gaze never meets the ground, and the division below would fail.
    if (gaze.Y == 0) return;
    // Follows the gaze down to the ground: from height 30 over ground 0, with a gaze of -0.6 in Y,
    // the distance is 50. A negative result means that the ground lies behind the camera.
    const float distance = (groundHeight_ - eye.Y) / gaze.Y;
    if (distance <= 0) return;

    const float zoom = std::max(std::min(camera.CurrentPercentZoom(), camera.MaxZoomPrc()), camera.MinZoomPrc());
    // The lower bound avoids a division by zero when both zoom limits are equal. With limits 20
    // and 100, a zoom of 60 is halfway, so the default heights 2 and 10 give 6.
    const float span = std::clamp(camera.MaxZoomPrc() - camera.MinZoomPrc(), 0.1f, 100.f);
    const float height =
        std::lerp(BattleAudioListenerMinDistance, BattleAudioListenerMaxDistance, (zoom - camera.MinZoomPrc()) / span);
    GetNode().SetPosition(eye + gaze * distance + Vec3::Up() * height);
}

}  // namespace scorvex
