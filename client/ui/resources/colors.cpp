#include "client/ui/resources/colors.h"

#include <cmath>

#include "base/failures.h"
#include "base/numerics.h"

namespace scorvex::UiColorHelper {

engine::Color GetColorByHexCode(std::string_view colorCode) {
    constexpr std::string_view digits = "0123456789abcdefABCDEF";
    for (auto rest = colorCode; !rest.empty(); rest.remove_prefix(1)) {
        const auto run = rest.substr(0, rest.find_first_not_of(digits));
        if (run.size() >= 6) return *engine::Color::FromHex(run.substr(0, run.size() >= 8 ? 8 : 6));
    }
    throw Exception(fmt::format("ColorCode {} is not valid colorCode", colorCode));
}

std::string GetRgbHexCode(engine::Color color, std::string_view prefix) {
    // A channel outside 0..1 is written as its nearest edge, not as a broken pair of digits.
    // In single precision every byte comes back as it went in; in double nearly all would round up.
    const auto byte = [](float channel) { return static_cast<int>(std::ceil(Clamp01(channel) * 255.0f)); };
    return fmt::format("{}{:02X}{:02X}{:02X}", prefix, byte(color.R), byte(color.G), byte(color.B));
}

std::string GetOpenColorTag(engine::Color color) { return fmt::format("<color={}>", GetRgbHexCode(color, "#")); }

std::string GetClosedColorTag() { return "</color>"; }

std::string AddHtmlColorCode(std::string_view text, engine::Color color) {
    return fmt::format("{}{}{}", GetOpenColorTag(color), text, GetClosedColorTag());
}

std::string AddHtmlColorCode(std::int32_t value, engine::Color color) {
    return AddHtmlColorCode(std::to_string(value), color);
}

}  // namespace scorvex::UiColorHelper
