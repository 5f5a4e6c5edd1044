/*
 * Places one node over a moving target and scales another with a camera's zoom, both from
 * callbacks that run before layout. The position follower reduces its target to a screen point,
 * either the centre of a UI box or the camera's projection of a scene position. It puts the node
 * there, then applies the design-unit offset and the optional clamp in local space. HoldShift
 * works out the same offset and clamp for a candidate target without moving anything, and
 * FitsInScreen judges by its length.
 */
#include "client/ui/widgets/follower.h"

#include "engine/core/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace scorvex {

using engine::Engine;
using engine::Node;
using engine::Phase;
using engine::Vec2;

SCORVEX_COMPONENT(UiRectTransformFollower, engine::Component, shiftUi_, shift3D_, isFollowActiveState_)

void UiRectTransformFollower::SetUiTransformToFollow(Node* target) {
    // A null ends only the kind of following now in force, so clearing a UI target leaves a scene
    // target alone, and the other way round in SetTransformToFollow.
    if (!target && !isUiTarget_) return;
    target_ = target;
    isUiTarget_ = true;
    Move();
}

void UiRectTransformFollower::SetTransformToFollow(Node* target, ISceneCamera* camera) {
    if (!target && isUiTarget_) return;
    target_ = target;
    isUiTarget_ = false;
    camera_ = camera ? camera : engine::Scene::Current().FindComponent<ISceneCamera>();
    Move();
}

void UiRectTransformFollower::SetFollowActiveState(bool follow) {
    isFollowActiveState_ = follow;
    Subscribe();
}

void UiRectTransformFollower::SetClampInScreen(int left, int right, int bottom, int top) {
    clamp_ = engine::Insets{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                            static_cast<float>(bottom)};
}

void UiRectTransformFollower::Subscribe() {
    // Both OnEnabled and SetFollowActiveState come here, and the flag keeps Move from being
    // registered twice.
    if (!std::exchange(isSubscribed_, true)) Engine::Current().On(Phase::BeforeLayout, *this, [this] { Move(); });
}

std::optional<Vec2> UiRectTransformFollower::TargetOnScreen() const {
    if (target_ && isUiTarget_) return engine::Box::Of(*target_).ScreenArea().Center();
    if (target_ && camera_) return camera_->WorldToScreenPoint(target_->Position() + shift3D_);
    return std::nullopt;
}

void UiRectTransformFollower::Move() {
    auto& node = GetNode();
    // When the active state is followed, an inactive node must still get past this check, or it
    // could not switch itself back on with its target.
    if (!IsEnabled() || !(node.IsActive() || isFollowActiveState_)) return;
    const auto point = TargetOnScreen();
    if (!point) return;

    if (isFollowActiveState_) node.SetActive(target_->IsActive());
    // The world position goes in first, so that reading the local position back converts the point
    // into the parent's units, in which the offset and the clamp are given.
    node.SetPosition(WithZ(*point));
    const Vec2 local = node.LocalPosition().XY() + shiftUi_;
    node.SetLocalPosition(WithZ(clamp_ ? Clamped(local, *clamp_) : local));
}

bool UiRectTransformFollower::FitsInScreen(Node& target, Vec2 offsetUi, const engine::Insets& margins) const {
    // Within half a unit, as positions come out of the screen's pixels.
    constexpr float Tolerance = 0.5f;
    return HoldShift(target, offsetUi, margins).Length() <= Tolerance;
}

Vec2 UiRectTransformFollower::HoldShift(Node& target, Vec2 offsetUi, const engine::Insets& margins) const {
    const Node* parent = GetNode().Parent();
    if (!parent) return {};
    const Vec2 centre = engine::Box::Of(target).ScreenArea().Center();
    const Vec2 local = parent->InverseTransformPoint(WithZ(centre)).XY() + offsetUi;
    return Clamped(local, margins) - local;
}

Vec2 UiRectTransformFollower::Clamped(Vec2 position, const engine::Insets& margins) const {
    const auto* canvas = GetNode().GetComponentInParent<engine::Canvas>();
    if (!canvas) return position;
    const auto within = [](float value, float size, float startMargin, float endMargin) {
        // With a width of 1920 and margins of 100 and 50, half is 960 and the value is held
        // between -860 and 910. If the margins overlap, the end margin wins, as its limit is
        // applied last.
        const float half = std::floor(size / 2);
        return std::min(std::max(value, startMargin - half), half - endMargin);
    };
    const auto size = canvas->FullSize();
    return {within(position.X, size.X, margins.Left, margins.Right),
            within(position.Y, size.Y, margins.Bottom, margins.Top)};
}

SCORVEX_COMPONENT(UiCameraScaleFollower, engine::Component, minScale_, maxScale_)

void UiCameraScaleFollower::OnFirstFrame() {
    Engine::Current().On(Phase::BeforeLayout, *this, [this] { UpdateScale(); });
}

void UiCameraScaleFollower::UpdateScale() {
    auto& node = GetNode();
    if (!cameraController_ || !node.IsActive()) return;
    const auto& camera = *cameraController_;
    // With zoom limits of 20 and 80, a current zoom of 50 gives 0.5, and scales of 1 and 2 then
    // give 1.5.
    const float zoom = engine::InverseLerp(camera.MinZoomPrc(), camera.MaxZoomPrc(), camera.CurrentPercentZoom());
    const float scale = engine::Lerp(minScale_, maxScale_, zoom);
    node.SetLocalScale({scale, scale, node.LocalScale().Z});
}

}  // namespace scorvex
