/*
 * Picks a syntax from an extension or media type, opens the matching reader over the bytes, and
 * lays one parsed document over another. The merge runs through two functions that call each
 * other: MergeDocuments walks the members of the later object, and Merge settles each name that
 * both sides hold, going deeper only when both values are objects.
 */
#include "shared/data/format/data_format.h"

#include "base/text.h"
#include "shared/data/format/syntax_readers.h"

namespace scorvex {
namespace {

Value Merge(const Value& left, const Value& right) {
    const auto* leftObject = left.If<ValueMap>();
    const auto* rightObject = right.If<ValueMap>();
    if (leftObject && rightObject) return MergeDocuments(*leftObject, *rightObject);
    // A null on the left survives an object on the right but not a scalar: null and then 5 gives
    // 5. A null on the right replaces whatever was there.
    return left.IsNull() && rightObject ? left : right;
}

}  // namespace

DataFormat GetFormat(std::string_view extensionOrMediaType) {
    using enum DataFormat;
    static constexpr std::pair<std::string_view, DataFormat> Names[] = {
        {".json", Json},
        {".gdjs", Json},
        {"application/json", Json},
        {"text/json", Json},
        {".bson", Bson},
        {".gdbs", Bson},
        {"application/bson", Bson},
        {".xml", Xml},
        {".gdml", Xml},
        {"text/xml", Xml},
        {".msgpack", MessagePack},
        {".msgpkg", MessagePack},
        {".gdmp", MessagePack},
        {"application/x-msgpack", MessagePack},
    };
    // Cuts "application/json; charset=utf-8" to "application/json". With neither mark present the
    // whole name stays.
    const auto bare = extensionOrMediaType.substr(0, extensionOrMediaType.find_first_of(";?"));
    for (const auto& [name, format] : Names) {
        if (EqualsIgnoreCase(name, TrimView(bare))) return format;
    }
    throw InvalidOperationException(fmt::format("Unknown format of GameData file '{}'.", bare));
}

std::unique_ptr<Reader> OpenReader(DataFormat format, std::string_view bytes, TextEncoding encoding) {
    switch (format) {
        case DataFormat::Json: return OpenJsonReader(bytes, encoding);
        case DataFormat::Bson: return OpenBsonReader(bytes);
        case DataFormat::Xml: return OpenXmlReader(bytes, encoding);
        case DataFormat::MessagePack: return OpenMessagePackReader(bytes);
    }
    // Reached when the enum holds a number outside its four names, as a cast from an integer can
    // give.
    throw ArgumentOutOfRangeException("format");
}

ValueMap MergeDocuments(const ValueMap& left, const ValueMap& right) {
    ValueMap merged = left;
    for (const auto& [name, value] : right) {
        const auto* earlier = left.Find(name);
        merged.Set(name, earlier ? Merge(*earlier, value) : value);
    }
    return merged;
}

}  // namespace scorvex
