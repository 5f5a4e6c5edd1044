#include <cmath>
#include <iterator>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/number_text.h"
#include "base/wire_walk.h"

namespace scorvex {
namespace {

class JsonWriter {
public:
    explicit JsonWriter(std::string& text) : text_(text) {}

    void Null() { Put("null"); }
    void Bool(bool value) { Put(value); }
    void Integer(std::int64_t number) { Put(number); }
    void Unsigned(std::uint64_t number) { Put(number); }
    void Date(DateTime date) { String(date.ToString("o")); }

    /// JSON has no form for the numbers that are not finite, so those travel as their text.
    void Float(auto number) { std::isfinite(number) ? Put(number) : String(NumberText(number)); }

    void String(std::string_view text, std::string_view suffix = {}) {
        Put(boost::json::serialize(boost::json::string_view(std::string(text).append(suffix))));
    }

    void Bytes(const std::vector<std::uint8_t>& bytes) { Put(fmt::format("[{}]", fmt::join(bytes, ","))); }

    void BeginList(std::size_t) { Open('['); }
    void EndList() { Close(']'); }
    void BeginMap(std::size_t) { Open('{'); }
    void EndMap() { Close('}'); }
    void Key(ConstRef key) { Key(TextOf(key)); }
    void Key(std::string_view key) {
        String(key);
        separator_ = ":";
    }

private:
    void Put(const auto& token) {
        fmt::format_to(std::back_inserter(text_), "{}{}", std::exchange(separator_, ","), token);
    }

    void Open(char bracket) {
        Put(bracket);
        separator_ = "";
    }

    void Close(char bracket) {
        separator_ = "";
        Put(bracket);
    }

    std::string& text_;
    std::string_view separator_;
};

Value ToValue(const boost::json::value& json, std::size_t& valuesLeft) {
    if (valuesLeft == 0) wire::FailValueCount();
    --valuesLeft;
    switch (json.kind()) {
        case boost::json::kind::null: break;
        case boost::json::kind::bool_: return json.get_bool();
        case boost::json::kind::int64: return wire::Narrowest(json.get_int64());
        case boost::json::kind::uint64: return wire::Narrowest(json.get_uint64());
        case boost::json::kind::double_: return json.get_double();
        case boost::json::kind::string: return std::string(json.get_string());
        case boost::json::kind::array: {
            ValueList list;
            for (const auto& element : json.get_array()) list.push_back(ToValue(element, valuesLeft));
            return list;
        }
        case boost::json::kind::object: {
            ValueMap map;
            for (const auto& member : json.get_object()) {
                if (valuesLeft == 0) wire::FailValueCount();
                --valuesLeft;  // the key
                map.Set(std::string(member.key()), ToValue(member.value(), valuesLeft));
            }
            return map;
        }
    }
    return {};
}

}  // namespace

void AppendJson(std::string& text, ConstRef object) {
    JsonWriter writer(text);
    wire::Write(writer, object);
}

Value ParseJson(std::string_view text, std::size_t mostValues) {
    boost::json::error_code error;
    const auto json = boost::json::parse(text, error, {}, {.max_depth = MaxWireDepth});
    if (error) throw InvalidDataException("The text is not valid JSON: " + error.message() + ".");
    return ToValue(json, mostValues);
}

}  // namespace scorvex
