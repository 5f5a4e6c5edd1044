/*
 * Turns queued events into one frame's state of pointer, fingers and keys. Feeding only appends to
 * a queue; at the input phase `BeginFrame` clears what lasted one frame, lets `Polling` listeners
 * feed more, then applies the events in order and raises `Received` for those that count. Keys and
 * buttons share the same bitsets, so `Switch` serves both.
 */
#include "engine/ui/input.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scorvex::engine {

using enum PointerInput::Action;

Input& Input::Current() { return Engine::Current().Service<Input>(); }

Input::Input() {
    Engine::Current().On(Phase::Input, *this, [this] { BeginFrame(); });
}

void Input::BeginFrame() {
    pressed_.reset();
    released_.reset();
    wheel_ = {};
    // A touch stays listed through the frame in which it ended and is dropped at the start of the
    // next.
    std::erase_if(touches_, [](const Touch& touch) { return touch.Ended; });
    for (Touch& touch : touches_) touch = {touch.Id, touch.Position};

    Polling.Raise();
    // The queue is emptied before the loop, so what a listener feeds during `Received` waits for
    // the next frame.
    for (const InputEvent& event : std::exchange(queued_, {})) {
        if (std::visit([&](const auto& input) { return Apply(input); }, event)) {
            RunGuarded("Input", [&] { Received.Raise(event); });
        }
    }
}

void Input::ReleaseAll() {
    for (const auto button : {PointerButton::Primary, PointerButton::Secondary, PointerButton::Middle}) {
        if (IsHeld(button)) Feed(PointerInput{Cancel, position_, button});
    }
    for (const Touch& touch : touches_) Feed(PointerInput{Cancel, touch.Position, PointerButton::Primary, touch.Id});
    // Cleared at once, so the loop below passes over it and no release of it is fed.
    Swallow(Key::Back);
    for (std::size_t key = 0; key < KeyCount; ++key) {
        if (held_[key]) Feed(KeyInput{static_cast<Key>(key), false});
    }
}

void Input::Swallow(Key key) { held_[Bit(key)] = pressed_[Bit(key)] = false; }

void Input::Switch(std::size_t bit, bool down) {
    // Only a change sets a flag: after `Swallow`, the real release finds the key already up and
    // reports nothing. A press and release in one frame set both flags.
    if (held_[bit] == down) return;
    held_[bit] = down;
    (down ? pressed_ : released_)[bit] = true;
}

bool Input::Apply(const PointerInput& input) {
    if (input.Id != MouseId) {
        // An id may come back in the frame in which its touch ended; the new press then gets an
        // entry of its own.
        const auto isDown = [](const Touch& touch) { return !touch.Ended; };
        auto touch =
            std::ranges::find_if(touches_, [&](const Touch& each) { return each.Id == input.Id && isDown(each); });
        if (touch == touches_.end()) {
            if (input.What != Press || (!MultiTouch && std::ranges::any_of(touches_, isDown))) return false;
            touch = touches_.insert(touch, {input.Id, input.Position, {}, true});
        }
        // Found before `Ended` is set, so that the lifting first finger still releases the primary
        // button.
        const bool isFirst = touch == std::ranges::find_if(touches_, isDown);
        touch->Delta += input.Position - std::exchange(touch->Position, input.Position);
        touch->Ended = input.What == Release || input.What == Cancel;
        if (!isFirst) return true;
    }
    position_ = input.Position;
    if (input.What != Move) Switch(Bit(input.Button), input.What == Press);
    return true;
}

bool Input::Apply(const WheelInput& input) {
    wheel_ += input.Notches;
    return true;
}

bool Input::Apply(const KeyInput& input) {
    // Repeats of a swallowed key do not count, as it is no longer held.
    if (input.IsRepeat) return IsHeld(input.Which);
    Switch(Bit(input.Which), input.IsPress);
    return true;
}

}  // namespace scorvex::engine
