#pragma once

#include <string>
#include <string_view>

namespace scorvex::standin {

/// Shows nothing by itself, or changes how the text around it shows: controls, format characters (zero-width spaces
/// and joiners, the marks that embed, isolate or reverse a text's direction), line and paragraph separators, and code
/// points that are not assigned. A peer's names take none of them.
bool IsUnseen(char32_t character);

/// A text that a peer chose, on one line and as it reads: each unseen character is written as its code, such as
/// "\u{000A}", and text that is not UTF-8 is escaped whole as in an address.
std::string OnOneLine(std::string_view text);

}  // namespace scorvex::standin
