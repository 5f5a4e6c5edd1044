#pragma once

#include <array>
#include <string>

#include "base/value.h"
#include "shared/data/format/data_format.h"

namespace scorvex::test {

inline constexpr std::array AllDataFormats{DataFormat::Json, DataFormat::Bson, DataFormat::Xml,
                                           DataFormat::MessagePack};

/// An untyped tree in one of the four syntaxes of game data, members in their order. The root must be a map.
std::string WriteDocument(const Value& document, DataFormat format);

/// JSON text as BSON or MessagePack, written by Debian's Python packages and so by no code of ours.
std::string ConvertWithPython(const std::string& json, DataFormat format);

}  // namespace scorvex::test
