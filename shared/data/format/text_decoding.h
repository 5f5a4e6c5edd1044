#pragma once

#include <string>
#include <string_view>

#include "shared/data/format/data_format.h"

namespace scorvex::text_decoding {

/// `bytes` as well-formed UTF-8, with U+FFFD for whatever is not. Views `bytes` when it can, else `storage`.
std::string_view RepairUtf8(std::string_view bytes, std::string& storage);

/// A whole text document as well-formed UTF-8. A byte-order mark overrides `encoding` and is dropped.
std::string_view DecodeDocument(std::string_view bytes, TextEncoding encoding, std::string& storage);

/// Appends a UTF-16 code unit, joining it to the high surrogate that may be `pending`. End with `Flush`.
void AppendUnit(std::string& text, char16_t unit, char16_t& pending);
void Flush(std::string& text, char16_t& pending);

}  // namespace scorvex::text_decoding
