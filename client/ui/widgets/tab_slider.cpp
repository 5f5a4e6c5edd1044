/*
 * Moves a tab marker to a new place and width by giving two changers their start and end values
 * and then choosing which animation state to play.
 */
#include "client/ui/widgets/tab_slider.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(TabSlider, engine::Component, sliderAnimator_, sliderWidthChanger_, sliderPositionChanger_)

void TabSlider::SlideTo(engine::Vec3 targetPosition, float targetWidth) {
    // Starting from the present width and position keeps a slide that is interrupted midway from
    // jumping.
    sliderWidthChanger_->StartWidth = sliderWidthChanger_->GetBox().SizeDelta.X;
    sliderWidthChanger_->EndWidth = targetWidth;
    sliderPositionChanger_->StartPosition = sliderPositionChanger_->GetNode().LocalPosition();
    sliderPositionChanger_->EndPosition = targetPosition;

    auto& animator = *sliderAnimator_;
    const auto state = animator.CurrentState();
    // The flag works once: the exchange clears it, and "Maximize" is entered at its end.
    if (std::exchange(skipAnimation_, false)) {
        animator.Play("Maximize", 0, 1.0f);
    } else if (state.IsName("Slide")) {
        animator.Play("Slide", 0, 0.0f);
    } else if (state.IsName("Maximize")) {
        // Enters the opposite animation at the mirrored point: "Maximize" at 0.3 continues as
        // "Minimize" from 0.7, and a finished one starts it from 0. A "Minimize" already running
        // is left to go on.
        animator.Play("Minimize", 0, 1 - Clamp01(state.NormalizedTime));
    } else if (!state.IsName("Minimize")) {
        animator.Play("Minimize", 0, 0.0f);
    }
}

}  // namespace scorvex
