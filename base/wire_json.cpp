/*
 * Writes objects as JSON text and reads JSON text into plain values. For writing, wire::Write
 * walks the object and calls a JsonWriter, which appends each token at once and remembers only the
 * separator due before the next. For reading, the Boost.JSON parser calls a ValueBuilder, which
 * keeps a stack of unfinished lists and maps and puts each finished value into the one on top.
 * Both directions allow nesting down to MaxWireDepth.
 */
#include <cmath>
#include <iterator>
#include <variant>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/number_text.h"
#include "base/wire_walk.h"

namespace scorvex {
namespace {

using ErrorCode = boost::json::error_code;

// Commas and colons come from separator_ alone. For {"a":[1,2]} it is empty before the brace and
// the key, a colon before the bracket, empty before 1, a comma before 2 and empty before each
// closing bracket.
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
        // The suffix is joined on first, so that both parts are escaped together and share one
        // pair of quotes.
        Put(boost::json::serialize(boost::json::string_view(std::string(text).append(suffix))));
    }

    // Bytes travel as a list of numbers, so the two bytes 1 and 255 become [1,255].
    void Bytes(const std::vector<std::uint8_t>& bytes) { Put(fmt::format("[{}]", fmt::join(bytes, ","))); }

    void BeginList(std::size_t) { Open('['); }
    void EndList() { Close(']'); }
    void BeginMap(std::size_t) { Open('{'); }
    void EndMap() { Close('}'); }
    // JSON allows only texts as keys, so a key of another type is written as its text.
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
        // Drops the comma that the last element left behind. Put then leaves a new one for
        // whatever follows the bracket.
        separator_ = "";
        Put(bracket);
    }

    std::string& text_;
    std::string_view separator_;
};

/// Makes the value as the parser reads the text, and counts each value as it comes, so that a text with too many is
/// refused before the rest of it is read.
class ValueBuilder {
public:
    // The parser requires these four limits. -1 converts to the largest size_t, so what bounds the
    // result is the count in valuesLeft_.
    static constexpr std::size_t max_array_size = -1;
    static constexpr std::size_t max_object_size = -1;
    static constexpr std::size_t max_string_size = -1;
    static constexpr std::size_t max_key_size = -1;

    explicit ValueBuilder(std::size_t mostValues) : valuesLeft_(mostValues) {}

    Value Take() { return std::move(result_); }

    bool on_document_begin(ErrorCode&) { return true; }
    bool on_document_end(ErrorCode&) { return true; }

    bool on_array_begin(ErrorCode&) {
        // A container is paid for when it opens, and Close therefore adds it as already counted.
        // {"a":[1,2]} costs five: the map, the key, the list and two numbers.
        Spend();
        open_.push_back({ValueList()});
        return true;
    }
    bool on_array_end(std::size_t, ErrorCode&) { return Close<ValueList>(); }
    bool on_object_begin(ErrorCode&) {
        Spend();
        open_.push_back({ValueMap()});
        return true;
    }
    bool on_object_end(std::size_t, ErrorCode&) { return Close<ValueMap>(); }

    bool on_key_part(std::string_view part, std::size_t, ErrorCode&) { return Gather(part); }
    bool on_key(std::string_view part, std::size_t, ErrorCode&) {
        Spend();
        text_.append(part);
        // Emptying text_ matters, because the member's value may be a text that gathers in the
        // same buffer.
        open_.back().Key = std::exchange(text_, {});
        return true;
    }
    bool on_string_part(std::string_view part, std::size_t, ErrorCode&) { return Gather(part); }
    bool on_string(std::string_view part, std::size_t, ErrorCode&) {
        text_.append(part);
        return Add(std::exchange(text_, {}));
    }

    // The digits can be ignored, since the parser converts the number itself and hands it over in
    // one of the next three calls.
    bool on_number_part(std::string_view, ErrorCode&) { return true; }
    bool on_int64(std::int64_t number, std::string_view, ErrorCode&) { return Add(wire::Narrowest(number)); }
    bool on_uint64(std::uint64_t number, std::string_view, ErrorCode&) { return Add(wire::Narrowest(number)); }
    bool on_double(double number, std::string_view, ErrorCode&) { return Add(number); }
    bool on_bool(bool value, ErrorCode&) { return Add(value); }
    bool on_null(ErrorCode&) { return Add({}); }

    bool on_comment_part(std::string_view, ErrorCode&) { return true; }
    bool on_comment(std::string_view, ErrorCode&) { return true; }

private:
    /// A list or a map being read, and the key of the member that comes next.
    struct Open {
        std::variant<ValueList, ValueMap> Content;
        std::string Key;
    };

    void Spend() {
        if (valuesLeft_ == 0) wire::FailValueCount();
        --valuesLeft_;
    }

    bool Gather(std::string_view part) {
        text_.append(part);
        return true;
    }

    /// A scalar, or a list or a map that has been read whole.
    bool Add(Value value, bool isCounted = false) {
        if (!isCounted) Spend();
        if (open_.empty()) {
            result_ = std::move(value);
        } else if (auto* list = std::get_if<ValueList>(&open_.back().Content)) {
            list->push_back(std::move(value));
        } else {
            std::get<ValueMap>(open_.back().Content).Set(std::move(open_.back().Key), std::move(value));
        }
        return true;
    }

    template <class Container>
    bool Close() {
        // The content is moved out before pop_back destroys it, and the entry is popped before
        // Add, so that the value lands in its parent and not in itself.
        auto content = std::move(std::get<Container>(open_.back().Content));
        open_.pop_back();
        return Add(std::move(content), true);
    }

    std::size_t valuesLeft_;
    std::vector<Open> open_;
    std::string text_;  // the parts of a text or a key so far
    Value result_;
};

}  // namespace

// Appends to what the text already holds. If the walk throws, the tokens written so far stay
// there.
void AppendJson(std::string& text, ConstRef object) {
    JsonWriter writer(text);
    wire::Write(writer, object);
}

Value ParseJson(std::string_view text, std::size_t mostValues) {
    boost::json::basic_parser<ValueBuilder> parser({.max_depth = MaxWireDepth}, mostValues);
    ErrorCode error;
    // The false says that no more text will follow, so a text that breaks off inside a value is an
    // error.
    const auto read = parser.write_some(false, text.data(), text.size(), error);
    // The parser stops after one whole value without complaint, so "1 2" has to be refused here.
    if (!error && read < text.size()) error = boost::json::error::extra_data;
    if (error) throw InvalidDataException("The text is not valid JSON: " + error.message() + ".");
    return parser.handler().Take();
}

}  // namespace scorvex
