/*
 * Turns a tree of values into bytes of a chosen format, so that readers can be tested against
 * input built apart from them. BSON, MessagePack and XML each have a recursive writer here that
 * picks a form by the kind of the value and falls back to its stored text; JSON is left to the
 * content tools. `ConvertWithPython` is a second, independent route, which hands JSON text to a
 * Python script through a temporary file.
 */
#include "tests/support/data/document_writers.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/guid.h"
#include "base/text.h"
#include "tests/support/base/paths.h"
#include "tools/content/data/json_writer.h"

namespace scorvex::test {
namespace {

// The type of the argument sets the width, so callers cast to the size that the format wants: 1 as
// a 32-bit integer becomes 01 00 00 00, a bool a single byte.
template <class T>
std::string LittleEndian(T number) {
    static_assert(std::endian::native == std::endian::little);
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

// The same bytes reversed: 1 as a 32-bit integer becomes 00 00 00 01.
template <class T>
std::string BigEndian(T number) {
    const auto bytes = LittleEndian(number);
    return {bytes.rbegin(), bytes.rend()};
}

// Declared ahead because documents and elements call each other.
std::string BsonDocument(const Value& value);

// An element is its type byte, its name closed by a zero byte, then the payload.
std::string BsonElement(const std::string& name, const Value& value) {
    const auto element = [&](char type, const std::string& payload) { return type + name + '\0' + payload; };
    switch (value.Kind()) {
        case ValueKind::Null: return element(10, "");
        case ValueKind::Bool: return element(8, LittleEndian(value.Get<bool>()));
        case ValueKind::Int32: return element(16, LittleEndian(value.Get<std::int32_t>()));
        case ValueKind::Int64: return element(18, LittleEndian(value.Get<std::int64_t>()));
        // BSON has no 32-bit floating type, so the number is widened; every float fits a double
        // exactly.
        case ValueKind::Float: return element(1, LittleEndian(double{value.Get<float>()}));
        case ValueKind::Double: return element(1, LittleEndian(value.Get<double>()));
        // Stored in whole milliseconds, so any finer part of the time is dropped.
        case ValueKind::DateTime: return element(9, LittleEndian(value.Get<DateTime>().ToUnixMilliseconds()));
        case ValueKind::Map: return element(3, BsonDocument(value));
        case ValueKind::List: return element(4, BsonDocument(value));
        // Kinds without a case above, `UInt64` among them, are written as text. The length counts
        // the closing zero: "ab" gives length 3, then the two letters and the zero.
        default: {
            const auto text = content::StoredText(value) + '\0';
            return element(2, LittleEndian(static_cast<std::int32_t>(text.size())) + text);
        }
    }
}

// A list is a document whose names are the positions "0", "1" and so on; only the type byte in the
// enclosing element tells it from a map.
std::string BsonDocument(const Value& value) {
    std::string body;
    if (const auto* elements = value.If<ValueList>()) {
        for (std::size_t i = 0; i < elements->size(); ++i) body += BsonElement(std::to_string(i), (*elements)[i]);
    } else {
        for (const auto& [name, member] : value.Get<ValueMap>()) body += BsonElement(name, member);
    }
    // The length covers itself (4 bytes) and the closing zero (1), so an empty document is 05 00
    // 00 00 00.
    return LittleEndian(static_cast<std::int32_t>(body.size() + 5)) + body + '\0';
}

/// Always the widest form of each type: the short ones are covered by documents that Python writes.
std::string MessagePack(const Value& value) {
    const auto header = [](char code, std::size_t size) { return code + BigEndian(static_cast<std::uint32_t>(size)); };
    switch (value.Kind()) {
        case ValueKind::Null: return "\xC0";
        case ValueKind::Bool: return value.Get<bool>() ? "\xC3" : "\xC2";
        case ValueKind::Int32: return '\xD2' + BigEndian(value.Get<std::int32_t>());
        case ValueKind::Int64: return '\xD3' + BigEndian(value.Get<std::int64_t>());
        case ValueKind::UInt64: return '\xCF' + BigEndian(value.Get<std::uint64_t>());
        case ValueKind::Float: return '\xCA' + BigEndian(value.Get<float>());
        case ValueKind::Double: return '\xCB' + BigEndian(value.Get<double>());
        // This form has a fixed payload of 16 bytes after its type byte 28: the byte 01, eight
        // bytes of ticks and seven zeros as filling.
        case ValueKind::DateTime: return "\xD8\x28\x01" + BigEndian(value.Get<DateTime>().Ticks) + std::string(7, '\0');
        case ValueKind::List: {
            auto bytes = header('\xDD', value.Get<ValueList>().size());
            for (const auto& element : value.Get<ValueList>()) bytes += MessagePack(element);
            return bytes;
        }
        case ValueKind::Map: {
            auto bytes = header('\xDF', value.Get<ValueMap>().size());
            // The header counts pairs, not names and values separately. The name is itself written
            // as a text value.
            for (const auto& [name, member] : value.Get<ValueMap>()) bytes += MessagePack(name) + MessagePack(member);
            return bytes;
        }
        default: {
            const auto text = content::StoredText(value);
            // The length is in bytes and, unlike in BSON, no closing zero is written or counted.
            return header('\xDB', text.size()) + text;
        }
    }
}

// Units that may not stand in an XML name become `_xHHHH_`. A digit or hyphen is kept except at
// the start, where XML forbids it: "1a b" gives `_x0031_a_x0020_b`.
std::string XmlName(std::string_view name) {
    std::string escaped;
    for (const char16_t unit : ToUtf16(name)) {
        const bool isPlain = unit < 0x80 && (IsLetter(unit) || (!escaped.empty() && (IsDigit(unit) || unit == '-')));
        escaped += isPlain ? std::string(1, static_cast<char>(unit)) : fmt::format("_x{:04X}_", static_cast<int>(unit));
    }
    return escaped;
}

std::string XmlContent(const Value& value) {
    std::string children;
    if (const auto* members = value.If<ValueMap>()) {
        for (const auto& [name, member] : *members) {
            // The `xsi` prefix used here is declared on the root tag by `WriteDocument`.
            children += member.IsNull() ? fmt::format(R"(<{} xsi:nil="true"/>)", XmlName(name))
                                        : fmt::format("<{0}>{1}</{0}>", XmlName(name), XmlContent(member));
        }
        return "<Object>" + children + "</Object>";
    }
    if (const auto* elements = value.If<ValueList>()) {
        for (const auto& element : *elements) {
            children += element.IsNull() ? "<Value/>" : "<Value>" + XmlContent(element) + "</Value>";
        }
        return "<Array>" + children + "</Array>";
    }
    const auto text = content::StoredText(value);
    // Empty text comes here too, which keeps an empty string in a list apart from a null, written
    // as `<Value/>`.
    if (TrimView(text).empty()) return "<![CDATA[" + text + "]]>";  // or it would pass for indentation
    // The ampersand must go first, or the `&lt;` made from `<` would turn into `&amp;lt;`. A bare
    // carriage return would be read back as a line feed, hence the character reference.
    return Replace(Replace(Replace(Replace(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"), "\r", "&#13;");
}

}  // namespace

std::string WriteDocument(const Value& document, DataFormat format) {
    switch (format) {
        case DataFormat::Json: return content::WriteJson(document);
        case DataFormat::Bson: return BsonDocument(document);
        case DataFormat::MessagePack: return MessagePack(document);
        case DataFormat::Xml: break;
    }
    auto xml = XmlContent(document);
    // The first `>` closes the root's opening tag, so the declaration lands inside `<Object`.
    return xml.insert(xml.find('>'), R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")");
}

std::string ConvertWithPython(const std::string& json, DataFormat format) {
    const auto path = BuildPath("converted-" + Guid::NewGuid().ToString());
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before Python starts. The script's result is read back from the same path.
    std::ofstream(path, std::ios::binary) << json;
    const auto command = fmt::format("/usr/bin/python3 '{}' {} '{}'", SourcePath("tests/support/data/convert_json.py"),
                                     format == DataFormat::Bson ? "bson" : "msgpack", path);
    const int status = std::system(command.c_str());
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    // Removed before the status is checked, so a failed conversion leaves no file behind.
    std::filesystem::remove(path);
    if (status != 0) throw IOException("This failed: " + command);
    return std::move(bytes).str();
}

}  // namespace scorvex::test
