#pragma once

#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/battle/battle_enums.h"

namespace scorvex {

class GameData;
class UiButton;

/// A label that shows one part of a status effect's document.
class UiStatusTextComponent : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// Fills the label from the `StatusEffects` document of that name; a status without one fails.
    virtual void OnDataUpdated(const scorvex::GameData& /*gamedata*/, const std::string& /*statusEffect*/) {}
    const std::string& Text() const;

protected:
    void OnCreated() override;
    void SetText(std::string text);

private:
    engine::Handle<engine::Label> label_;
};

/// The status effect's name.
class UiStatusNameComponent final : public UiStatusTextComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) override;
};

/// What the status effect does.
class UiStatusDescriptionComponent final : public UiStatusTextComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) override;
};

/// Whether the status effect helps or harms.
class UiStatusTypeTextComponent final : public UiStatusTextComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) override;
};

/// One status effect explained: its icon, tinted by whether it helps or harms, its name, its kind and what it does.
class UiStatusPopUp final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void SetStatusEffect(EffectStatus statusEffect);
    /// Plays the click and closes the popup for good.
    void OnCancelClicked();

    const engine::Image& Icon() const { return *icon_; }

private:
    engine::Handle<UiButton> closeButton_;
    engine::Handle<engine::Image> icon_;
    engine::Handle<UiStatusNameComponent> nameComponent_;
    engine::Handle<UiStatusDescriptionComponent> descriptionComponent_;
    engine::Handle<UiStatusTypeTextComponent> typeComponent_;
};

}  // namespace scorvex
