/*
 * Writes the current values of component fields into nodes, frame after frame, so that changing a
 * field is enough to move, resize, tint or scale something. Progress changers act on their own
 * node and are hooked to the phase before layout only while enabled. Target changers act on a
 * chosen node, before layout if it has a box and in the late update otherwise. The radial mover
 * stands apart: it records the pose of each target when it is added, places the targets relative
 * to that pose, and restores it when disabled.
 */
#include "client/ui/widgets/changers.h"

#include "client/ui/scene/bezier_spline.h"
#include "engine/core/engine.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Engine;
using engine::LerpUnclamped;
using engine::Node;
using engine::Phase;
using engine::Vec3;

namespace {

// Path ends are read and the target is written through this pair of helpers with the same flag.
// Local positions are relative to each node's own parent, so in local mode the nodes should share
// a parent's frame.
Vec3 PositionOf(const Node& node, bool isGlobal) { return isGlobal ? node.Position() : node.LocalPosition(); }

void MoveTo(Node& node, Vec3 position, bool isGlobal) {
    isGlobal ? node.SetPosition(position) : node.SetLocalPosition(position);
}

}  // namespace

SCORVEX_COMPONENT(UiProgressChanger, engine::Component, Progress)

void UiProgressChanger::OnEnabled() {
    // Connected on enabling and dropped on disabling, so a disabled changer leaves its box alone
    // and others may size it.
    Engine::Current().On(Phase::BeforeLayout, *this, [this] { UpdateMethod(); });
}

void UiProgressChanger::OnDisabled() {
    // The engine may already be gone when components are torn down, hence the null check.
    if (auto* engine = Engine::TryCurrent()) engine->Disconnect(Phase::BeforeLayout, *this);
}

// Progress is not clamped: heights 100 and 200 with Progress 1.2 give 220. Only Y is written, so a
// width changer can work on the same box.
SCORVEX_COMPONENT(UiHeightProgressChanger, UiProgressChanger, StartHeight, EndHeight)

void UiHeightProgressChanger::UpdateMethod() { GetBox().SizeDelta.Y = LerpUnclamped(StartHeight, EndHeight, Progress); }

SCORVEX_COMPONENT(UiWidthProgressChanger, UiProgressChanger, StartWidth, EndWidth)

void UiWidthProgressChanger::UpdateMethod() { GetBox().SizeDelta.X = LerpUnclamped(StartWidth, EndWidth, Progress); }

SCORVEX_COMPONENT(UiSizeDeltaProgressChanger, UiProgressChanger, StartSizeDelta, EndSizeDelta)

void UiSizeDeltaProgressChanger::UpdateMethod() {
    GetBox().SizeDelta = LerpUnclamped(StartSizeDelta, EndSizeDelta, Progress);
}

// The position follows PositionProgress and not the inherited Progress. From x 0 to x 100, a value
// of 0.25 gives 25.
SCORVEX_COMPONENT(UiPositionProgressChanger, UiProgressChanger, StartPosition, EndPosition, PositionProgress)

void UiPositionProgressChanger::UpdateMethod() {
    GetNode().SetLocalPosition(StartPosition + (EndPosition - StartPosition) * PositionProgress);
}

SCORVEX_COMPONENT(UiTargetChanger, engine::Component, transformToChange_, isAutoSetTarget_)

void UiTargetChanger::OnCreated() {
    // A target already set in the layout wins over the component's own node.
    if (isAutoSetTarget_ && !transformToChange_) transformToChange_ = GetNode();
    // This hook is made once at creation and is not tied to enabling, so IsRunning has to be asked
    // on each call.
    Engine::Current().On(Phase::BeforeLayout, *this, [this] {
        if (IsRunning() && TargetsBox()) UpdateMethod(*transformToChange_);
    });
}

// Takes the targets that the hook before layout skips. The two box tests exclude each other, so a
// target is not updated by both.
void UiTargetChanger::OnLateUpdate() {
    if (transformToChange_ && !TargetsBox()) UpdateMethod(*transformToChange_);
}

// Looked up anew each time, so the phase follows the target if it is replaced.
bool UiTargetChanger::TargetsBox() const {
    return transformToChange_ && transformToChange_->GetComponent<engine::Box>();
}

SCORVEX_COMPONENT(UiTargetBezierMoveChanger, UiTargetChanger, spline_, progress_, rotateBySpline_)

void UiTargetBezierMoveChanger::UpdateMethod(Node& target) {
    // Without a spline the target keeps its place and rotation.
    if (!spline_) return;
    const auto position = spline_->GetPoint(progress_);
    target.SetPosition(position);
    // LookAt takes a point, not a direction, so the velocity is added to the position to face
    // along the curve.
    if (rotateBySpline_) target.LookAt(position + spline_->GetVelocity(progress_));
}

SCORVEX_COMPONENT(UiCanvasMatchChanger, engine::Component)

SCORVEX_COMPONENT(UiTargetColorChanger, UiTargetChanger, color_)

void UiTargetColorChanger::UpdateMethod(Node& target) {
    // Both kinds of graphic are tried, and a node with neither is left unchanged.
    if (auto* image = target.GetComponent<engine::Image>()) image->Color = color_;
    if (auto* sprite = target.GetComponent<engine::SpriteRenderer>()) sprite->Color = color_;
}

SCORVEX_COMPONENT(UiTargetMoveByPathChanger, UiTargetChanger, movePath_, startTransform_, startPosition_, endTransform_,
                  endPosition_, additionalOffset_, useGlobalCoordinates_)

void UiTargetMoveByPathChanger::SetPath(Vec3 startPos, Vec3 endPos) {
    // Holds only for ends that have no transform assigned; an assigned one overwrites its end at
    // the next update.
    startPosition_ = startPos;
    endPosition_ = endPos;
}

void UiTargetMoveByPathChanger::TryUpdatePositionsByTargetTransforms() {
    // Read again at every update, so the path follows ends that move. Each end is handled
    // separately: one may be a node and the other a fixed position.
    if (startTransform_) startPosition_ = PositionOf(*startTransform_, useGlobalCoordinates_);
    if (endTransform_) endPosition_ = PositionOf(*endTransform_, useGlobalCoordinates_);
}

void UiTargetMoveByPathChanger::UpdateMethod(Node& target) {
    TryUpdatePositionsByTargetTransforms();
    // With x from 10 to 50, movePath_ 0.25 gives 20, and an offset of 5 makes it 25. The offset
    // applies in full along the whole path, ends included.
    const auto onPath = startPosition_ + (endPosition_ - startPosition_) * movePath_;
    MoveTo(target, onPath + additionalOffset_, useGlobalCoordinates_);
}

SCORVEX_COMPONENT(UiTargetPositionChanger, UiTargetChanger, position_, useGlobalCoordinates_)

void UiTargetPositionChanger::UpdateMethod(Node& target) { MoveTo(target, position_, useGlobalCoordinates_); }

SCORVEX_COMPONENT(UiTargetScaleChanger, UiTargetChanger, scale_)

SCORVEX_COMPONENT(UiTargetSizeDeltaChanger, UiTargetChanger, progress_, StartSizeDelta, EndSizeDelta)

void UiTargetSizeDeltaChanger::UpdateMethod(Node& target) {
    if (auto* box = target.GetComponent<engine::Box>()) {
        box->SizeDelta = LerpUnclamped(StartSizeDelta, EndSizeDelta, progress_);
    }
}

SCORVEX_COMPONENT(UiTransformRadialMover, engine::Component, distance_, alpha_, rotation_, additionalOffset_,
                  scaleMultiplier_)

UiRadialMoverData UiRadialMoverData::Create(engine::Component& target) {
    UiRadialMoverData data = CreateFromTransform(target.GetNode());
    // CreateFromTransform fills in a component found on the node, which is replaced here by the
    // one the caller named.
    data.Target = target;
    return data;
}

// Taken at the moment of adding, so a target should be in its resting pose then. Without an
// OpacityGroup the base opacity is 1 and Place leaves opacity alone.
UiRadialMoverData UiRadialMoverData::CreateFromTransform(Node& target) {
    auto* group = target.GetComponent<engine::OpacityGroup>();
    return {.Target = target.GetComponent<engine::Component>(),
            .Transform = target,
            .BaseLocalPosition = target.LocalPosition(),
            .BasePosition = target.Position(),
            .BaseRotation = target.Rotation(),
            .CanvasGroup = group,
            .BaseAlpha = group ? group->Alpha : 1,
            .BaseScale = target.LocalScale()};
}

void UiTransformRadialMover::AddTarget(engine::Component& target) { Add(UiRadialMoverData::Create(target)); }

void UiTransformRadialMover::AddTargetAsTransform(Node& t) { Add(UiRadialMoverData::CreateFromTransform(t)); }

void UiTransformRadialMover::Add(UiRadialMoverData target) {
    // An entry equal to one already held is dropped, and the earlier one stays with its recorded
    // pose.
    if (std::ranges::find(targets_, target) == targets_.end()) targets_.push_back(std::move(target));
}

void UiTransformRadialMover::Disable() {
    isMoving_ = false;
    // No offset, no turn, unit scale and full opacity bring back the recorded pose. The list is
    // emptied as well, so targets must be added again before another move.
    for (const auto& target : std::exchange(targets_, {})) Place(target, {}, {}, Vec3::One(), 1);
}

void UiTransformRadialMover::OnLateUpdate() {
    if (!isMoving_) return;
    for (const auto& target : targets_) {
        // A target on the pivot has no direction, and is neither pushed nor turned.
        const auto away = (target.BasePosition - pivotPoint_).Normalized();
        // The axis is perpendicular to both forward and the outward direction, so the target tilts
        // along the line to the pivot. It is zero when that direction is missing or runs along
        // forward, and then there is no turn.
        const auto axis = Cross(Vec3::Forward(), away);
        const auto turn = axis == Vec3{} ? engine::Quat() : engine::Quat::AngleAxis(rotation_, axis.Normalized());
        Place(target, away * distance_ + additionalOffset_, turn, scaleMultiplier_, alpha_);
    }
}

void UiTransformRadialMover::Place(const UiRadialMoverData& target, Vec3 offset, engine::Quat turn, Vec3 scale,
                                   float alpha) {
    if (!target.Transform) return;
    Node& node = *target.Transform;
    // Built from the recorded position and not the current one, so nothing accumulates: base x 100
    // with an offset of 20 gives 120 in every frame.
    node.SetLocalPosition(target.BaseLocalPosition + offset);
    node.SetRotation(target.BaseRotation * turn);
    node.SetLocalScale(target.BaseScale * scale);
    // Multiplied, so a group that was half transparent stays fainter than the rest: 0.5 with alpha
    // 0.5 gives 0.25.
    if (target.CanvasGroup) target.CanvasGroup->Alpha = target.BaseAlpha * alpha;
}

}  // namespace scorvex
