#pragma once

#include <cstdint>
#include <string_view>

#include "base/enums.h"
#include "client/ui/resources/resources.h"
#include "engine/math/color.h"

namespace scorvex {

namespace engine {
class Graphic;
}  // namespace engine

class UiButtonContent;

enum class UiButtonStyleEnum : std::int32_t {
    Green,
    Blue,
    Red,
    Yellow,
    Gray,
    Brown,
    None,  ///< Keeps the colours of the layout.
    Pink,
    DarkBlue,
    Violet,
    NeonGreen,
    LightBlue,
};
SCORVEX_ENUM(UiButtonStyleEnum, Green, Blue, Red, Yellow, Gray, Brown, None, Pink, DarkBlue, Violet, NeonGreen,
             LightBlue)

enum class UiBuyButtonStatus : std::int32_t { Ok, NotEnoughMoney, Disabled };

/// One colour for each status.
struct UiColorStyle {
    engine::Color NormalColor;
    engine::Color WrongColor;
    engine::Color DisabledColor;

    engine::Color GetColor(UiBuyButtonStatus status) const;
    void UpdateStatus(UiButtonContent& buttonContent, UiBuyButtonStatus status) const;
    /// Leaves an image or a label alone when it has that colour already.
    void UpdateStatus(engine::Graphic& graphic, UiBuyButtonStatus status) const;
};

struct UiButtonComponentStyle {
    /// Null for `None`.
    static const UiButtonComponentStyle* GetStyle(UiButtonStyleEnum buttonStyle);

    UiColorStyle BackStyle;
    UiColorStyle TextStyle;
};

/// The look of one entry of a price. Its back shows only while the player cannot pay it.
struct UiPriceComponentStyle {
    /// Fails for a button style that is not meant for prices.
    static UiPriceComponentStyle GetStyle(UiButtonStyleEnum buttonStyle, std::string_view itemTemplateId);
    /// Transparent but while the player cannot pay, then the back colour of the button's style; fails as above.
    static UiColorStyle GetBackStyle(UiButtonStyleEnum buttonStyle);
    static UiColorStyle GetBackStyle(engine::Color color);
    /// The text or icon colour of the button's style, red while the player cannot pay; fails as above.
    static UiColorStyle GetTextStyle(UiButtonStyleEnum buttonStyle);

    UiColorStyle BackStyle;
    UiColorStyle TextStyle;
    UiColorStyle IconStyle;
    UiFlatIcon IconSprite = UiFlatIcon::None;
};

}  // namespace scorvex
