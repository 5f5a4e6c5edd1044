/*
 * Implements the button widgets: press and release signals, selectable buttons, buttons bound to a
 * data record and the sound switch. Pointer and keyboard events go to the base button first, and
 * the widget then adds its own signal or change of look. Record buttons instead replace their
 * click listener whenever their data changes. The sound switch starts reacting only once its
 * canvas has a core service.
 */
#include "client/ui/widgets/buttons.h"

#include "client/core/services/sound/sound_manager.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

using engine::PointerButton;
using engine::PointerEvent;

void UiButton::Down() {
    if (IsUsable()) OnDown.Raise();
}

void UiButton::Up() {
    // Usability is checked anew on release, so a button disabled while held raises `OnDown` but no
    // `OnUp`.
    if (IsUsable()) OnUp.Raise();
}

void UiButton::OnPointerDown(const PointerEvent& event) {
    Button::OnPointerDown(event);
    if (event.Button == PointerButton::Primary) Down();
}

void UiButton::OnPointerUp(const PointerEvent& event) {
    Button::OnPointerUp(event);
    if (event.Button == PointerButton::Primary) Up();
}

void UiButton::OnSubmit() {
    Press();
    // The press may run listeners that destroy or disable the button, so it must be found alive
    // before its state is read and the flash starts.
    if (IsAlive() && IsUsable()) OnFinishSubmit().Forget();
}

// Holds the pressed look for the length of the fade, then lifts the override so that the button's
// real state shows again.
engine::Task<> UiButton::OnFinishSubmit() {
    ForceLook(engine::ControlLook::Pressed);
    co_await engine::WaitUnscaledSeconds(FadeSeconds);
    ForceLook(std::nullopt);
}

SCORVEX_COMPONENT(UiSelectableButton, engine::Control, NormalState, SelectedState)

void UiSelectableButton::SetSelection(bool newSelection) {
    // The field and the look change before the signal, so listeners see the new state. A listener
    // that calls back here without a condition would recurse, since the signal is raised each
    // time.
    isSelected_ = newSelection;
    UpdateSelectionState();
    OnSelectionChange.Raise(isSelected_);
}

void UiSelectableButton::OnPointerClick(const PointerEvent& event) {
    // The base handles the click first, so whatever it runs still sees the old selection.
    UiButton::OnPointerClick(event);
    SetSelection(!isSelected_);
}

void UiSelectableButton::UpdateSelectionState() {
    UiExtensions::SetActiveFast(SelectedState, isSelected_);
    UiExtensions::SetActiveFast(NormalState, !isSelected_);
}

SCORVEX_COMPONENT(SelectableButton, engine::Control, NormalState, SelectedState)

void SelectableButton::OnPointerClick(const PointerEvent& event) {
    Button::OnPointerClick(event);
    // Nothing in this class sets the look before the first click, so the layout has to start with
    // `NormalState` shown to match the initial false.
    isSelected_ = !isSelected_;
    UiExtensions::SetActiveFast(SelectedState, isSelected_);
    UiExtensions::SetActiveFast(NormalState, !isSelected_);
}

SCORVEX_COMPONENT(UiSimpleButton, engine::Component, buttonComponent_)

const UiButtonData* UiSimpleButton::ButtonData() const { return Data() ? &RequireData<UiButtonData>(Data()) : nullptr; }

void UiSimpleButton::SetListener(std::function<void()> action) {
    // Clearing first keeps a reused button from also firing the action of its former record. An
    // empty function is not connected, because calling one would throw.
    buttonComponent_->Clicked.Clear();
    if (action) buttonComponent_->Clicked.Connect(*this, std::move(action));
}

// Without a record the button is left with no listener rather than failing.
void UiSimpleButton::OnDataUpdated() {
    const auto* data = ButtonData();
    SetListener(data ? data->Delegate : nullptr);
}

SCORVEX_COMPONENT(UiTextButton, UiSimpleButton, textComponent_)

void UiTextButton::OnDataUpdated() {
    UiSimpleButton::OnDataUpdated();
    // Without a record the label keeps its last text.
    if (const auto* data = ButtonData()) SetText(data->Title);
}

SCORVEX_COMPONENT(UiSoundButton, engine::Control, icon_, onSprite_, mutedIcon_)

void UiSoundButton::OnCreated() {
    UiButton::OnCreated();
    Init().Forget();
}

engine::Task<> UiSoundButton::Init() {
    // Checks again each frame until the core service is there. Until then a click has no listener
    // and the icon keeps the layout's picture.
    const engine::Handle<UiCanvas> canvas = GetNode().Root().GetComponent<UiCanvas>();
    while (!canvas->HasCoreService()) co_await engine::EndOfFrame();
    Clicked.Connect(*this, [this] { OnClick(); });
    UpdateIcon();
}

void UiSoundButton::OnClick() {
    auto& sounds = NewSoundManager::Instance();
    sounds.SetMuted(!sounds.IsMuted());
    // The click sound is requested after the flip, so on muting it is asked for with the mute
    // already on, and on unmuting with it off.
    sounds.PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    UpdateIcon();
}

void UiSoundButton::UpdateIcon() { icon_->Picture = NewSoundManager::Instance().IsMuted() ? mutedIcon_ : onSprite_; }

}  // namespace scorvex
