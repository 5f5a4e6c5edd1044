/*
 * Turns pointer events and keys into the state of buttons, toggles and sliders, and raises their
 * signals. The pointer hooks only record flags; the look and the tint are worked out from them
 * when asked for. Changes of a value pass through one method per class, `Switch` or
 * `SetValueSilently`, which also brings the nodes that show it up to date.
 */
#include "engine/ui/controls.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace scorvex::engine {

// Controls

bool Control::IsUsable() const {
    // The walk starts at the control's own node, so a group beside it on the same node counts too.
    // A group that is itself disabled blocks nothing.
    if (!IsRunning() || !Interactable) return false;
    for (const Node* node = &GetNode(); node; node = node->Parent()) {
        const auto* group = node->GetComponent<OpacityGroup>();
        if (group && group->IsEnabled() && !group->Interactable) return false;
    }
    return true;
}

// The order sets the rank: a forced look beats all, then disabled, then pressed, then hovered. A
// pressed control that becomes unusable shows as disabled at once.
ControlLook Control::Look() const {
    if (forced_) return *forced_;
    if (!IsUsable()) return ControlLook::Disabled;
    return pressed_ ? ControlLook::Pressed : hovered_ ? ControlLook::Hovered : ControlLook::Normal;
}

Color Control::Tint() const {
    if (!Feedback) return Color::White();
    // In the order of `ControlLook`, whose value is the index below.
    const Color tints[] = {Color::White(), HoverTint, PressedTint, DisabledTint};
    // Each call restarts the clock, so a step covers the time since the last call. With a fade of
    // 0.08 s and 0.02 s gone, the step is 0.5: half of what is left to the goal. From 0.04 s on it
    // lands there.
    const double elapsed = Time::UnscaledNow() - std::exchange(shownAt_, Time::UnscaledNow());
    const float step = FadeSeconds > 0 ? 2 * static_cast<float>(elapsed) / FadeSeconds : 1;
    const Color goal = tints[static_cast<int>(Look())];
    return shownTint_ = step >= 1 ? goal : Lerp(shownTint_, goal, step);
}

bool Control::Greys() const { return Feedback && Look() == ControlLook::Disabled; }

bool Control::HasFocus() const { return UiSystem::Current().Focused() == this; }

void Control::Focus() { UiSystem::Current().SetFocus(this); }

void Control::OnPointerEnter(const PointerEvent&) { hovered_ = true; }

void Control::OnPointerExit(const PointerEvent&) { hovered_ = false; }

void Control::OnPointerDown(const PointerEvent& event) {
    if (event.Button == PointerButton::Primary) pressed_ = true;
}

void Control::OnPointerUp(const PointerEvent& event) {
    if (event.Button == PointerButton::Primary) pressed_ = false;
}

void Control::OnDisabled() {
    // `Look` would still read these flags once the control is enabled again. A forced look ends
    // here as well and must be set anew.
    hovered_ = pressed_ = false;
    forced_.reset();
}

// Buttons

void Button::Press() {
    if (IsUsable()) Clicked.Raise();
}

void Button::OnPointerClick(const PointerEvent& event) {
    if (event.Button == PointerButton::Primary) Press();
}

// Toggles

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // A toggle may name its group from anywhere in the tree, so the search starts at the root and
    // keeps those whose `FindGroup` leads here. Each call walks the whole tree.
    std::vector<Toggle*> toggles = GetNode().Root().GetComponentsInChildren<Toggle>(Search::IncludeInactive);
    std::erase_if(toggles, [&](const Toggle* toggle) { return toggle->FindGroup() != this; });
    return toggles;
}

Toggle* ToggleGroup::Chosen() const {
    const std::vector<Toggle*> toggles = Toggles();
    const auto chosen = std::ranges::find_if(toggles, &Toggle::IsOn);
    return chosen == toggles.end() ? nullptr : *chosen;
}

ToggleGroup* Toggle::FindGroup() const { return Group ? Group.Get() : GetNode().GetComponentInParent<ToggleGroup>(); }

void Toggle::OnPointerClick(const PointerEvent& event) {
    if (Accepts(event)) Flip();
}

void Toggle::Flip() {
    const ToggleGroup* group = FindGroup();
    // Only clicks and submits are held to `AllowNone`; `SetOn(false)` can still switch the last
    // toggle off.
    if (!on_ || !group || group->AllowNone) SetOn(!on_);
}

void Toggle::Switch(bool on, bool notify) {
    // The new state is stored before anything is raised, so handlers already see it. An unchanged
    // state ends here without a signal.
    if (std::exchange(on_, on) == on) return;
    ShowState();
    if (const ToggleGroup* group = on ? FindGroup() : nullptr) {
        const std::vector<Toggle*> toggles = group->Toggles();
        // Handlers of `Changed` run within this loop and may destroy toggles, hence handles
        // checked at each turn. The others go off, and raise their signals, before this one raises
        // its own.
        for (const auto& other : std::vector<Handle<Toggle>>(toggles.begin(), toggles.end())) {
            if (other && other.Get() != this) other->Switch(false, notify);
        }
    }
    if (notify) Changed.Raise(on);
}

void Toggle::ShowState() {
    if (WhenOn) WhenOn->SetActive(on_);
    if (WhenOff) WhenOff->SetActive(!on_);
}

// Sliders

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueSilently(value);
    // Compared after rounding and limiting: setting 1.5 on a slider that stands at its `Max` of 1
    // raises nothing.
    if (value_ != before) Changed.Raise(value_);
}

void Slider::SetValueSilently(float value) {
    if (WholeNumbers) value = std::round(value);
    // Written so that a value that is not a number fails the comparison and becomes `Min`.
    value_ = value > Min ? std::min(value, Max) : Min;
    ShowValue();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    Follow(event);
}

bool Slider::OnKey(Key key) {
    constexpr float Steps = 20;
    const bool more = key == Key::Right || key == Key::Up;
    if (!more && key != Key::Left && key != Key::Down) return false;
    // A range of 0 to 1 moves by 0.05 a key. An arrow counts as used even at the end of the range.
    const float step = WholeNumbers ? 1 : (Max - Min) / Steps;
    SetValue(value_ + (more ? step : -step));
    return true;
}

void Slider::Follow(const PointerEvent& event) {
    if (!Accepts(event)) return;
    // The point and the area must be in the same space, so with a knob both are its parent's; such
    // a knob needs a parent node. On a track from -100 to 100, a pointer at 50 is at 0.75, which
    // is 7.5 for a range of 0 to 10.
    const Node& track = Knob ? *Knob->GetNode().Parent() : GetNode();
    const Rect area = Knob ? Knob->ParentArea() : GetBox().Area();
    const float place = Along(track.InverseTransformPoint(WithZ(event.Position)).XY(), Direction);
    SetValue(Lerp(Min, Max, InverseLerp(Along(area.Min, Direction), Along(area.Max, Direction), place)));
}

void Slider::ShowValue() {
    const float part = InverseLerp(Min, Max, value_);
    // Only the bar's far anchor moves, so it grows from its start. Both anchors of the knob move
    // together, so it travels without stretching.
    if (Bar) Along(&Bar->AnchorMax, Direction) = part;
    if (Knob) Along(&Knob->AnchorMin, Direction) = Along(&Knob->AnchorMax, Direction) = part;
}

}  // namespace scorvex::engine
