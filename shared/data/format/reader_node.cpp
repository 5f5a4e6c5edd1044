/*
 * Turns the scalar held by a token into whatever kind the caller asks for. The numeric, boolean
 * and decimal conversions hand a set of lambdas to `Convert`, which visits the box and runs the
 * one that accepts the held kind; the text, date, time span and object conversions look at the box
 * themselves. Dates and time spans that are not stored natively go through `AsString` and are
 * parsed from there. Nothing is cached: each call converts the box anew, and the node is left
 * unchanged.
 */
#include "shared/data/format/reader_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/value.h"

namespace scorvex {
namespace {

using Binary = std::span<const std::uint8_t>;

// Joins the lambdas of one conversion into a single callable, so that overload resolution picks
// the case by the held type.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// Includes `bool`, which C++ counts as arithmetic. Code that treats truth values differently has
// to test for them first.
template <class T>
concept Number = std::is_arithmetic_v<T>;

/// Converts by the first case that fits the box; a kind without a case is an invalid cast.
template <class Result, class... Cases>
Result Convert(const ReaderNode& node, std::string_view target, Cases... cases) {
    // The order of the cases has no influence. If two of them accept a held type equally well, the
    // call is ambiguous and `is_invocable` is false, so the mistake compiles and shows up as an
    // InvalidCastException at run time. Keep the cases disjoint.
    const Overloaded<Cases...> convert{cases...};
    return std::visit(
        [&]<class Held>(const Held& held) -> Result {
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return Result{};
            } else if constexpr (std::is_invocable_v<decltype(convert), Held>) {
                return convert(held);
            } else {
                throw InvalidCastException(fmt::format("A {} cannot be read as {}.", node.ValueType(), target));
            }
        },
        node.Box);
}

template <class T>
T Narrow(__int128 value) {
    // The 128-bit comparison holds the limits of every integer type used here, signed or unsigned.
    // Thus -1 asked for as `std::uint64_t` and 300 asked for as `std::uint8_t` both throw instead
    // of wrapping.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        throw OverflowException(fmt::format("The value {} does not fit an integer of {} bits.", value, sizeof(T) * 8));
    }
    return static_cast<T>(value);
}

__int128 RoundToEven(double value) {
    // The negated comparison also catches NaN, for which every comparison is false. The bound
    // keeps the cast below defined, since 1e30 lies well inside the range of `__int128`.
    if (!(std::abs(value) < 1e30)) throw OverflowException(fmt::format("{} is no integer.", NumberText(value)));
    // `std::remainder` measures from the nearest whole number and takes the even one on a tie. For
    // 2.5 it gives 0.5, so the result is 2; for 3.5 it gives -0.5, so the result is 4.
    return static_cast<__int128>(value - std::remainder(value, 1.0));
}

/// JSON integers are strict: digits and, for a signed type, a leading minus. No digits at all read as 0.
template <class T>
T ParseJsonInteger(std::string_view lexeme) {
    T value{};
    if (lexeme.empty() || (std::is_signed_v<T> && lexeme == "-")) return value;
    const auto* const end = lexeme.data() + lexeme.size();
    const auto parsed = std::from_chars(lexeme.data(), end, value);
    // The syntax is judged before the range: on overflow `from_chars` still moves `ptr` past all
    // the digits, so a long run of digits followed by a letter is a format failure and only a pure
    // number reaches the overflow below. "1.5" stops at the point and is refused too.
    if (parsed.ptr != end || parsed.ec == std::errc::invalid_argument) {
        throw FormatException(fmt::format("'{}' is not a valid integer.", lexeme));
    }
    if (parsed.ec != std::errc{}) {
        throw OverflowException(fmt::format("The value {} does not fit an integer of {} bits.", lexeme, sizeof(T) * 8));
    }
    return value;
}

// Truth values count as integers here and give 1 or 0. JSON is parsed from the lexeme rather than
// from the resolved text, so a quoted "5" reads as 5, while a digit written as an escape is
// refused.
template <class T>
T ToInteger(const ReaderNode& node) {
    return Convert<T>(
        node, "an integer", [](std::integral auto value) { return Narrow<T>(value); },
        [](std::floating_point auto value) { return Narrow<T>(RoundToEven(value)); },
        [](const StoredDecimal& value) { return Narrow<T>(value.Rounded()); },
        [](std::string_view text) { return ParseNumber<T>(text); },
        [](const JsonValueBox& json) { return ParseJsonInteger<T>(json.Lexeme); });
}

template <class T>
T ToFloatingPoint(const ReaderNode& node) {
    return Convert<T>(
        node, "a number", [](Number auto value) { return static_cast<T>(value); },
        [](const StoredDecimal& value) { return ParseNumber<T>(value.ToString()); },
        [](std::string_view text) { return ParseNumber<T>(text); },
        [](const JsonValueBox& json) { return ParseNumber<T>(json.Text); });
}

}  // namespace

std::string_view ReaderTokenName(ReaderToken token) {
    // Indexed by the enumerator's number, so the names must keep the order of `ReaderToken`.
    static constexpr std::string_view Names[] = {"None",   "BeginArray", "EndOfArray", "BeginObject", "EndOfObject",
                                                 "Member", "Null",       "Value",      "Comment",     "EndOfStream"};
    return Names[static_cast<std::size_t>(token)];
}

ReaderNode ReaderNode::FromValue(const Value& value) {
    const auto scalar = [](ValueBox box) { return ReaderNode{ReaderToken::Value, box}; };
    switch (value.Kind()) {
        case ValueKind::Null: return {ReaderToken::Null, {}};
        case ValueKind::Bool: return scalar(value.Get<bool>());
        case ValueKind::Int32: return scalar(value.Get<std::int32_t>());
        case ValueKind::Int64: return scalar(value.Get<std::int64_t>());
        case ValueKind::UInt64: return scalar(value.Get<std::uint64_t>());
        case ValueKind::Float: return scalar(value.Get<float>());
        case ValueKind::Double: return scalar(value.Get<double>());
        // The box receives a view of the text, as it does of the bytes below, so `value` must
        // outlive the node.
        case ValueKind::String: return scalar(std::string_view(value.Get<std::string>()));
        case ValueKind::Bytes: return scalar(Binary(value.Get<std::vector<std::uint8_t>>()));
        case ValueKind::TimeSpan: return scalar(value.Get<TimeSpan>());
        case ValueKind::DateTime: return scalar(value.Get<DateTime>());
        default: throw InvalidCastException(fmt::format("A {} is not a single value.", EnumName(value.Kind())));
    }
}

std::string_view ReaderNode::ValueType() const {
    static constexpr std::string_view JsonNames[] = {"String", "Int32", "Int64", "UInt64", "Double"};
    // Follows the order of the alternatives in `ValueBox`. The second "String" stands at the place
    // of `JsonValueBox`, which is named from `JsonNames` instead; it must stay, or "Byte[]" would
    // move to the wrong index.
    static constexpr std::string_view Names[std::variant_size_v<ValueBox>] = {
        "Void",    "Boolean",  "Int32",          "UInt32",   "Int64", "UInt64", "Single", "Double",
        "Decimal", "DateTime", "DateTimeOffset", "TimeSpan", "Guid",  "String", "String", "Byte[]"};
    const auto* json = std::get_if<JsonValueBox>(&Box);
    return json ? JsonNames[static_cast<std::size_t>(json->ValueType)] : Names[Box.index()];
}

bool ReaderNode::AsBoolean() const {
    // A JSON box is judged by its text even when it holds a number, so the nonzero rule covers
    // only native numbers and decimals.
    return Convert<bool>(
        *this, "a truth value", [](Number auto value) { return value != 0; },
        [](const StoredDecimal& value) { return !value.IsZero(); },
        [](std::string_view text) { return ParseBoolean(text); },
        [](const JsonValueBox& json) { return ParseBoolean(json.Text); });
}

// clang-format off
std::uint8_t ReaderNode::AsByte() const { return ToInteger<std::uint8_t>(*this); }
std::int8_t ReaderNode::AsSByte() const { return ToInteger<std::int8_t>(*this); }
std::int16_t ReaderNode::AsInt16() const { return ToInteger<std::int16_t>(*this); }
std::uint16_t ReaderNode::AsUInt16() const { return ToInteger<std::uint16_t>(*this); }
std::int32_t ReaderNode::AsInt32() const { return ToInteger<std::int32_t>(*this); }
std::uint32_t ReaderNode::AsUInt32() const { return ToInteger<std::uint32_t>(*this); }
std::int64_t ReaderNode::AsInt64() const { return ToInteger<std::int64_t>(*this); }
std::uint64_t ReaderNode::AsUInt64() const { return ToInteger<std::uint64_t>(*this); }
float ReaderNode::AsSingle() const { return ToFloatingPoint<float>(*this); }
double ReaderNode::AsDouble() const { return ToFloatingPoint<double>(*this); }
// clang-format on

StoredDecimal ReaderNode::AsDecimal() const {
    // Widening to `__int128` makes `true` print as "1", where fmt would write the word.
    // Floating-point values are cut to 7 or 15 significant digits to drop binary noise: 0.1f
    // widens to about 0.10000000149, and 7 digits turn it back into 0.1.
    return Convert<StoredDecimal>(
        *this, "a decimal",
        [](std::integral auto value) { return StoredDecimal::Parse(fmt::to_string(__int128{value})); },
        [](std::floating_point auto value) { return StoredDecimal::FromDouble(value, sizeof value == 4 ? 7 : 15); },
        [](const StoredDecimal& value) { return value; },
        [](std::string_view text) { return StoredDecimal::Parse(text); },
        [](const JsonValueBox& json) { return StoredDecimal::Parse(json.Text); });
}

std::string ReaderNode::AsString() const {
    return std::visit(
        []<class Held>(const Held& held) -> std::string {
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<Held, JsonValueBox>) {
                return std::string(held.Text);
            } else if constexpr (std::is_same_v<Held, std::string_view>) {
                return std::string(held);
            } else if constexpr (std::is_same_v<Held, bool>) {
                // Must come before the `Number` branch, which would also accept a `bool`.
                return BooleanText(held);
            } else if constexpr (Number<Held>) {
                return NumberText(held);
            } else if constexpr (std::is_same_v<Held, Binary>) {
                // The format applies to each byte, two lowercase digits apiece: 0A FF becomes
                // "0aff".
                return fmt::format("{:02x}", fmt::join(held, ""));
            } else {
                return held.ToString();
            }
        },
        Box);
}

DateTime ReaderNode::AsDateTime() const {
    // A date that the syntax stores as a date is taken as it is: its text form is not the data's form of dates.
    if (const auto* date = std::get_if<DateTime>(&Box)) return *date;
    if (const auto* date = std::get_if<StoredDateTimeOffset>(&Box)) return date->Utc();
    // The Z is quoted in the pattern and so matched as a plain letter; `WithKind` is what marks
    // the result as UTC.
    return DateTime::ParseExact(AsString(), "yyyy-MM-dd'T'HH:mm:ss.fff'Z'").WithKind(DateTimeKind::Utc);
}

TimeSpan ReaderNode::AsTimeSpan() const {
    const auto* span = std::get_if<TimeSpan>(&Box);
    return span ? *span : TimeSpan::Parse(AsString());
}

Value ReaderNode::AsObject() const {
    return std::visit(
        [this]<class Held>(const Held& held) -> Value {
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return {};
            } else if constexpr (Number<Held> || std::is_same_v<Held, DateTime> || std::is_same_v<Held, TimeSpan>) {
                return held;
            } else if constexpr (std::is_same_v<Held, StoredDateTimeOffset>) {
                return held.Utc();
            } else if constexpr (std::is_same_v<Held, Binary>) {
                return std::vector<std::uint8_t>(held.begin(), held.end());
            } else {
                // Takes texts, JSON boxes, decimals and GUIDs. The result owns its characters, as
                // the byte copy above does, so it holds no view into the reader's data.
                return AsString();
            }
        },
        Box);
}

std::string ReaderNode::ToString() const { return fmt::format("{}:{}", ReaderTokenName(Token), AsString()); }

}  // namespace scorvex
