/*
 * Turns a button style and a buy status into colours. Two constant tables hold the data, one for
 * whole buttons and one for the entries of a price, and a shared search finds the row by its
 * style. The row gives a set of three colours, from which the status then picks one to put on a
 * button's content or a graphic. A style without a row raises an exception instead of falling back
 * to a default.
 */
#include "client/ui/widgets/button_styles.h"

#include "base/failures.h"
#include "client/ui/resources/colors.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/ui/graphic.h"

namespace scorvex {
namespace {

using engine::Color;
using UiColor::Rgb;
using enum UiButtonStyleEnum;

constexpr Color White = Color::White();
constexpr Color Black = Color::Black();
constexpr Color FaintWhite = Rgb(0xFFFFFF, 0x55);
constexpr Color FaintBlack = Rgb(0x000000, 0x55);

struct ButtonRow {
    // Text keeps one colour whether or not the player can pay; only the back tells the two apart.
    // Violet, for example, goes from 0x7D1AED to 0x5B13FF under black text. The disabled back is
    // the same for every row.
    constexpr ButtonRow(UiButtonStyleEnum name, Color back, Color wrongBack, Color text, Color disabledText)
        : Name(name), Style{{back, wrongBack, UiColor::DisabledButtonBack}, {text, text, disabledText}} {}

    UiButtonStyleEnum Name;
    UiButtonComponentStyle Style;
};

// Rows are found by name, so their order is free. Every style but `None` has one; a new style
// needs a row here or `GetStyle` throws for it.
constexpr ButtonRow ButtonStyles[] = {
    {Blue, Rgb(0x2142D0), Rgb(0x2142D0), White, FaintWhite},
    {DarkBlue, Rgb(0x5B13FF), Rgb(0x5B13FF), White, FaintBlack},
    {Violet, Rgb(0x7D1AED), Rgb(0x5B13FF), Black, FaintBlack},
    {NeonGreen, Rgb(0x00FF00), Rgb(0x062C06), Black, FaintBlack},
    {LightBlue, Rgb(0x00D2FF), Rgb(0x187589), Black, FaintBlack},
    {Green, Rgb(0x2EA555), Rgb(0x2EA555), Black, FaintBlack},
    {Brown, Rgb(0x53432E), Rgb(0x53432E), Black, FaintBlack},
    {Yellow, Rgb(0xFCD22B), Rgb(0xC2A019), Black, FaintBlack},
    {Red, Rgb(0xF70000), Rgb(0xD01818), Black, FaintBlack},
    {Pink, Rgb(0xB334A9), Rgb(0xB334A9), White, FaintBlack},
    {Gray, Rgb(0x454B5E), Rgb(0x454B5E), White, FaintWhite},
};

struct PriceRow {
    UiButtonStyleEnum Name;
    Color WrongBack;
    Color Text;
};

// Only these six styles can carry a price. Brown, for example, has a button row but none here, so
// asking for its price style throws.
constexpr PriceRow PriceStyles[] = {
    {Green, Rgb(0x00311A), Black},  {Blue, Rgb(0x001A31), White}, {Red, Rgb(0x3A201A), Black},
    {Yellow, Rgb(0x967C22), Black}, {Gray, Rgb(0x1C202E), Black}, {Pink, Rgb(0x3A1524), White},
};

// Takes the array by reference and returns a reference into it, so the address that `GetStyle`
// hands out points into the constant table and stays valid.
template <class Row, std::size_t Count>
const Row& RowOf(const Row (&rows)[Count], UiButtonStyleEnum buttonStyle) {
    const auto* row = std::ranges::find(rows, buttonStyle, &Row::Name);
    if (row == std::end(rows)) throw ArgumentOutOfRangeException("buttonStyle");
    return *row;
}

}  // namespace

Color UiColorStyle::GetColor(UiBuyButtonStatus status) const {
    switch (status) {
        case UiBuyButtonStatus::Ok: return NormalColor;
        case UiBuyButtonStatus::NotEnoughMoney: return WrongColor;
        case UiBuyButtonStatus::Disabled: return DisabledColor;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a bad number.
    throw ArgumentOutOfRangeException("status");
}

void UiColorStyle::UpdateStatus(UiButtonContent& buttonContent, UiBuyButtonStatus status) const {
    buttonContent.SetColor(GetColor(status));
}

void UiColorStyle::UpdateStatus(engine::Graphic& graphic, UiBuyButtonStatus status) const {
    if (const Color color = GetColor(status); graphic.Color != color) graphic.Color = color;
}

const UiButtonComponentStyle* UiButtonComponentStyle::GetStyle(UiButtonStyleEnum buttonStyle) {
    return buttonStyle == None ? nullptr : &RowOf(ButtonStyles, buttonStyle).Style;
}

// The icon gets the same colours as the text. `None` has no price row, so it throws here, whereas
// the button lookup answers it with null.
UiPriceComponentStyle UiPriceComponentStyle::GetStyle(UiButtonStyleEnum buttonStyle, std::string_view itemTemplateId) {
    return {
        .BackStyle = GetBackStyle(buttonStyle),
        .TextStyle = GetTextStyle(buttonStyle),
        .IconStyle = GetTextStyle(buttonStyle),
        .IconSprite = UiResourcesHelper::GetFlatIcon(itemTemplateId, true),
    };
}

UiColorStyle UiPriceComponentStyle::GetBackStyle(UiButtonStyleEnum buttonStyle) {
    return GetBackStyle(RowOf(PriceStyles, buttonStyle).WrongBack);
}

UiColorStyle UiPriceComponentStyle::GetBackStyle(Color color) {
    // The order is normal, wrong, disabled, so the given colour shows for `NotEnoughMoney` alone.
    return {UiColor::Transparent, color, UiColor::Transparent};
}

UiColorStyle UiPriceComponentStyle::GetTextStyle(UiButtonStyleEnum buttonStyle) {
    const Color text = RowOf(PriceStyles, buttonStyle).Text;
    // A disabled entry keeps its normal text colour: Green gives black, the shortage colour, then
    // black again.
    return {text, UiColor::NotEnoughtItemsTextColor, text};
}

}  // namespace scorvex
