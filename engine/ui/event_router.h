#pragma once

#include <optional>
#include <vector>

#include "engine/ui/pointer.h"

namespace scorvex::engine {

class UiSystem;

/// Makes hovers, presses, clicks and drags out of raw input, and brings them and the keys to the right elements.
class EventRouter {
public:
    explicit EventRouter(UiSystem& ui) : ui_(ui) {}

    void Route(const InputEvent& event);
    /// Things also move under a mouse that rests, so this runs every frame.
    void UpdateHover();

private:
    /// One button or finger, from press to release.
    struct Gesture {
        PointerEvent Event;
        Handle<Node> Origin;
        Handle<Node> Pressed;
        Handle<Node> Dragged;
        bool LeftOrigin = false;
        bool IsDrag = false;
    };

    void Take(const PointerInput& input);
    void Take(const WheelInput& input);
    void Take(const KeyInput& input);
    void Take(const TypedInput& input);
    void Begin(const PointerInput& input);
    void Move(Gesture& gesture, Vec2 position);
    void BeginDrag(Gesture& gesture);
    void End(const Gesture& gesture, bool completes);
    Node* HitAt(Vec2 position) const;

    UiSystem& ui_;
    std::vector<Gesture> gestures_;
    std::optional<Vec2> mouse_;
    Handle<Node> hovered_;
};

}  // namespace scorvex::engine
