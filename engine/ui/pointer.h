#pragma once

#include "engine/ui/element.h"
#include "engine/ui/input.h"

// An event starts at the topmost node under the pointer and climbs to the first node with a running component that
// implements the matching interface. All such components of that node get it.
namespace scorvex::engine {

/// Positions are screen pixels.
struct PointerEvent {
    int Id = MouseId;
    PointerButton Button = PointerButton::Primary;
    Vec2 Position;
    Vec2 PressPosition;
    /// The way since the last event.
    Vec2 Delta;
};

class IPointerListener {
public:
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Follows every `OnPointerDown`: on release wherever the pointer is, or when another node starts a drag.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After `OnPointerUp`, when the pointer is still here and nothing was dragged.
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    ~IPointerListener() = default;
};

/// Only the primary button and fingers drag.
class IDragListener {
public:
    /// Declining a drag that sets out along `axis` passes it to the next listener up, if there is one.
    virtual bool WantsDrag(Axis /*axis*/) const { return true; }
    /// The pointer went down here, and may or may not go on to drag.
    virtual void OnDragPrepare(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}

protected:
    ~IDragListener() = default;
};

class IWheelListener {
public:
    virtual void OnWheel(Vec2 notches) = 0;

protected:
    ~IWheelListener() = default;
};

/// An element whose box stops pointers even where nothing is drawn.
class Interactive : public Element {};

/// Turns what pointers do in its box into signals, for a node that is no button.
class PointerArea final : public Interactive, public IPointerListener {
public:
    Signal<const PointerEvent&> Entered;
    Signal<const PointerEvent&> Exited;
    Signal<const PointerEvent&> Pressed;
    Signal<const PointerEvent&> Released;
    Signal<const PointerEvent&> Clicked;

    void OnPointerEnter(const PointerEvent& event) override { Entered.Raise(event); }
    void OnPointerExit(const PointerEvent& event) override { Exited.Raise(event); }
    void OnPointerDown(const PointerEvent& event) override { Pressed.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { Released.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { Clicked.Raise(event); }
};

}  // namespace scorvex::engine
