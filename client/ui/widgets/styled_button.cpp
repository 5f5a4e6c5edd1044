/*
 * Applies text, icon, colour and style to a button whose layout may have a label, an icon or
 * neither. The content part falls back to its own fields where a component is not bound. The
 * button part picks a style by name, derives the effective status and lets the style paint the
 * content and the background. Changes of style, status or interactability lead to a repaint.
 */
#include "client/ui/widgets/styled_button.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiButtonContent, engine::Component, textComponent_, iconComponent_)

void UiButtonContent::SetText(std::string text) { (textComponent_ ? textComponent_->Text : text_) = std::move(text); }

engine::Color UiButtonContent::Color() const {
    if (textComponent_) return textComponent_->Color;
    return iconComponent_ ? iconComponent_->Color : color_;
}

// Uses the same order as `Color()`: text, icon, own field. If the two differed, the getter would
// not return the colour just set.
void UiButtonContent::SetColor(engine::Color color) {
    if (textComponent_) {
        textComponent_->Color = color;
    } else if (iconComponent_) {
        iconComponent_->Color = color;
    } else {
        color_ = color;
    }
}

void UiButtonContent::SetSpriteData(UiSpriteData spriteData) {
    // Stored even without an icon, so that `SpriteData()` returns what was set.
    spriteData_ = std::move(spriteData);
    if (!iconComponent_) return;
    if (textComponent_) iconComponent_->GetNode().SetActive(spriteData_.IsDefined);
    iconComponent_->Picture = spriteData_.Sprite;
    iconComponent_->Color = spriteData_.Color;
}

SCORVEX_COMPONENT(UiButtonComponent, UiCanvasElement, buttonStyle_, backImage_, content_)

engine::Button& UiButtonComponent::Button() const { return Dereference(GetComponent<engine::Button>()); }

void UiButtonComponent::OnCreated() {
    UiCanvasElement::OnCreated();
    UpdateVisualization();
    Button().Clicked.Connect(*this, [this] { OnButtonClicked(); });
}

void UiButtonComponent::SetInteractable(bool interactable) {
    Button().Interactable = interactable;
    OnInteractableUpdated();
}

void UiButtonComponent::SetStyle(UiButtonStyleEnum style) {
    buttonStyle_ = style;
    UpdateVisualization();
}

void UiButtonComponent::SetStatus(UiBuyButtonStatus newStatus) {
    if (newStatus == UiBuyButtonStatus::Disabled) return;
    status_ = newStatus;
    UpdateVisualization();
}

void UiButtonComponent::UpdateVisualization() {
    const auto* style = UiButtonComponentStyle::GetStyle(buttonStyle_);
    if (!style) return;
    // `status_` is kept while the button is not interactable: one with `Ok` is painted as
    // `Disabled`, and gets its `Ok` look back once it is interactable again.
    const auto status = Interactable() ? status_ : UiBuyButtonStatus::Disabled;
    style->TextStyle.UpdateStatus(*content_, status);
    style->BackStyle.UpdateStatus(*backImage_, status);
}

}  // namespace scorvex
