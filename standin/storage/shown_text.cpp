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
