#pragma once

#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/button_styles.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

/// What a styled button shows: a text, an icon or both, by which of the two its layout binds.
class UiButtonContent final : public engine::Component {
public:
    static const RecordType& Table();

    const std::string& Text() const { return textComponent_ ? textComponent_->Text : text_; }
    void SetText(std::string text);
    /// The colour of the text, or of the icon where there is no text; a content with neither keeps its own.
    engine::Color Color() const;
    void SetColor(engine::Color color);
    const UiSpriteData& SpriteData() const { return spriteData_; }
    /// Beside a text, an empty record hides the icon.
    void SetSpriteData(UiSpriteData spriteData);

private:
    engine::OptionalHandle<engine::Label> textComponent_;
    engine::OptionalHandle<engine::Image> iconComponent_;
    std::string text_;
    engine::Color color_;
    UiSpriteData spriteData_;
};

/// Colours the `engine::Button` on its node by a named style and a status. Listen to `OnClick`, not to the button.
class UiButtonComponent : public UiCanvasElement {
public:
    static const RecordType& Table();

    bool Interactable() const { return Button().Interactable; }
    void SetInteractable(bool interactable);

    const std::string& Text() const { return content_->Text(); }
    void SetText(std::string text) { content_->SetText(std::move(text)); }
    const UiSpriteData& SpriteData() const { return content_->SpriteData(); }
    void SetSpriteData(UiSpriteData spriteData) { content_->SetSpriteData(std::move(spriteData)); }

    UiButtonStyleEnum ButtonStyle() const { return buttonStyle_; }
    void SetStyle(UiButtonStyleEnum style);
    /// `Disabled` is ignored: that look belongs to a button that is not interactable.
    virtual void SetStatus(UiBuyButtonStatus newStatus);
    void UpdateVisualization();

    engine::Button& Button() const;

    engine::Signal<> OnClick;

protected:
    void OnCreated() override;
    virtual void OnInteractableUpdated() { UpdateVisualization(); }
    virtual void OnButtonClicked() { OnClick.Raise(); }

private:
    UiButtonStyleEnum buttonStyle_ = UiButtonStyleEnum::Green;
    engine::Handle<engine::Graphic> backImage_;
    engine::Handle<UiButtonContent> content_;
    UiBuyButtonStatus status_ = UiBuyButtonStatus::Ok;
};

}  // namespace scorvex
