#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace scorvex::engine {
class Input;
}

namespace scorvex {

/// The battle's reading of the primary button, the pinch and the wheel, and what counts as a click: a release more
/// than `deleyBeforeMouseClickTime` and less than `maxMouseClickTime` after its press. One battle view owns one.
class InputController final : public engine::Owner {
public:
    /// The wheel's notches as a pinch: one notch zooms as far as spreading two fingers by this many pixels.
    static constexpr float PixelsPerNotch = 40;

    explicit InputController(engine::Input& input);

    /// Forgets the press and any release that waits to be judged.
    void Reset();

    /// The pointer's screen position in this frame.
    engine::Vec2 mousePosition() const;
    /// Where the last press went down: its cell is the one a click means, wherever the release comes.
    engine::Vec2 pressPosition() const { return pressPosition_; }
    bool OnMouseDown() const;
    bool OnMouseUp() const;
    /// The first button (or finger) is down now, after every press and release of this frame.
    bool IsMouseHeld() const;
    /// Whether a click completes in this frame. It consumes the release it reports, so it is judged once a frame:
    /// a second call in the same frame gives the first call's answer and changes nothing.
    bool OnMouseRelease();
    /// More than one finger is down.
    bool ZoomPrepare() const;
    /// Positive to zoom in: spreading two fingers, or turning the wheel up while no finger is down.
    float zoomDelta() const;

    float mousePressTime = 0;
    float deleyBeforeMouseClickTime = 0.002f;
    float maxMouseClickTime = 5.0f;
    bool ismouseRelesed = false;

private:
    engine::Input& input_;
    engine::Vec2 pressPosition_;
    /// The frame of the last `OnMouseRelease` and its answer.
    std::int64_t judgedFrame_ = -1;
    bool judged_ = false;
    /// The last release was a cancel (the window lost the focus), which completes no click.
    bool cancelled_ = false;
};

}  // namespace scorvex
