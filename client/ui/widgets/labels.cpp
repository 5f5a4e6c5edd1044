/*
 * Turns font styles, texts and numbers into what labels, icon labels and progress bars show. The
 * text widget takes its font size from a style name, and its text setter applies the capitals, so
 * switching them on sends the shown text through that setter again. The progress bar redraws from
 * its current and maximum values together, whenever a setter changes one of them or its box is
 * resized.
 */
#include "client/ui/widgets/labels.h"

#include <utility>

#include "base/number_text.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/templates/setting.h"

namespace scorvex {

int UiText::GetSizeByEnum(FontSizeStyle style) {
    static constexpr int sizes[] = {120, 80, 60, 48, 36, 28, 21};
    if (!IsDefined(style)) throw ArgumentOutOfRangeException("style");
    return sizes[static_cast<std::size_t>(style)];
}

UiText::FontSizeStyle UiText::FindNearestStyle(int size) {
    // Widened to 64 bits, so that the subtraction cannot overflow for an extreme size. The first
    // of equal distances wins: 70 is 10 away from both 80 and 60 and gives HugeNumbers, as the
    // sizes descend.
    const auto distance = [size](FontSizeStyle style) { return std::abs(std::int64_t{GetSizeByEnum(style)} - size); };
    return std::ranges::min(EnumValues<FontSizeStyle>(), {}, distance);
}

SCORVEX_COMPONENT(UiText, engine::Label, isUpperCase_)

bool UiText::ReadShorthand(std::string_view key, const engine::Setting& value) {
    if (!EqualsIgnoreCase(key, "fontSizeStyle")) return Label::ReadShorthand(key, value);
    fontSizeStyle_ = value.AsText();
    UpdateFontSize();
    return true;
}

void UiText::SetFontSizeStyle(FontSizeStyle style) {
    fontSizeStyle_ = EnumName(style);
    UpdateFontSize();
}

void UiText::UpdateFontSize() {
    FontSize = static_cast<float>(GetSizeByEnum(ParseEnum<FontSizeStyle>(fontSizeStyle_)));
}

void UiText::SetText(const scorvex::Text& text) {
    std::string value = OrEmpty(text);
    if (isUpperCase_) value = ToUpper(value);
    if (value != Text) Text = std::move(value);
}

void UiText::SetIsUpperCase(bool isUpperCase) {
    // The exchange stores the new state and yields the old one, so an unchanged state writes
    // nothing.
    if (std::exchange(isUpperCase_, isUpperCase) == isUpperCase) return;
    SetText(Text);
}

SCORVEX_COMPONENT(UiLabel, engine::Component, TextComponent)

void UiLabel::SetData(const UiDataRef& data) { SetText(OrEmpty(RequireData<UiSimpleTabData>(data).Title)); }

SCORVEX_COMPONENT(UiIconLabel, UiCanvasElement, IconImageComponent, TextComponent, MinusTextComponent)

void UiIconLabel::SetSprite(PictureRef sprite) {
    if (IconImageComponent) ShowPicture(*IconImageComponent, std::move(sprite));
}

void UiIconLabel::SetValue(float value) {
    SetText(NumberText(std::abs(value)));
    UiExtensions::SetActiveFast(MinusTextComponent, value < 0);
}

void UiIconLabel::OnDataUpdated() {
    const auto& data = RequireData<UiIconLabelData>(Data());
    if (IconImageComponent) {
        AddLoadingCoroutine(ShowWhenLoaded(*IconImageComponent, UiResourcesHelper::LoadAsync(data.IconPath)));
        SetIconColor(data.IconColor);
    }
    SetValue(data.TextValue);
    // SetValue has to run first even for zero, because it also hides the minus sign of an earlier
    // negative record. The negated comparison sends NaN to the text as well.
    if (!(std::abs(data.TextValue) > 0.001f)) SetText(data.Text);
    SetTextColor(data.TextColor);
}

SCORVEX_COMPONENT(UiLineProgress, engine::Component, progressLine_, progressImage_, progressText_, Delimiter,
                  currentValue_, maximumValue_)

void UiLineProgress::SetCurrentValue(float value) {
    currentValue_ = value;
    UpdateValues();
}

void UiLineProgress::SetMaximumValue(float value) {
    // UpdateValues divides by the maximum.
    if (value == 0) throw ArgumentException(TypeName() + ": maxValue cant be equal 0");
    maximumValue_ = value;
    UpdateValues();
}

void UiLineProgress::OnFirstFrame() {
    engine::Box::Of(GetNode()).Resized.Connect(*this, [this] { UpdateValues(); });
    UpdateValues();
}

void UiLineProgress::UpdateValues() {
    progressText_->Text = NumberText(currentValue_) + Delimiter + NumberText(maximumValue_);

    // 15 of 10 counts as 10 of 10 and gives 1. A layout can set a zero maximum without the setter,
    // hence the test here.
    float ratio = maximumValue_ == 0 ? 0 : Clamp01(std::min(currentValue_, maximumValue_) / maximumValue_);
    // Progress under 3% leaves the fill empty: 2 of 100 gives 0.02, then 0. The line still keeps
    // its least width.
    if (ratio < 0.03f) ratio = 0;

    if (progressLine_) {
        // Once there is any progress, the line is at least as wide as it is high; without a value or a maximum it
        // is not drawn.
        const auto size = engine::Box::Of(GetNode()).Size();
        const bool isEmpty = currentValue_ == 0 || maximumValue_ == 0;
        // In a box 200 wide and 20 high, half progress gives 110. The max matters for a box
        // narrower than it is high.
        progressLine_->SetWidth(isEmpty ? 0 : std::max(size.Y, engine::Lerp(size.Y, size.X, ratio)));
    }
    // The fill follows an empty value too, so that it never shows the progress before.
    if (progressImage_) progressImage_->FillAmount = ratio;
}

}  // namespace scorvex
