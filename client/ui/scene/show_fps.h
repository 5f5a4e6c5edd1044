#pragma once

#include "engine/scene/component.h"

namespace scorvex {

namespace engine {
class Label;
}

/// Writes the frame time and the frame rate into a label, about once a second.
class ShowFps final : public engine::Component {
public:
    static const RecordType& Table();

private:
    void OnFirstFrame() override;
    void OnUpdate() override;

    engine::OptionalHandle<engine::Label> text_;
    float updateInterval_ = 1;
    /// Double: as a 32-bit float, seconds since start-up step by milliseconds within hours, and the readout drifts.
    double lastInterval_ = 0;
    int frames_ = 0;
};

}  // namespace scorvex
