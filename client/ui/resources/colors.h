/*
 * Packs the interface's fixed colours as compile-time constants and declares the helpers that turn
 * colours into text and back. A constant either goes through `Rgb`, which cuts a 0xRRGGBB code
 * into byte channels, or gives its channels directly as fractions of one. The constants are
 * inline, so the files that include this header share one object for each, and a changed value
 * reaches only the files that are compiled again. Nothing here holds mutable state, so there is no
 * order of calls to keep.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace scorvex {

/// The colours that code gives to things. Layouts take theirs from the theme.
namespace UiColor {

// The shift binds tighter than the mask, so each channel is moved down first and then cut to eight
// bits: 0xFF5000 gives red 255, green 80, blue 0. Bits above the lowest 24 are dropped, so an
// alpha written into the code is lost and has to come as the second argument.
constexpr engine::Color Rgb(std::uint32_t code, std::uint8_t alpha = 0xFF) {
    return engine::Color::FromBytes(code >> 16 & 0xFF, code >> 8 & 0xFF, code & 0xFF, alpha);
}

inline constexpr engine::Color TrainingPointsColor = Rgb(0xFF5000);
inline constexpr engine::Color AllyFrameColor = Rgb(0x00DE5A);
inline constexpr engine::Color EnemyFrameColor = Rgb(0xD01818);
// Equal to `EnemyFrameColor` but a constant of its own, so changing one leaves the other as it
// was. `HealColor` and `AllyFrameColor` stand in the same relation.
inline constexpr engine::Color DamageColor = Rgb(0xD01818);
inline constexpr engine::Color HealColor = Rgb(0x00DE5A);
// The constants that share this red each spell it out, so a new shade has to be entered in every
// one of them.
inline constexpr engine::Color HitPointsColor = Rgb(0xF81B20);
inline constexpr engine::Color NotEnoughtItemsTextColor = Rgb(0xF81B20);
inline constexpr engine::Color NotEnoughtAmmo = Rgb(0xF81B20);
inline constexpr engine::Color BrokenItemColor = Rgb(0xF81B20);
inline constexpr engine::Color MoneyColor = Rgb(0x00A557);
inline constexpr engine::Color GoldColor = Rgb(0xF7B729);
inline constexpr engine::Color BuyButtonMoneyBackColor = Rgb(0x2944C7);
inline constexpr engine::Color RedButtonBackColor = Rgb(0xD01818);
// The zero alpha must be given, because the default of 0xFF would make this opaque black.
inline constexpr engine::Color Transparent = Rgb(0x000000, 0x00);
// Alpha is 220 of 255, about 86 percent.
inline constexpr engine::Color TransparencyBlack90 = Rgb(0x000000, 0xDC);
inline constexpr engine::Color TransparencyBlack35 = Rgb(0x000000, 0x5A);
inline constexpr engine::Color ButtonsBack = Rgb(0x000000, 0xB3);
inline constexpr engine::Color InformantRaidNotEnoughSqadPower = Rgb(0xF81B20);
inline constexpr engine::Color AbilityHighlitedBack = Rgb(0x333333, 0xB3);
inline constexpr engine::Color AbilityOnCooldown = Rgb(0x6E6E6D);
inline constexpr engine::Color OverwatchAbilityColor = Rgb(0xFFC600);
inline constexpr engine::Color ActionPoints = Rgb(0x6900DF);
inline constexpr engine::Color ActionPointsDisabledBack = Rgb(0x6E6E6D);
inline constexpr engine::Color ActionPointsDisabledText = Rgb(0xB7B7B7);
// Channels here run from 0 to 1, not from 0 to 255, and alpha is left to the default of
// `engine::Color`.
inline constexpr engine::Color DisabledButtonBack{0.5f, 0.5f, 0.5f};
inline constexpr engine::Color BlueButtonNormalColor = Rgb(0x2142D0);
inline constexpr engine::Color TutorialTextColor = Rgb(0xF7B729);
inline constexpr engine::Color DarkStarColor = Rgb(0x676767);
inline constexpr engine::Color GlowTubeBlueColor = Rgb(0x5495FF);
inline constexpr engine::Color GlowTubeGreenColor = Rgb(0x54FF55);
inline constexpr engine::Color GlowTubePurpleColor = Rgb(0xFC54FF);
inline constexpr engine::Color BattleBlueUtility{0.067f, 0.79f, 1};
inline constexpr engine::Color GreenGlow{0.58f, 1, 0.25f};
inline constexpr engine::Color BlueGlow{0, 0.41f, 1};
inline constexpr engine::Color YellowGlow{0.95f, 0.83f, 0.57f};
inline constexpr engine::Color RedGlow{1, 0, 0};
inline constexpr engine::Color CyanGlow{0, 1, 1};
inline constexpr engine::Color PurpleGlow{0.57f, 0.4f, 0.96f};
inline constexpr engine::Color MainScreenGreen{0, 1, 0};
inline constexpr engine::Color MainScreenGrey{0.5f, 0.5f, 0.5f};
inline constexpr engine::Color MainScreenDarkGrey{0.11f, 0.11f, 0.11f};
inline constexpr engine::Color MidGrey{0.145f, 0.145f, 0.145f};
inline constexpr engine::Color MainScreenLightGrey{0.65f, 0.65f, 0.65f};
inline constexpr engine::Color LightBlue{0, 0.78f, 1};

}  // namespace UiColor

/// Colours as text: the codes of the game data, and the tags that labels read.
namespace UiColorHelper {

/// Reads the first six or eight hexadecimal digits in a row, wherever they stand. Fails when there are none.
engine::Color GetColorByHexCode(std::string_view colorCode);
/// Six upper-case digits, each channel rounded up.
std::string GetRgbHexCode(engine::Color color, std::string_view prefix = {});

std::string GetOpenColorTag(engine::Color color);
std::string GetClosedColorTag();
std::string AddHtmlColorCode(std::string_view text, engine::Color color);
std::string AddHtmlColorCode(std::int32_t value, engine::Color color);

}  // namespace UiColorHelper
}  // namespace scorvex
