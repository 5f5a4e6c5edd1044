#pragma once

#include <functional>
#include <string>

#include "base/failures.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/ui_data.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

/// A button that also tells when it goes down and comes up, and that flashes when the keyboard presses it.
class UiButton : public engine::Button {
public:
    void Down();
    void Up();

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnSubmit() override;

    engine::Signal<> OnDown;
    engine::Signal<> OnUp;

private:
    engine::Task<> OnFinishSubmit();
};

/// A button that each click selects or deselects.
class UiSelectableButton : public UiButton {
public:
    static const RecordType& Table();

    bool IsSelected() const { return isSelected_; }
    /// Raises `OnSelectionChange` even when nothing changes.
    void SetSelection(bool newSelection);

    void OnPointerClick(const engine::PointerEvent& event) override;

    engine::Handle<engine::Node> NormalState;
    engine::Handle<engine::Node> SelectedState;
    engine::Signal<bool> OnSelectionChange;

protected:
    void OnCreated() override { UpdateSelectionState(); }

private:
    void UpdateSelectionState();

    bool isSelected_ = false;
};

/// A plain button whose clicks flip its look between two objects; nothing is told of the change.
class SelectableButton : public engine::Button {
public:
    static const RecordType& Table();

    bool IsSelected() const { return isSelected_; }

    void OnPointerClick(const engine::PointerEvent& event) override;

    engine::Handle<engine::Node> NormalState;
    engine::Handle<engine::Node> SelectedState;

private:
    bool isSelected_ = false;
};

struct UiButtonData : UiData {
    std::function<void()> Delegate;
    std::string Title;
};

/// Binds a button to a `UiButtonData`, so that a pool can fill a list of them.
class UiSimpleButton : public engine::Component, public IUiDataAccepter {
public:
    static const RecordType& Table();

    /// Null without a record; fails for one of another kind.
    const UiButtonData* ButtonData() const;
    /// Takes the place of all earlier listeners.
    void SetListener(std::function<void()> action);
    void SetInteractable(bool value) { buttonComponent_->Interactable = value; }
    /// Not offered by these buttons: always fails.
    [[noreturn]] void ManualUpdate() { throw NotImplementedException(); }

protected:
    void OnDataUpdated() override;

private:
    engine::Handle<engine::Button> buttonComponent_;
};

class UiTextButton : public UiSimpleButton {
public:
    static const RecordType& Table();

    const std::string& Text() const { return textComponent_->Text; }
    void SetText(std::string text) { textComponent_->Text = std::move(text); }

protected:
    void OnDataUpdated() override;

private:
    engine::Handle<engine::Label> textComponent_;
};

/// Switches all sound off and on.
class UiSoundButton final : public UiButton {
public:
    static const RecordType& Table();

    void UpdateIcon();
    /// For a control that shows the button again.
    void UpdateUi() { UpdateIcon(); }

private:
    void OnCreated() override;
    engine::Task<> Init();
    void OnClick();

    engine::Handle<engine::Image> icon_;
    PictureRef onSprite_;
    PictureRef mutedIcon_;
};

}  // namespace scorvex
