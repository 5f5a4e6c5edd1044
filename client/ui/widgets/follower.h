#pragma once

#include <optional>

#include "client/ui/widgets/scene_camera.h"
#include "engine/ui/box.h"

namespace scorvex {

/// Keeps its node over another element, or over a thing in the scene.
class UiRectTransformFollower final : public engine::Component {
public:
    static const RecordType& Table();

    /// Follows the centre of an element; null ends that.
    void SetUiTransformToFollow(engine::Node* target);
    /// Follows a scene node as `camera` sees it, or else the main camera.
    void SetTransformToFollow(engine::Node* target, ISceneCamera* camera = nullptr);

    // Offsets count from the next move. The first two are in design units.
    void SetUiOffset(engine::Vec2 offsetUi) { shiftUi_ = offsetUi; }
    void AppendOffset(engine::Vec2 offset) { shiftUi_ += offset; }
    void Set3DOffset(engine::Vec3 offset3d) { shift3D_ = offset3d; }

    /// Makes the node come and go with its target.
    void SetFollowActiveState(bool follow);
    /// Keeps the node, whose parent must be centred on the canvas, that far from the edges.
    void SetClampInScreen(int left, int right, int bottom, int top);
    void DropClampInScreen() { clamp_.reset(); }
    const std::optional<engine::Insets>& ClampInScreen() const { return clamp_; }
    bool FollowsActiveState() const { return isFollowActiveState_; }
    /// Whether the node, following the UI element `target` with `offsetUi`, would stand that far from the edges
    /// without being held there.
    bool FitsInScreen(engine::Node& target, engine::Vec2 offsetUi, const engine::Insets& margins) const;
    /// How far holding the node that far from the edges would move it, following `target` with `offsetUi`, in
    /// design units.
    engine::Vec2 HoldShift(engine::Node& target, engine::Vec2 offsetUi, const engine::Insets& margins) const;

    /// Runs by itself before each layout.
    void Move();

private:
    void OnEnabled() override { Subscribe(); }
    void Subscribe();
    std::optional<engine::Vec2> TargetOnScreen() const;
    engine::Vec2 Clamped(engine::Vec2 position, const engine::Insets& margins) const;

    engine::Vec2 shiftUi_;
    engine::Vec3 shift3D_;
    bool isFollowActiveState_ = false;

    engine::Handle<engine::Node> target_;
    bool isUiTarget_ = false;
    engine::Handle<ISceneCamera> camera_;
    std::optional<engine::Insets> clamp_;
    bool isSubscribed_ = false;
};

/// Scales its node with the zoom of the battle's camera.
class UiCameraScaleFollower final : public engine::Component {
public:
    static const RecordType& Table();

    void SetCameraController(ICameraZoom& controller) { cameraController_ = controller; }
    void DropCameraController() { cameraController_ = nullptr; }

private:
    void OnFirstFrame() override;
    void UpdateScale();

    float minScale_ = 1;
    float maxScale_ = 1;
    engine::Handle<ICameraZoom> cameraController_;
};

}  // namespace scorvex
