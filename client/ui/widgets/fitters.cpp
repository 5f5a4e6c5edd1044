/*
 * Adapts nodes, boxes and a background camera to the platform and the shape of the screen, and
 * turns a waiting spinner. The components work alone: some act once on their first frame, others
 * check or redo their work each frame.
 */
#include "client/ui/widgets/fitters.h"

#include "client/core/platform.h"
#include "client/ui/widgets/scene_camera.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_view.h"

namespace scorvex {

using engine::Vec2;
using engine::Vec3;

void WebGlPlatformActiveObject::OnFirstFrame() { GetNode().SetActive(Platform::IsWebGL); }

void PcScrollChanger::OnFirstFrame() {
    if (Platform::IsWebGL) Dereference(GetComponent<engine::ScrollView>()).Ends = engine::ScrollEnds::Clamped;
    // The change is needed only once, so the component removes itself, in every build.
    Destroy();
}

SCORVEX_COMPONENT(UiAspectRatioCutter, engine::Component, AspectRatio)

void UiAspectRatioCutter::UpdateRect() {
    auto& box = GetBox();
    const auto parent = box.ParentArea().Size();
    // The smallest side that covers the parent both ways. At a ratio of 1.33333, a 1600 by 900
    // parent gives max(1600, 1200) = 1600, so the box, already filling the parent, grows by 0 and
    // 700.
    const float side = std::max(parent.X, parent.Y * AspectRatio);
    box.Fill();
    box.SizeDelta = Vec2{side, side} - parent;
}

SCORVEX_COMPONENT(CameraSizeFitter, engine::Component, backgroundHeight_, uiSize_, oldRenderMode_, needToRescale_)

void CameraSizeFitter::OnLateUpdate() {
    const auto screen = engine::Screen::Current().Size();
    // The new size is stored before the call, because UpdateSize reads it from the field.
    if (std::exchange(fittedScreen_, screen) != screen) UpdateSize();
}

void CameraSizeFitter::UpdateSize() {
    // Orientation does not matter: 1920 by 1080 and 1080 by 1920 give the same ratio.
    const auto [shorter, longer] = std::minmax(fittedScreen_.X, fittedScreen_.Y);
    const float ratio = longer / std::max(shorter, 1.0f);
    const float rescale = needToRescale_ ? 10 : 1;

    float halfHeight = backgroundHeight_ / 2;
    float scale = 1;
    if (!oldRenderMode_) {
        const float widening = engine::Lerp(1.0f, 2.0f, 1 - 1 / ratio);
        // Zero up to a ratio of 2, and 1 from 3 on. At 2.5 it is 0.5 and the widening 1.6, so the
        // half height grows 2.1 times, before `uiSize_`, and the node's scale is 1.5.
        const float beyondDouble = Clamp01(ratio - 2);
        scale = (1 + beyondDouble) * rescale;
        halfHeight *= (widening + beyondDouble) * uiSize_;
    }
    GetNode().SetLocalPosition({});
    GetNode().SetLocalScale(Vec3::One() * scale);

    auto& camera = Dereference(GetComponent<ISceneCamera>());
    camera.SetOrthographicSize(std::abs((halfHeight / ratio - 0.02f) * camera.ViewportWidth() * rescale));
}

SCORVEX_COMPONENT(Car3DComponent, engine::Component, CarTransform)

SCORVEX_COMPONENT(SpinnerAnimationEventListener, engine::Component)

SpinnerAnimationEventListener::SpinnerAnimationEventListener() {
    // The callback is looked up at each report, so it may be set or replaced after construction.
    Expose("OnRotationFinished", [this] {
        if (onRotationFinished) onRotationFinished();
    });
}

SCORVEX_COMPONENT(UiSpinner, engine::Component, speed_, direction_, totalSteps_)

void UiSpinner::OnUpdate() {
    const float stepSize = 360 / totalSteps_;
    const auto direction = static_cast<float>(direction_);
    delta_ += engine::Time::Delta() * speed_ * direction;
    if (delta_ > stepSize * direction) return;

    auto& node = GetNode();
    node.SetLocalRotation(node.LocalRotation() * engine::Quat::AngleAxis(stepSize, Vec3::Forward()));
    // Keeps the remainder, so the pace does not depend on the frame rate while frames are shorter
    // than a step: with 12 steps and direction -1, a delta of -32 becomes -2.
    delta_ -= stepSize * direction;
}

}  // namespace scorvex
