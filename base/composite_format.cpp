/*
 * Expands a pattern in one pass from left to right: literal text is copied, a doubled brace
 * becomes one, and a place is cut into its parts before its argument is written. Text from an
 * argument is not scanned again, so braces in it stay as they are.
 */
#include "base/composite_format.h"

#include <cstdlib>

#include "base/text.h"

namespace scorvex {
namespace {

// An exclusive limit on both sides, which bounds how much padding a pattern can demand.
constexpr int MaxWidth = 1'000'000;

[[noreturn]] void ThrowMalformed(std::string_view pattern) {
    throw FormatException("The format pattern '" + std::string(pattern) + "' is malformed.");
}

/// Cuts `text` at the first `separator` and returns what followed it.
std::optional<std::string_view> CutTail(std::string_view& text, char separator) {
    const auto position = text.find(separator);
    if (position == std::string_view::npos) {
        return std::nullopt;
    }
    const auto tail = text.substr(position + 1);
    text = text.substr(0, position);
    return tail;
}

/// `place` is what stands between the braces: index[,width][:format].
std::string FillPlace(std::string_view place, std::string_view pattern, std::span<const FormatArgument> arguments) {
    // The format is cut off first because it may itself contain a comma. "0,8:N0" becomes "0,8"
    // and "N0", then "0" and "8".
    const auto format = CutTail(place, ':').value_or("");
    const auto width = TryParseNumber<int>(CutTail(place, ',').value_or("0"));
    const auto index = TryParseNumber<std::size_t>(place);
    // The leading digit is required so that an index cannot start with a sign.
    if (!index || !IsAsciiDigit(place.front()) || !width || *width <= -MaxWidth || *width >= MaxWidth) {
        ThrowMalformed(pattern);
    }
    if (*index >= arguments.size()) {
        throw FormatException("The format pattern '" + std::string(pattern) + "' needs more arguments.");
    }
    auto text = arguments[*index].ToString(format);
    if (*width == 0) {
        return text;
    }
    const auto columns = static_cast<std::size_t>(std::abs(*width));
    return *width < 0 ? PadRight(text, columns) : PadLeft(text, columns);
}

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string text;
    for (auto rest = pattern;;) {
        const auto brace = rest.find_first_of("{}");
        text += rest.substr(0, brace);
        if (brace == std::string_view::npos) {
            return text;
        }
        rest.remove_prefix(brace);
        // Doubled braces must be tested before places, or "{{" would be taken for a place that
        // opens twice.
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            text += rest.front();
            rest.remove_prefix(2);
            continue;
        }
        const auto end = rest.find_first_of("{}", 1);
        // Refuses a lone "}", a place that is never closed, and a "{" inside a place; a format
        // therefore cannot hold braces.
        if (rest.front() != '{' || end == std::string_view::npos || rest[end] != '}') {
            ThrowMalformed(pattern);
        }
        text += FillPlace(rest.substr(1, end - 1), pattern, arguments);
        rest.remove_prefix(end + 1);
    }
}

}  // namespace scorvex
