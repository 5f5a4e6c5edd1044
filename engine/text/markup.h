#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace scorvex::engine {

/// A stretch of text in one style, which starts where the one before it ends.
struct TextSpan {
    std::size_t End = 0;
    std::optional<engine::Color> Color;
    std::optional<float> Size;
    bool Bold = false;
};

/// Text without its tags.
struct StyledText {
    std::u16string Characters;
    std::vector<TextSpan> Spans;
};

/// Reads `<color=#RRGGBB>` or `<color=red>`, `<size=40>` and `<b>`, nested at will and in either letter case. Anything
/// else in angle brackets, and a closing tag that closes nothing, is text.
StyledText ParseMarkup(std::string_view markup);
StyledText PlainText(std::string_view text);

/// Makes `text`, such as a name that a player chose, show letter for letter in a label that reads tags.
std::string EscapeMarkup(std::string_view text);

}  // namespace scorvex::engine
