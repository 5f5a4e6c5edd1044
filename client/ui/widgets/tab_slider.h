#pragma once

#include "client/ui/widgets/changers.h"
#include "engine/animation/animator.h"

namespace scorvex {

/// The highlight under a row of tabs. Its controller goes by itself from "Minimize" through "Slide" to "Maximize",
/// and drives the two changers on the way.
class TabSlider final : public engine::Component {
public:
    static const RecordType& Table();

    void SlideTo(engine::Vec3 targetPosition, float targetWidth);
    void SkipNextAnimation() { skipAnimation_ = true; }

private:
    engine::Handle<engine::Animator> sliderAnimator_;
    engine::Handle<UiWidthProgressChanger> sliderWidthChanger_;
    engine::Handle<UiPositionProgressChanger> sliderPositionChanger_;
    bool skipAnimation_ = false;
};

}  // namespace scorvex
