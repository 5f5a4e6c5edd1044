/*
 * Turns raw pointer, wheel, key and text input into calls on listeners, found by walking up from
 * the node that was hit. A press starts a gesture, moves may turn it into a drag, and a release or
 * a second press of the same button ends it. Nodes are held by handles, since a listener may
 * destroy them between two steps. Keys go to the focused control and then outwards to those around
 * it.
 */
#include "engine/ui/event_router.h"

#include "engine/core/log.h"
#include "engine/ui/controls.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace scorvex::engine {
namespace {

using Action = PointerInput::Action;

/// How far a pointer may stray, in pixels, and still click.
float DragThreshold() { return std::max(6.0f, Screen::Current().Size().Y / 90); }

template <class Listener>
Listener* AsRunning(Component* component) {
    return component && component->IsRunning() ? dynamic_cast<Listener*>(component) : nullptr;
}

/// The first node from `node` up with a running listener that `accepts`.
template <class Listener, class Predicate>
Node* FindHandler(Node* node, Predicate accepts) {
    for (; node; node = node->Parent()) {
        for (Component* component : node->Components()) {
            const Listener* listener = AsRunning<Listener>(component);
            if (listener && accepts(*listener)) return node;
        }
    }
    return nullptr;
}

template <class Listener>
Node* FindHandler(Node* node) {
    return FindHandler<Listener>(node, [](const Listener&) { return true; });
}

/// A listener may destroy its node or its fellows, and its failure does not keep the event from the others.
template <class Listener, class Parameter, class Argument>
void Tell(const Handle<Node>& node, void (Listener::*hook)(Parameter), const Argument& argument) {
    if (!node) return;
    const auto components = node->Components();
    // The handles are copied first, because a listener may add or remove components while the loop
    // runs; each is checked again just before its call.
    for (const auto& component : std::vector<Handle<Component>>(components.begin(), components.end())) {
        if (Listener* listener = AsRunning<Listener>(component.Get())) {
            RunGuarded("Pointer input", [&] { (listener->*hook)(argument); });
        }
    }
}

Control* ControlAround(const Node* node) { return node ? node->GetComponentInParent<Control>() : nullptr; }

}  // namespace

void EventRouter::Route(const InputEvent& event) {
    std::visit([&](const auto& input) { Take(input); }, event);
}

// While the interface takes no input, nothing is hit: presses get no origin, and hover and wheel
// find no listener.
Node* EventRouter::HitAt(Vec2 position) const { return ui_.TakesInput ? ui_.HitTest(position) : nullptr; }

// Pointers

void EventRouter::UpdateHover() {
    // During a drag nothing is hovered, so that things it passes over do not react; the node
    // hovered before is told of the exit.
    const bool isDragging = std::ranges::any_of(gestures_, &Gesture::IsDrag);
    // A mouse off the screen, as the window tells of one that left it, is over nothing, even what reaches past the
    // edge; and looking for what lies under it would cost a walk over every node in every frame.
    const bool onScreen = mouse_ && Rect{{}, Screen::Current().Size()}.Contains(*mouse_);
    const Handle<Node> under = onScreen && !isDragging ? FindHandler<IPointerListener>(HitAt(*mouse_)) : nullptr;
    if (under.Get() == hovered_.Get()) return;
    const PointerEvent event{.Position = mouse_.value_or(Vec2{})};
    // `hovered_` holds the new node before either call, so whatever the listeners do, the old one
    // is not told twice.
    Tell(std::exchange(hovered_, under), &IPointerListener::OnPointerExit, event);
    Tell(under, &IPointerListener::OnPointerEnter, event);
}

void EventRouter::Take(const PointerInput& input) {
    // Input from any other pointer makes the mouse position unknown, which ends hovering at the
    // next update.
    mouse_ = input.Id == MouseId ? std::optional(input.Position) : std::nullopt;
    for (Gesture& gesture : gestures_) {
        if (gesture.Event.Id == input.Id) Move(gesture, input.Position);
    }
    if (input.What == Action::Move) return;

    const auto running = std::ranges::find_if(gestures_, [&](const Gesture& gesture) {
        return gesture.Event.Id == input.Id && gesture.Event.Button == input.Button;
    });
    if (running != gestures_.end()) {
        // The copy outlives the erased entry that `running` points to. Anything but a release ends
        // the gesture without a click, such as a second press, which then begins a new one.
        const Gesture ended = *running;
        gestures_.erase(running);
        End(ended, input.What == Action::Release);
    }
    if (input.What == Action::Press) Begin(input);
}

void EventRouter::Begin(const PointerInput& input) {
    // Brings hover up to date first, so that a mouse enters a node before it presses it.
    UpdateHover();
    Gesture gesture{{input.Id, input.Button, input.Position, input.Position}, HitAt(input.Position)};
    gesture.Pressed = FindHandler<IPointerListener>(gesture.Origin.Get());
    gestures_.push_back(gesture);

    if (input.Button == PointerButton::Primary) {
        ui_.pressOverUi_ = gesture.Origin.Get() != nullptr;
        Control* const control = ControlAround(gesture.Origin.Get());
        // A press on nothing, or on a control that is not usable, takes the focus away.
        ui_.SetFocus(control && control->IsUsable() ? control : nullptr);
        Tell(FindHandler<IDragListener>(gesture.Origin.Get()), &IDragListener::OnDragPrepare, gesture.Event);
    }
    Tell(gesture.Pressed, &IPointerListener::OnPointerDown, gesture.Event);
}

void EventRouter::Move(Gesture& gesture, Vec2 position) {
    PointerEvent& event = gesture.Event;
    if (position == event.Position) return;
    event.Delta = position - std::exchange(event.Position, position);
    // `LeftOrigin` stays set, so a drag is tried once per gesture, even if the pointer comes back.
    // At a screen height of 1080 the threshold is 12 pixels; below 540 it stays at 6.
    if (!gesture.LeftOrigin && Distance(position, event.PressPosition) > DragThreshold()) {
        gesture.LeftOrigin = true;
        if (event.Button == PointerButton::Primary) BeginDrag(gesture);
    }
    Tell(gesture.Dragged, &IDragListener::OnDrag, event);
}

void EventRouter::BeginDrag(Gesture& gesture) {
    const Vec2 way = gesture.Event.Position - gesture.Event.PressPosition;
    const Axis axis = std::abs(way.X) > std::abs(way.Y) ? Axis::Horizontal : Axis::Vertical;
    Node* const origin = gesture.Origin.Get();
    // A listener that wants this axis goes before a nearer one that does not; if none wants it,
    // the nearest gets the drag anyway.
    Node* handler = FindHandler<IDragListener>(origin, [&](const IDragListener& each) { return each.WantsDrag(axis); });
    if (!handler) handler = FindHandler<IDragListener>(origin);
    const auto hasIt = [&](const Gesture& other) { return other.Dragged.Get() == handler; };
    if (!handler) return;

    gesture.IsDrag = true;
    // A second finger neither clicks nor fights the first for the same thing.
    if (std::ranges::none_of(gestures_, hasIt)) gesture.Dragged = handler;
    // Whatever was pressed lets go when another node takes the drag. `Pressed` is cleared in the
    // same step, so `End` does not tell it again.
    if (gesture.Pressed.Get() != handler) {
        Tell(std::exchange(gesture.Pressed, nullptr), &IPointerListener::OnPointerUp, gesture.Event);
    }
    Tell(gesture.Dragged, &IDragListener::OnDragBegin, gesture.Event);
}

void EventRouter::End(const Gesture& gesture, bool completes) {
    // Decided before `OnPointerUp`, whose listeners may move or destroy what lies under the
    // pointer.
    const bool clicks = completes && !gesture.IsDrag && gesture.Pressed &&
                        FindHandler<IPointerListener>(HitAt(gesture.Event.Position)) == gesture.Pressed.Get();
    Tell(gesture.Pressed, &IPointerListener::OnPointerUp, gesture.Event);
    if (clicks) Tell(gesture.Pressed, &IPointerListener::OnPointerClick, gesture.Event);
    Tell(gesture.Dragged, &IDragListener::OnDragEnd, gesture.Event);
}

void EventRouter::Take(const WheelInput& input) {
    if (mouse_) Tell(FindHandler<IWheelListener>(HitAt(*mouse_)), &IWheelListener::OnWheel, input.Notches);
}

// Keys

void EventRouter::Take(const KeyInput& input) {
    const Handle<Control> focused = ui_.Focused();
    if (!input.IsPress || !focused || !ui_.TakesInput) return;

    for (Handle<Control> control = focused; control; control = ControlAround(control->GetNode().Parent())) {
        if (control->IsUsable() && control->OnKey(input.Which)) {
            if (input.Which == Key::Back) Input::Current().Swallow(Key::Back);
            return;
        }
        // `OnKey` may have destroyed the control, and the loop would go on through it.
        if (!control) return;
    }
    if (input.Which != Key::Enter || input.IsRepeat || !focused) return;
    // The button that opened a popup still has the focus, and must not be pressed again through it.
    const Vec2 centre = focused->GetBox().ScreenArea().Center();
    if (ControlAround(HitAt(centre)) == focused.Get()) focused->OnSubmit();
}

void EventRouter::Take(const TypedInput& input) {
    if (Control* focused = ui_.Focused(); focused && ui_.TakesInput) focused->OnTyped(input.Characters);
}

}  // namespace scorvex::engine
