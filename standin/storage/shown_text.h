#pragma once

#include <string>
#include <string_view>

namespace scorvex::standin {

/// Shows nothing by itself, or changes how the text around it shows: controls, format characters (zero-width spaces
/// and joiners, the marks that embed, isolate or reverse a text's direction), line and paragraph separators, and code
/// points that are not assigned. A peer's names take none of them.
bool IsUnseen(char32_t character);

/// Why a text cannot be a name that others read.
enum class NameFault {
    None,
    NotText,       ///< not UTF-8
    ShowsNothing,  ///< empty, or blanks and fillers only
    TooLong,       ///< more characters than allowed, counted in its composed form
    Unseen,        ///< a character that `IsUnseen` holds, but for a joiner where identifiers take one
    Unknown,       ///< a code point that is not assigned, as far as this server knows
    Stacked,       ///< a character with more marks on it than any script puts there
};

struct NameCheck {
    NameFault Fault = NameFault::None;
    /// The character at fault, for `Unseen`, `Unknown` and `Stacked`.
    char32_t Character = 0;
};

/// Checks a name that a peer chose, of at most `longest` characters. Zero-width joiners and non-joiners are taken
/// where Unicode's identifiers take them: after a virama, a non-joiner between letters that join, and a joiner in an
/// emoji sequence, as are the tags of an emoji flag.
NameCheck CheckName(std::string_view name, std::size_t longest);

/// A text that a peer chose, on one line and as it reads: each unseen character is written as its code, such as
/// "\u{000A}", and text that is not UTF-8 is escaped whole as in an address.
std::string OnOneLine(std::string_view text);

}  // namespace scorvex::standin
