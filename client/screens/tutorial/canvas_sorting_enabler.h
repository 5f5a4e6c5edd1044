#pragma once

#include "engine/scene/component.h"

namespace scorvex {

/// Keeps the canvas on its node sorted on its own, above the screens, and goes away with that canvas. The overlay
/// adds it to the control that it lifts above its blocker.
class UiTutorialCanvasSortingEnabler final : public engine::Component {
public:
    static const RecordType& Table();

protected:
    void OnUpdate() override;
};

}  // namespace scorvex
