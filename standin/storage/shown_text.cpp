#include "standin/storage/shown_text.h"

#include <unicode/uchar.h>

#include "base/encoding.h"
#include "base/text.h"

namespace scorvex::standin {

bool IsUnseen(char32_t character) {
    switch (u_charType(static_cast<UChar32>(character))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_UNASSIGNED: return true;
        default: return false;
    }
}

namespace {

constexpr char32_t NonJoiner = 0x200C;
constexpr char32_t Joiner = 0x200D;
constexpr char32_t CancelTag = 0xE007F;
constexpr char32_t VariationSelector16 = 0xFE0F;
/// Vietnamese puts two marks on a letter and Hebrew with its signs a few more; a pile of dozens covers the lines
/// around.
constexpr int MostMarks = 8;

bool IsVirama(char32_t character) { return u_getCombiningClass(static_cast<UChar32>(character)) == 9; }

int JoiningType(char32_t character) {
    return u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_JOINING_TYPE);
}

bool IsPictographic(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool IsTag(char32_t character) { return character >= 0xE0020 && character < CancelTag; }

/// Shows as nothing but room, or as nothing at all, such as a Hangul filler or a blank Braille pattern.
bool IsBlank(char32_t character) {
    const auto code = static_cast<UChar32>(character);
    return u_hasBinaryProperty(code, UCHAR_WHITE_SPACE) ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_charType(code) == U_SPACE_SEPARATOR ||
           character == 0x2800;
}

bool IsMark(char32_t character) {
    const auto type = u_charType(static_cast<UChar32>(character));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

/// The last character before `at` that is not one of those that `skip` holds, or 0.
template <class Skip>
char32_t Before(const std::u32string& text, std::size_t at, Skip skip) {
    while (at > 0 && skip(text[at - 1])) --at;
    return at > 0 ? text[at - 1] : 0;
}

template <class Skip>
char32_t After(const std::u32string& text, std::size_t at, Skip skip) {
    ++at;
    while (at < text.size() && skip(text[at])) ++at;
    return at < text.size() ? text[at] : 0;
}

/// Whether the joiner or non-joiner at `at` stands where an identifier may have it, or a tag where a flag has it.
bool IsInItsPlace(const std::u32string& text, std::size_t at) {
    const auto character = text[at];
    const auto previous = at > 0 ? text[at - 1] : 0;
    const auto isTransparent = [](char32_t each) { return JoiningType(each) == U_JT_TRANSPARENT; };
    if (character == NonJoiner) {
        if (IsVirama(previous)) return true;
        const auto left = JoiningType(Before(text, at, isTransparent));
        const auto right = JoiningType(After(text, at, isTransparent));
        return (left == U_JT_LEFT_JOINING || left == U_JT_DUAL_JOINING) &&
               (right == U_JT_RIGHT_JOINING || right == U_JT_DUAL_JOINING);
    }
    // What may stand between a pictograph and the joiner or tags that follow it.
    const auto isPresentation = [](char32_t each) {
        return each == VariationSelector16 || u_hasBinaryProperty(static_cast<UChar32>(each), UCHAR_EMOJI_MODIFIER);
    };
    if (character == Joiner) {
        const auto isFlagPart = [&](char32_t each) { return isPresentation(each) || IsTag(each) || each == CancelTag; };
        return IsVirama(previous) ||
               (IsPictographic(Before(text, at, isFlagPart)) && at + 1 < text.size() && IsPictographic(text[at + 1]));
    }
    // A flag is a pictograph, its tags and the tag that ends them.
    auto first = at;
    while (first > 0 && IsTag(text[first - 1])) --first;
    auto end = at;
    while (end < text.size() && IsTag(text[end])) ++end;
    return first > 0 && IsPictographic(Before(text, first, isPresentation)) && end > first && end < text.size() &&
           text[end] == CancelTag;
}

}  // namespace

NameCheck CheckName(std::string_view name, std::size_t longest) {
    if (!IsValidUtf8(name)) return {NameFault::NotText};
    const auto text = ToUtf32(NormalizeNfc(name));
    if (std::ranges::all_of(text, IsBlank)) return {NameFault::ShowsNothing};
    if (text.size() > longest) return {NameFault::TooLong};
    int marks = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto character = text[at];
        const bool isJoining =
            character == NonJoiner || character == Joiner || IsTag(character) || character == CancelTag;
        if (isJoining ? !IsInItsPlace(text, at) : IsUnseen(character)) {
            const bool isUnknown = u_charType(static_cast<UChar32>(character)) == U_UNASSIGNED;
            return {isUnknown ? NameFault::Unknown : NameFault::Unseen, character};
        }
        marks = IsMark(character) ? marks + 1 : 0;
        if (marks > MostMarks) return {NameFault::Stacked, Before(text, at, IsMark)};
    }
    return {};
}

std::string OnOneLine(std::string_view text) {
    if (!IsValidUtf8(text)) return EscapeUriData(text);
    std::string line;
    for (const auto character : ToUtf32(text)) {
        if (IsUnseen(character)) {
            line += fmt::format("\\u{{{:04X}}}", static_cast<std::uint32_t>(character));
        } else {
            AppendUtf8(line, character);
        }
    }
    return line;
}

}  // namespace scorvex::standin
