/*
 * Copies page data into the scene nodes of a popup's blocks. Each SetData first switches its whole
 * block on or off, then fills the parts, and ShowIcon and ShowText hide the parts that are empty.
 * Values are written even to hidden parts, so a view reused for another page keeps nothing of the
 * last one.
 */
#include "client/ui/popups/popup_views.h"

#include "engine/scene/fields.h"

namespace scorvex {
namespace {

void ShowIcon(engine::Image& image, const UiSpriteData& sprite) {
    image.GetNode().SetActive(sprite.IsDefined);
    image.Picture = sprite.Sprite;
    image.Color = sprite.Color;
}

// Hiding the node, not just clearing the text, takes the label itself out of view.
void ShowText(engine::Label& label, const std::string& text) {
    label.GetNode().SetActive(!text.empty());
    label.Text = text;
}

}  // namespace

SCORVEX_COMPONENT(UiPopupTitleItem, engine::Component, iconImage_, titleText_, firstRowText_, secondRowText_)

void UiPopupTitleItem::SetData(const UiPopupTitleItemData& data) {
    GetNode().SetActive(data.IsDefined);
    ShowIcon(*iconImage_, data.SpriteData);
    ShowText(*titleText_, data.Title);
    ShowText(*firstRowText_, data.FirstRow);
    ShowText(*secondRowText_, data.SecondRow);
}

SCORVEX_COMPONENT(UiPopupParameter, engine::Component, iconImage_, labelText_, leftText_, rightText_, singleText_,
                  differenceText_, separatorImage_, positiveColor_, negativeColor_, zeroColor_)

void UiPopupParameter::SetData(const UiPopupParameterData& row) {
    GetNode().SetActive(row.IsDefined);
    ShowIcon(*iconImage_, row.SpriteData);
    ShowText(*labelText_, row.Label);
    ShowText(*leftText_, row.LeftValue);
    ShowText(*rightText_, row.RightValue);
    ShowText(*singleText_, row.SingleValue);
    // The separator belongs between a left and a right value, so it shows only when there is no
    // single value.
    separatorImage_->GetNode().SetActive(row.SingleValue.empty());
    // It keeps its place when empty, so that the values line up.
    differenceText_->Text = row.DifferenceValue;
    differenceText_->Color = ColorOf(row.Difference);
}

engine::Color UiPopupParameter::ColorOf(UiPopupParameterData::DifferenceSign difference) const {
    using enum UiPopupParameterData::DifferenceSign;
    // There is no default case; a value outside the enum falls through to the throw instead of
    // getting an arbitrary colour.
    switch (difference) {
        case Zero: return zeroColor_;
        case Positive: return positiveColor_;
        case Negative: return negativeColor_;
    }
    throw ArgumentOutOfRangeException("difference");
}

SCORVEX_COMPONENT(UiPopupParameters, engine::Component, rows_, parametersDescription_)

void UiPopupParameters::SetData(const UiPopupData& page) {
    const auto& rows = page.PopupParameterData;
    // Only the first row is tested, so parameters must fill the array from the front. A
    // description alone is enough to show the block.
    GetNode().SetActive(!page.PopupParametersDescription.empty() || rows.front().IsDefined);
    // A row without a parameter of this page stays hidden, however many rows the layout holds.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->SetData(i < rows.size() ? rows[i] : UiPopupParameterData());
    ShowText(*parametersDescription_, page.PopupParametersDescription);
}

SCORVEX_COMPONENT(UiPopupDescription, engine::Component, iconImage_, descriptionText_)

void UiPopupDescription::SetData(const UiPopupDescriptionData& data) {
    GetNode().SetActive(data.IsDefined);
    ShowIcon(*iconImage_, data.SpriteData);
    // Unlike the icon, this label is not hidden when its text is empty; it follows the block as a
    // whole.
    descriptionText_->Text = data.Text;
}

}  // namespace scorvex
