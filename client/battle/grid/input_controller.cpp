/*
 * Turns the engine's primary-button, touch and wheel input into a judged click, the place it began
 * and a zoom step. Two paths meet here: the event handler notes where a press went down and
 * whether it was cancelled, while OnMouseRelease polls the frame's button state and combines it
 * with that flag. A release can wait over several frames, so OnMouseRelease has to run in each
 * frame where a press or release may come.
 */
#include "client/battle/grid/input_controller.h"

#include <variant>

#include "engine/core/time.h"
#include "engine/ui/input.h"

namespace scorvex {

using engine::Input;
using engine::PointerButton;
using engine::PointerInput;
using engine::Time;

InputController::InputController(Input& input) : input_(input) {
    input_.Received.Connect(*this, [this](const engine::InputEvent& event) {
        const auto* pointer = std::get_if<PointerInput>(&event);
        if (!pointer || pointer->Button != PointerButton::Primary) return;
        // The first finger moves the pointer; a second does not, and takes no part here.
        if (pointer->Id != engine::MouseId && input_.PointerPosition() != pointer->Position) return;
        if (pointer->What == PointerInput::Action::Press) {
            pressPosition_ = pointer->Position;
            // A new press has to clear an earlier cancel, or its own release would be thrown away.
            cancelled_ = false;
        }
        if (pointer->What == PointerInput::Action::Cancel) cancelled_ = true;
    });
}

void InputController::Reset() {
    mousePressTime = 0;
    ismouseRelesed = false;
    // Lets a later call in this same frame judge afresh instead of repeating the stored answer.
    judgedFrame_ = -1;
    judged_ = false;
    cancelled_ = false;
    pressPosition_ = {};
}

engine::Vec2 InputController::mousePosition() const { return input_.PointerPosition(); }

bool InputController::OnMouseDown() const { return input_.WasPressed(PointerButton::Primary); }

bool InputController::OnMouseUp() const { return input_.WasReleased(PointerButton::Primary); }

bool InputController::IsMouseHeld() const { return input_.IsHeld(PointerButton::Primary); }

bool InputController::OnMouseRelease() {
    if (judgedFrame_ == Time::Frame()) return judged_;
    judgedFrame_ = Time::Frame();
    const auto now = static_cast<float>(Time::Now());
    if (OnMouseDown()) mousePressTime = now;
    if (OnMouseUp()) ismouseRelesed = !cancelled_;
    judged_ = false;
    if (!ismouseRelesed) return judged_;
    const float held = now - mousePressTime;
    // A press and release in one frame give held = 0, which is not above 0.002, so the release
    // stays pending; 0.016 s later, in the next frame, it becomes a click.
    if (held > deleyBeforeMouseClickTime && held < maxMouseClickTime) {
        ismouseRelesed = false;
        judged_ = true;
    } else if (held > maxMouseClickTime) {
        ismouseRelesed = false;
    }
    return judged_;
}

bool InputController::ZoomPrepare() const {
    int down = 0;
    for (const engine::Touch& touch : input_.Touches()) down += touch.Ended ? 0 : 1;
    return down > 1;
}

float InputController::zoomDelta() const {
    const auto touches = input_.Touches();
    if (touches.empty()) return input_.Wheel().Y * PixelsPerNotch * 0.003f;
    if (touches.size() != 2) return 0;
    const engine::Touch& a = touches[0];
    const engine::Touch& b = touches[1];
    const float previous = ((a.Position - a.Delta) - (b.Position - b.Delta)).Length();
    const float current = (a.Position - b.Position).Length();
    // Fingers going from 100 to 140 pixels apart give (100 - 140) * -0.003 = 0.12, the same as one
    // wheel notch, 40 * 0.003.
    return (previous - current) * -0.003f;
}

}  // namespace scorvex
