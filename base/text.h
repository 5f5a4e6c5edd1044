#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// All text is UTF-8, and nothing here depends on the device's locale. Malformed bytes read as U+FFFD.
namespace scorvex {

/// Text that can be absent, where the wire or a rule tells absent from empty.
using Text = std::optional<std::string>;

inline bool IsNullOrEmpty(const Text& text) { return !text || text->empty(); }
bool IsNullOrWhiteSpace(const Text& text);

/// Absent reads as empty.
inline const std::string& OrEmpty(const Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}

// The three orders. Each comparison gives -1, 0 or 1.

/// By UTF-16 code unit, which is the order of the server and of stored data.
int CompareOrdinal(std::string_view a, std::string_view b);
/// Ordinal after folding to upper case, so '_' comes after the letters.
int CompareIgnoreCase(std::string_view a, std::string_view b);
/// The fixed collation: punctuation, then digits, then letters. Case only breaks ties, lower first.
int CompareCollated(std::string_view a, std::string_view b);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

struct OrdinalLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareOrdinal(a, b) < 0; }
};

struct IgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
};

struct CollatedLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareCollated(a, b) < 0; }
};

/// With `IgnoreCaseEqual`, for maps and sets whose keys ignore case.
struct IgnoreCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

struct IgnoreCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

// Characters.

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
/// A decimal digit of any script.
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsUpper(char32_t character);
bool IsLower(char32_t character);
bool IsControl(char32_t character);
constexpr bool IsAsciiDigit(char32_t character) { return character >= '0' && character <= '9'; }
char32_t ToUpper(char32_t character);
char32_t ToLower(char32_t character);

// Encodings.

/// Reads the character at byte `position`, which must be inside the text, and moves past it.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
void AppendUtf8(std::string& text, char32_t character);
bool IsValidUtf8(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

/// The length in UTF-16 code units, which is what length limits count.
std::size_t Utf16Length(std::string_view text);
std::size_t CodePointCount(std::string_view text);
/// The longest start of the text within `maxLength` UTF-16 code units. Never splits a character.
std::string TruncateUtf16(std::string_view text, std::size_t maxLength);

// Transformations.

/// Maps character by character, so the count of characters stays the same.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
/// Unicode normalisation form C.
std::string NormalizeNfc(std::string_view text);

/// Without Unicode white space at the ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string_view TrimView(std::string_view text);
/// Without any of the ASCII `characters` at the ends.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

/// Fills up to `width` UTF-16 code units.
std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');

/// Replaces every occurrence, left to right. Throws `ArgumentException` for an empty `from`.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

enum class SplitOptions { None, RemoveEmptyEntries };

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
/// Splits at each of the ASCII `separators`.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);

/// The elements, or what `toText` makes of each, with `separator` between them.
template <class Range, class ToText = std::identity>
std::string Join(std::string_view separator, const Range& elements, ToText toText = {}) {
    std::string joined;
    std::string_view gap;
    for (const auto& element : elements) {
        joined += gap;
        joined += std::invoke(toText, element);
        gap = separator;
    }
    return joined;
}

}  // namespace scorvex
