/*
 * Writes a `Value` tree as JSON without added whitespace, appending to one string while it
 * recurses through maps and lists. `StoredText` supplies the text of a scalar, and `Write` alone
 * decides whether that text is quoted.
 */
#include "tools/content/data/json_writer.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace scorvex::content {
namespace {

void WriteString(std::string& json, std::string_view text) {
    json += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += {'\\', c};
        } else if (c == '\n') {
            json += "\\n";
        } else if (static_cast<unsigned char>(c) < ' ') {
            json += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            json += c;
        }
    }
    json += '"';
}

bool IsFinite(const Value& number) {
    if (const auto* single = number.If<float>()) return std::isfinite(*single);
    // Numbers that are neither float nor double, such as integers, count as finite.
    const auto* wide = number.If<double>();
    return !wide || std::isfinite(*wide);
}

void Write(std::string& json, const Value& value) {
    // Empty for the first element and a comma from then on, as `exchange` returns the old value
    // while storing the new one. Each nested call has its own.
    std::string_view separator;
    if (const auto* members = value.If<ValueMap>()) {
        json += '{';
        for (const auto& [name, member] : *members) {
            json += std::exchange(separator, ",");
            WriteString(json, name);
            json += ':';
            Write(json, member);
        }
        json += '}';
    } else if (const auto* elements = value.If<ValueList>()) {
        json += '[';
        for (const auto& element : *elements) {
            json += std::exchange(separator, ",");
            Write(json, element);
        }
        json += ']';
    } else if (value.IsNull()) {
        json += "null";
    } else if (value.If<bool>() || (value.IsNumber() && IsFinite(value))) {
        json += StoredText(value);
    } else {
        // Takes strings and dates, and also NaN and infinity, for which JSON has no number.
        WriteString(json, StoredText(value));
    }
}

}  // namespace

std::string WriteJson(const Value& document) {
    std::string json;
    Write(json, document);
    return json;
}

std::string StoredText(const Value& scalar) {
    if (const auto* truth = scalar.If<bool>()) return *truth ? "true" : "false";
    if (const auto* date = scalar.If<DateTime>()) return date->ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'");
    // The shortest digits that read back as the same number.
    if (const auto* single = scalar.If<float>(); single && IsFinite(scalar)) return fmt::to_string(*single);
    // Floats are dealt with above instead of being widened: 0.1f as a double would print as
    // 0.10000000149011612.
    if (const auto* wide = scalar.If<double>(); wide && IsFinite(scalar)) return fmt::to_string(*wide);
    return scalar.ToString();
}

}  // namespace scorvex::content
