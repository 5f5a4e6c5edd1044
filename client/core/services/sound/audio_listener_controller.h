#pragma once

#include "engine/scene/component.h"

namespace scorvex {

/// What the listener needs of the battle camera, which must be an `engine::Owner`.
class IListenedCamera {
public:
    virtual ~IListenedCamera() = default;

    /// The camera's own node, which looks along its forward axis.
    virtual engine::Node& CameraNode() const = 0;
    /// The root of the battle view, which stands on the ground.
    virtual engine::Node& ViewNode() const = 0;
    virtual float CurrentPercentZoom() const = 0;
    virtual float MinZoomPrc() const = 0;
    virtual float MaxZoomPrc() const = 0;
};

/// The scene's one ear. In battle it hovers over the middle of the view, the higher the further the camera is.
class AudioListenerController final : public engine::Component {
public:
    /// Heights above the ground at the closest and the farthest zoom.
    float BattleAudioListenerMinDistance = 2;
    float BattleAudioListenerMaxDistance = 10;

    /// Switches the listener on.
    void Initialize();
    void SetCameraController(IListenedCamera& camController);
    void DropCameraController();

private:
    void OnCreated() override;
    void OnUpdate() override;

    engine::Handle<IListenedCamera> cameraController_;
    float groundHeight_ = 0;
};

}  // namespace scorvex
