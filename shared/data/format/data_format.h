#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "shared/data/format/reader.h"

namespace scorvex {

/// The syntaxes in which a game-data document can be written.
enum class DataFormat : std::int32_t { Json, Bson, Xml, MessagePack };

/// How the text syntaxes are encoded when they carry no byte-order mark.
enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf32LittleEndian, Utf32BigEndian };

/// The syntax that a file extension (".gdjs") or a media type ("application/json; charset=utf-8") stands for.
DataFormat GetFormat(std::string_view extensionOrMediaType);

/// A reader over a whole document. It views `bytes`, which must outlive it.
std::unique_ptr<Reader> OpenReader(DataFormat format, std::string_view bytes,
                                   TextEncoding encoding = TextEncoding::Utf8);

/// Lays a later patch over an earlier one: objects merge member by member, anything else is replaced whole, and
/// null beats an object from either side.
ValueMap MergeDocuments(const ValueMap& left, const ValueMap& right);

}  // namespace scorvex
