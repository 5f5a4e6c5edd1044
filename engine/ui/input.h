#pragma once

#include <bitset>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/vector.h"

namespace scorvex::engine {

enum class PointerButton { Primary, Secondary, Middle };

// clang-format off
enum class Key {
    Escape, Enter, Tab, Space, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Back = Escape,
};
// clang-format on

/// The mouse among the pointers; fingers count up from 0.
inline constexpr int MouseId = -1;

/// Positions are screen pixels from the lower left corner.
struct PointerInput {
    enum class Action { Move, Press, Release, Cancel };

    Action What = Action::Move;
    Vec2 Position;
    PointerButton Button = PointerButton::Primary;
    int Id = MouseId;
};

/// In notches; up and right are positive.
struct WheelInput {
    Vec2 Notches;
};

/// A held key repeats its press.
struct KeyInput {
    Key Which = Key::Escape;
    bool IsPress = true;
    bool IsRepeat = false;
};

struct TypedInput {
    std::string Characters;
};

using InputEvent = std::variant<PointerInput, WheelInput, KeyInput, TypedInput>;

struct Touch {
    int Id = 0;
    Vec2 Position;
    /// The way it went in this frame.
    Vec2 Delta;
    bool Began = false;
    bool Ended = false;
};

/// The state of mouse, fingers and keys in this frame. The window feeds it, and so can a test.
class Input final : public Owner {
public:
    static Input& Current();
    Input();

    /// Takes effect at the start of the next frame.
    void Feed(InputEvent event) { queued_.push_back(std::move(event)); }
    /// Lets go of everything that is held without completing a click, as when the window loses the focus.
    void ReleaseAll();

    /// The mouse or the first finger, which counts as the primary button.
    Vec2 PointerPosition() const { return position_; }
    bool IsHeld(PointerButton button) const { return held_[Bit(button)]; }
    bool WasPressed(PointerButton button) const { return pressed_[Bit(button)]; }
    bool WasReleased(PointerButton button) const { return released_[Bit(button)]; }
    /// The notches turned in this frame.
    Vec2 Wheel() const { return wheel_; }
    std::span<const Touch> Touches() const { return touches_; }

    bool IsHeld(Key key) const { return held_[Bit(key)]; }
    bool WasPressed(Key key) const { return pressed_[Bit(key)]; }
    bool WasReleased(Key key) const { return released_[Bit(key)]; }
    bool IsShiftHeld() const { return IsHeld(Key::LeftShift) || IsHeld(Key::RightShift); }
    bool IsControlHeld() const { return IsHeld(Key::LeftControl) || IsHeld(Key::RightControl); }
    /// Hides a held key until it is pressed anew: the back key that closed a list must not leave the screen too.
    void Swallow(Key key);

    /// Off ignores every finger but the first.
    bool MultiTouch = true;

    /// Raised at the start of a frame: the last chance to feed its events.
    Signal<> Polling;
    /// Raised for each event, once the state above shows it.
    Signal<const InputEvent&> Received;

private:
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::F12) + 1;
    using Bits = std::bitset<KeyCount + 3>;

    static std::size_t Bit(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t Bit(PointerButton button) { return KeyCount + static_cast<std::size_t>(button); }

    void BeginFrame();
    void Switch(std::size_t bit, bool down);
    // Each returns whether the event counts.
    bool Apply(const PointerInput& input);
    bool Apply(const WheelInput& input);
    bool Apply(const KeyInput& input);
    bool Apply(const TypedInput&) { return true; }

    std::vector<InputEvent> queued_;
    Vec2 position_;
    Vec2 wheel_;
    std::vector<Touch> touches_;
    Bits held_;
    Bits pressed_;
    Bits released_;
};

}  // namespace scorvex::engine
