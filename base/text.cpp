/*
 * Orders, folds, converts, trims, pads and splits UTF-8 text without regard to locale. Work on
 * characters walks the bytes through `Decode` and `NextCodePoint`, which step past a malformed
 * sequence, so the loops come to an end. Comparisons that fold case or collate give each character
 * a rank and let the first differing rank decide. Equality and hashing that ignore case rest on
 * the same single-character `ToUpper` and have to change together. Splitting and trimming of given
 * characters work on bytes instead. Nothing is remembered between calls.
 */
#include "base/text.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "base/failures.h"

namespace scorvex {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr auto NotFound = std::string_view::npos;

UChar32 Icu(char32_t character) { return static_cast<UChar32>(character); }

int Sign(std::strong_ordering order) { return (order > 0) - (order < 0); }

std::size_t Utf16Width(char32_t character) { return character > 0xFFFF ? 2 : 1; }

/// Negative for a malformed sequence.
UChar32 Decode(std::string_view text, std::size_t& position) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 character = 0;
    // Moves `position` by at least one byte even when the sequence is malformed. The macro reads a
    // byte before it checks anything, so `position` must be below the size.
    U8_NEXT(bytes, position, text.size(), character);
    return character;
}

template <class Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
    for (std::size_t position = 0; position < text.size();) {
        visit(NextCodePoint(text, position));
    }
}

/// In UTF-16 the characters beyond U+FFFF are surrogate pairs, which sort below U+E000..U+FFFF.
char32_t Utf16Rank(char32_t character) {
    // U+E000 becomes 0x11E000, which is above the last code point, 0x10FFFF. The characters from
    // U+10000 up keep their value and so sort below it.
    return character >= 0xE000 && character <= 0xFFFF ? character + 0x110000 : character;
}

// Above every value in `AsciiRanks`, whose highest is 127, so a symbol or digit never ties with a
// letter.
constexpr char32_t FirstLetterRank = 128;

/// The collation's rank of every ASCII character that is not a letter. Control characters keep their low codes.
constexpr auto AsciiRanks = [] {
    std::array<char32_t, 128> ranks{};
    // The slots of the letters keep their codes too, but `CollationRank` never reads them.
    for (char32_t code = 0; code < ranks.size(); ++code) {
        ranks[code] = code;
    }
    char32_t next = ' ';
    // The position in this string is the order. The 43 symbols take the ranks 32 to 74: space 32,
    // '_' 33, '0' 65 and '9' 74. A symbol that is moved changes how collated text sorts.
    for (const char symbol : std::string_view(" _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789")) {
        ranks[static_cast<std::size_t>(symbol)] = next++;
    }
    return ranks;
}();

// Characters beyond ASCII are ranked with the letters, by lower-case code point: 'z' gets 128 +
// 122 = 250, and U+00C9 folds to U+00E9 and gets 128 + 233 = 361, so it sorts after 'z'.
char32_t CollationRank(char32_t character) {
    const bool isSymbol = character < AsciiRanks.size() && !IsLetter(character);
    return isSymbol ? AsciiRanks[character] : FirstLetterRank + ToLower(character);
}

// Characters of equal rank are passed over, so a result of 0 means equal under `rank`, not
// identical.
template <class Rank>
int CompareBy(std::string_view a, std::string_view b, Rank rank) {
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const auto left = NextCodePoint(a, inA);
        const auto right = NextCodePoint(b, inB);
        if (left != right && rank(left) != rank(right)) {
            return Sign(rank(left) <=> rank(right));
        }
    }
    // At least one text is used up here, so one side is 0 and the text with bytes left is the
    // greater: "ab" against "abc" compares 0 with 1 and gives -1.
    return Sign(a.size() - inA <=> b.size() - inB);
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    std::string mapped;
    // Only an estimate, since a mapped character can take a different number of bytes and a
    // malformed one grows to the three bytes of U+FFFD.
    mapped.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t character) { AppendUtf8(mapped, map(character)); });
    return mapped;
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    // `next` goes back to 0 each round because removing the prefix makes the following character
    // the first one.
    for (std::size_t next = 0; !text.empty() && IsWhiteSpace(NextCodePoint(text, next)); next = 0) {
        text.remove_prefix(next);
    }
    return text;
}

// Scans forward, since characters are decoded from their first byte. `end` stays just behind the
// last character that is not white space: "a b  " gives 3, and a text of nothing but space gives
// 0.
std::string_view WithoutTrailingSpace(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (!IsWhiteSpace(NextCodePoint(text, position))) {
            end = position;
        }
    }
    return text.substr(0, end);
}

std::string Padding(std::string_view text, std::size_t width, char fill) {
    // `min` keeps the unsigned subtraction from wrapping when the text is already wider. A width
    // of 5 with "abc" gives two fills.
    return std::string(width - std::min(width, Utf16Length(text)), fill);
}

// `find` gets the rest of the text and returns an offset into that rest, or `NotFound`. Empty text
// yields one empty entry, or none with `RemoveEmptyEntries`; "a,,b" yields three entries or two.
template <class FindSeparator>
std::vector<std::string> SplitBy(std::string_view text, std::size_t separatorLength, SplitOptions options,
                                 FindSeparator find) {
    std::vector<std::string> entries;
    while (true) {
        const auto end = find(text);
        if (const auto entry = text.substr(0, end); !entry.empty() || options == SplitOptions::None) {
            entries.emplace_back(entry);
        }
        if (end == NotFound) {
            return entries;
        }
        text.remove_prefix(end + separatorLength);
    }
}

}  // namespace

bool IsNullOrWhiteSpace(const Text& text) { return !text || WithoutLeadingSpace(*text).empty(); }

int CompareOrdinal(std::string_view a, std::string_view b) {
    // UTF-8 bytes sort by code point. Only the lead bytes of U+E000..U+FFFF have to move, above those of the pairs.
    const auto rank = [](char unit) {
        const int byte = static_cast<unsigned char>(unit);
        // The highest lead byte of a pair's character is 0xF4, so 0x1EE and 0x1EF land above it.
        // U+FF01 (lead 0xEF) thus sorts after U+1F600 (lead 0xF0).
        return byte == 0xEE || byte == 0xEF ? byte + 0x100 : byte;
    };
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    // When no byte differs up to the end of the shorter text, length decides. The end checks also
    // keep `*inA` and `*inB` from being read past the end.
    return Sign(inA == a.end() || inB == b.end() ? a.size() <=> b.size() : rank(*inA) <=> rank(*inB));
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    return CompareBy(a, b, [](char32_t character) { return Utf16Rank(ToUpper(character)); });
}

// Case counts only when the whole texts tie without it: "Ab" comes before "aC", yet "ab" comes
// before "Ab". The last step separates texts that still tie, so 0 is returned only for identical
// bytes.
int CompareCollated(std::string_view a, std::string_view b) {
    if (const int order = CompareBy(a, b, CollationRank)) {
        return order;
    }
    if (const int order = CompareBy(a, b, [](char32_t character) { return int{IsUpper(character)}; })) {
        return order;
    }
    return CompareOrdinal(a, b);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return CompareIgnoreCase(a, b) == 0; }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // Both sides are folded character by character into well-formed UTF-8, so a byte match covers
    // whole characters.
    return ToUpper(text).starts_with(ToUpper(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) { return Contains(ToUpper(text), ToUpper(part)); }

std::size_t IgnoreCaseHash::operator()(std::string_view text) const {
    std::size_t hash = 0xCBF29CE484222325;  // FNV-1a
    // Folds as `CompareIgnoreCase` does, so texts that it calls equal get the same hash. Hashing
    // the raw bytes would break lookups.
    ForEachCodePoint(text, [&](char32_t character) { hash = (hash ^ ToUpper(character)) * 0x100000001B3; });
    return hash;
}

bool IsWhiteSpace(char32_t character) { return u_isUWhiteSpace(Icu(character)) != 0; }
bool IsLetter(char32_t character) { return u_isalpha(Icu(character)) != 0; }
bool IsDigit(char32_t character) { return u_isdigit(Icu(character)) != 0; }
bool IsLetterOrDigit(char32_t character) { return u_isalnum(Icu(character)) != 0; }
bool IsUpper(char32_t character) { return u_isupper(Icu(character)) != 0; }
bool IsLower(char32_t character) { return u_islower(Icu(character)) != 0; }
bool IsControl(char32_t character) { return u_charType(Icu(character)) == U_CONTROL_CHAR; }

// A few characters (dotless i, long s, the kelvin sign) map into ASCII. They are left alone, so that no other text can
// pass for an ASCII id when case is ignored.

char32_t ToUpper(char32_t character) {
    if (character < 0x80) {
        return character >= 'a' && character <= 'z' ? character - ('a' - 'A') : character;
    }
    const auto upper = static_cast<char32_t>(u_toupper(Icu(character)));
    // U+0131 would become 'I' here, so it is returned as it is.
    return upper < 0x80 ? character : upper;
}

char32_t ToLower(char32_t character) {
    if (character < 0x80) {
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    }
    const auto lower = static_cast<char32_t>(u_tolower(Icu(character)));
    // U+212A would become 'k' here, so it stays too.
    return lower < 0x80 ? character : lower;
}

char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto character = Decode(text, position);
    return character < 0 ? Replacement : static_cast<char32_t>(character);
}

void AppendUtf8(std::string& text, char32_t character) {
    // Has to come first, because the macro below encodes without checking its input.
    if (character > 0x10FFFF || U_IS_SURROGATE(character)) {
        character = Replacement;
    }
    std::array<std::uint8_t, U8_MAX_LENGTH> bytes{};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(reinterpret_cast<const char*>(bytes.data()), length);
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        // Uses `Decode`, since `NextCodePoint` would make a malformed sequence look like a genuine
        // U+FFFD, which is valid.
        if (Decode(text, position) < 0) {
            return false;
        }
    }
    return true;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: no character takes more UTF-16 units than UTF-8 bytes.
    units.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t character) {
        if (Utf16Width(character) == 1) {
            units += static_cast<char16_t>(character);
        } else {
            // U+1F600 becomes 0xD83D 0xDE00.
            units += {U16_LEAD(character), U16_TRAIL(character)};
        }
    });
    return units;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t character) { characters += character; });
    return characters;
}

std::string ToUtf8(std::u16string_view text) {
    std::string bytes;
    for (std::size_t position = 0; position < text.size();) {
        UChar32 character = 0;
        // A surrogate without its partner comes out as itself, and `AppendUtf8` then writes U+FFFD
        // for it.
        U16_NEXT(text, position, text.size(), character);
        AppendUtf8(bytes, static_cast<char32_t>(character));
    }
    return bytes;
}

std::string ToUtf8(std::u32string_view text) {
    std::string bytes;
    for (const auto character : text) {
        AppendUtf8(bytes, character);
    }
    return bytes;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    ForEachCodePoint(text, [&](char32_t character) { length += Utf16Width(character); });
    return length;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    ForEachCodePoint(text, [&](char32_t) { ++count; });
    return count;
}

std::string TruncateUtf16(std::string_view text, std::size_t maxLength) {
    std::size_t length = 0;
    for (std::size_t position = 0; position < text.size();) {
        const auto start = position;
        length += Utf16Width(NextCodePoint(text, position));
        // Cuts before the character that went over. With a limit of 2, 'a' and U+1F600 count 1 and
        // then 3, so only "a" is kept. The bytes are copied as they stand, malformed ones
        // included.
        if (length > maxLength) {
            return std::string(text.substr(0, start));
        }
    }
    return std::string(text);
}

std::string ToUpper(std::string_view text) { return MapCodePoints(text, ToUpper); }
std::string ToLower(std::string_view text) { return MapCodePoints(text, ToLower); }

std::string NormalizeNfc(std::string_view text) {
    std::string normalized;
    icu::StringByteSink<std::string> sink(&normalized);
    UErrorCode status = U_ZERO_ERROR;
    if (const auto* normalizer = icu::Normalizer2::getNFCInstance(status)) {
        normalizer->normalizeUTF8(0, text, sink, nullptr, status);
    }
    // Catches both a normalizer that could not be loaded and a failed run.
    if (U_FAILURE(status)) {
        throw InvalidOperationException(std::string("Text cannot be normalised: ") + u_errorName(status));
    }
    return normalized;
}

// The result points into the caller's text and must not outlive it.
std::string_view TrimView(std::string_view text) { return WithoutTrailingSpace(WithoutLeadingSpace(text)); }
std::string Trim(std::string_view text) { return std::string(TrimView(text)); }
std::string TrimStart(std::string_view text) { return std::string(WithoutLeadingSpace(text)); }
std::string TrimEnd(std::string_view text) { return std::string(WithoutTrailingSpace(text)); }

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    // `min` turns "not found" into the size, which gives an empty result where `substr` would
    // throw.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    const auto last = text.find_last_not_of(characters);
    return std::string(text.substr(0, last == NotFound ? 0 : last + 1));
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
    return Padding(text, width, fill).append(text);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    return std::string(text) + Padding(text, width, fill);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    RequireNotEmpty(from, "from");
    // Inserted text is not searched again, and matches do not overlap: "aaa" with "aa" replaced by
    // "b" gives "ba".
    return Join(to, Split(text, from));
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    // An empty separator would be found at offset 0 forever without moving on, so it counts as not
    // found and the text stays whole.
    return SplitBy(text, separator.size(), options,
                   [&](std::string_view rest) { return separator.empty() ? NotFound : rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    // Each match is one byte long, which is why the separators have to be ASCII.
    return SplitBy(text, 1, options, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

}  // namespace scorvex
