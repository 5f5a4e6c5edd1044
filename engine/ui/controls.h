#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/box.h"
#include "engine/ui/pointer.h"

namespace scorvex::engine {

enum class ControlLook { Normal, Hovered, Pressed, Disabled };

/// Something to press. It tints its node and all below it to show its state, and takes the focus when pressed.
/// A derived class that overrides a pointer hook or `OnDisabled` calls the one here.
class Control : public Interactive, public IPointerListener {
public:
    static const RecordType& Table();

    bool Interactable = true;
    /// Off for a control that must not change its look, such as the shade behind a popup.
    bool Feedback = true;
    Color HoverTint{1.14f, 1.14f, 1.14f, 1};
    Color PressedTint{0.78f, 0.78f, 0.78f, 1};
    Color DisabledTint{0.55f, 0.55f, 0.55f, 1};
    float FadeSeconds = 0.08f;

    /// Running, interactable, and in no opacity group that says otherwise.
    bool IsUsable() const;
    ControlLook Look() const;
    /// Shows `look` whatever the pointer does; none goes back to the true one.
    void ForceLook(std::optional<ControlLook> look) { forced_ = look; }
    bool HasFocus() const;
    void Focus();

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    /// Enter was pressed while this control had the focus and nothing covered it.
    virtual void OnSubmit() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    /// A key went down while this control, or one inside it, had the focus. Returns whether it was used.
    virtual bool OnKey(Key /*key*/) { return false; }
    virtual void OnTyped(std::string_view /*characters*/) {}

    Color Tint() const override;
    /// A control that cannot be used is also drawn in grey, so that a call to action no longer looks like one.
    bool Greys() const override;

protected:
    void OnDisabled() override;
    /// Whether `event` should work this control.
    bool Accepts(const PointerEvent& event) const { return event.Button == PointerButton::Primary && IsUsable(); }

private:
    bool hovered_ = false;
    bool pressed_ = false;
    std::optional<ControlLook> forced_;
    mutable Color shownTint_;
    mutable double shownAt_ = -1;
};

class Button : public Control {
public:
    Signal<> Clicked;

    /// Raises `Clicked` if the button is usable.
    void Press();

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Press(); }
};

class Toggle;

/// Keeps at most one of its toggles on. A toggle belongs to the group that it names, else to the nearest above it.
class ToggleGroup final : public Element {
public:
    static const RecordType& Table();

    /// Whether a click may switch the last one off.
    bool AllowNone = false;

    std::vector<Toggle*> Toggles() const;
    Toggle* Chosen() const;
};

class Toggle : public Control {
public:
    static const RecordType& Table();

    /// Shown while the toggle is on, and while it is off.
    OptionalHandle<Node> WhenOn;
    OptionalHandle<Node> WhenOff;
    OptionalHandle<ToggleGroup> Group;

    /// Raised for every real change, by the player or by `SetOn`.
    Signal<bool> Changed;

    bool IsOn() const { return on_; }
    void SetOn(bool on) { Switch(on, true); }
    void SetOnSilently(bool on) { Switch(on, false); }
    ToggleGroup* FindGroup() const;

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Flip(); }
    void OnFieldsAnimated() override { ShowState(); }

protected:
    void OnEnabled() override { ShowState(); }

private:
    void Flip();
    void Switch(bool on, bool notify);
    void ShowState();

    bool on_ = false;
};

/// Picks a number. `Bar` and `Knob` are moved by their anchors within their parents; the knob's parent is the track.
class Slider : public Control, public IDragListener {
public:
    static const RecordType& Table();

    float Min = 0;
    float Max = 1;
    bool WholeNumbers = false;
    Axis Direction = Axis::Horizontal;
    OptionalHandle<Box> Bar;
    OptionalHandle<Box> Knob;

    /// Raised for every real change, by the player or by `SetValue`.
    Signal<float> Changed;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueSilently(float value);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override { Follow(event); }
    bool OnKey(Key key) override;

protected:
    void OnLateUpdate() override { ShowValue(); }

private:
    void Follow(const PointerEvent& event);
    void ShowValue();

    float value_ = 0;
};

}  // namespace scorvex::engine
