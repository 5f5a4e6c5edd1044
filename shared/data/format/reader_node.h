#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/date_time.h"
#include "base/guid.h"
#include "base/time_span.h"
#include "shared/data/format/stored_values.h"

namespace scorvex {

class Value;

/// What a reader stands on. JSON has no `Member` tokens (names arrive as `Value`), and no syntax reports comments.
enum class ReaderToken : std::int32_t {
    None,
    BeginArray,
    EndOfArray,
    BeginObject,
    EndOfObject,
    Member,
    Null,
    Value,
    Comment,
    EndOfStream,
};

std::string_view ReaderTokenName(ReaderToken token);

/// A JSON string or number, left unparsed until someone asks for it in a particular kind.
struct JsonValueBox {
    enum class Kind : std::uint8_t { String, Int32, Int64, UInt64, Double };

    std::string_view Lexeme;  ///< As written, without the quotes.
    std::string_view Text;    ///< The lexeme with its escapes resolved.
    Kind ValueType = Kind::String;
};

/// The scalar of a token, in the kind that its syntax carries. Texts and bytes are views, valid until the next token.
using ValueBox = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float,
                              double, StoredDecimal, DateTime, StoredDateTimeOffset, TimeSpan, Guid, std::string_view,
                              JsonValueBox, std::span<const std::uint8_t>>;

/// One token with its value. The `As...` conversions never depend on the locale, and throw `FormatException`,
/// `OverflowException` or `InvalidCastException`. A node without a value converts to false, zero or the empty text.
struct ReaderNode {
    ReaderToken Token = ReaderToken::None;
    ValueBox Box;

    /// A node that views an untyped scalar (or null), so that patch values convert as streamed values do.
    /// Lists, maps and records throw `InvalidCastException`.
    static ReaderNode FromValue(const Value& value);

    bool HasValue() const { return !std::holds_alternative<std::monostate>(Box); }
    /// The short name of the value's kind as failures print it: "Void", "String", "Int32", ...
    std::string_view ValueType() const;

    bool AsBoolean() const;
    std::uint8_t AsByte() const;
    std::int8_t AsSByte() const;
    std::int16_t AsInt16() const;
    std::uint16_t AsUInt16() const;
    std::int32_t AsInt32() const;
    std::uint32_t AsUInt32() const;
    std::int64_t AsInt64() const;
    std::uint64_t AsUInt64() const;
    float AsSingle() const;
    double AsDouble() const;
    StoredDecimal AsDecimal() const;
    std::string AsString() const;
    /// A native date, or text of the form "yyyy-MM-ddTHH:mm:ss.fffZ".
    DateTime AsDateTime() const;
    /// A native time span, or text of the form "[-][d.]hh:mm[:ss[.fffffff]]"; a bare integer counts days.
    TimeSpan AsTimeSpan() const;
    /// A copy that outlives the token. Decimals, GUIDs and all JSON numbers but 0 to 9 become text.
    Value AsObject() const;

    std::string ToString() const;
};

}  // namespace scorvex
