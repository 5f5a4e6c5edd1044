/*
 * Turns text into numbers and booleans, with a throwing and an optional-returning form of each.
 * Both number forms trim blanks and call the `Read` overload for the type, so they accept exactly
 * the same input and differ only in how they report an `Outcome`. Both overloads take the sign off
 * first and read the rest as a magnitude through `ReadWhole`. A value counts only when the outcome
 * is `Parsed`, because a failed read may already have written to it.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"

namespace scorvex {
namespace {

enum class Outcome { Parsed, Malformed, OutOfRange };

std::string_view WithoutBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    // Text of blanks alone finds nothing, so `min` limits the cut to the whole text; below, `npos`
    // + 1 wraps to 0 and the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

/// Takes a sign off the front; true for a minus.
bool TakeSign(std::string_view& text) {
    const bool isNegative = text.starts_with('-');
    text.remove_prefix(isNegative || text.starts_with('+') ? 1 : 0);
    return isNegative;
}

template <class T>
Outcome ReadWhole(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end is tested even for a number too large, so twenty-five digits followed by "x" are
    // malformed rather than out of range.
    if (error == std::errc::invalid_argument || end != text.data() + text.size()) {
        return Outcome::Malformed;
    }
    return error == std::errc() ? Outcome::Parsed : Outcome::OutOfRange;
}

template <std::integral T>
Outcome Read(std::string_view text, T& value) {
    const bool isNegative = TakeSign(text);
    std::uint64_t magnitude = 0;
    if (const auto outcome = ReadWhole(text, magnitude); outcome != Outcome::Parsed) {
        return outcome;
    }
    // Unsigned negation gives the size of the lowest value without overflow: for `int8_t` it is
    // 128, so "-128" passes and "-129" does not. For unsigned types it is 0, which admits "-0" but
    // not "-1".
    const auto limit = isNegative ? 0 - static_cast<std::uint64_t>(std::numeric_limits<T>::min())
                                  : static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    value = static_cast<T>(isNegative ? 0 - magnitude : magnitude);
    return magnitude <= limit ? Outcome::Parsed : Outcome::OutOfRange;
}

/// Of a well-formed number that no `double` holds: whether it is too small rather than too large.
bool IsTiny(std::string_view number) {
    const auto mantissa = number.substr(0, number.find_first_of("eE"));
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the leading digit, as in 0.d x 10^scale: 3 for "123.4" and -2 for
    // "0.001". With an exponent, "1e-400" gives 1 - 400, which is below zero and so tiny.
    const auto scale = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(mantissa.find_first_not_of("0."));
    if (mantissa.size() == number.size()) {
        return scale < 0;
    }
    const auto exponentText = number.substr(mantissa.size() + 1);
    std::int32_t exponent = 0;
    // An exponent too long for 32 bits outweighs the scale of ordinary text, so its sign alone
    // decides.
    return Read(exponentText, exponent) == Outcome::Parsed ? scale + exponent < 0 : exponentText.starts_with('-');
}

Outcome ReadMagnitude(std::string_view text, double& value) {
    // `from_chars` would itself take a minus, "inf" or "nan"; this test keeps out a second sign
    // and those spellings.
    if (text.empty() || !(IsAsciiDigit(text.front()) || text.front() == '.')) {
        return Outcome::Malformed;
    }
    // Declared outside the `if` because `text` goes on viewing it.
    std::string ungrouped;
    // Commas are dropped wherever they stand before the point, so "1,234.5" and "12,34.5" read
    // alike; one after the point is malformed.
    if (const auto whole = text.substr(0, text.find_first_not_of("0123456789,")); Contains(whole, ",")) {
        ungrouped = Replace(whole, ",", "").append(text.substr(whole.size()));
        text = ungrouped;
    }
    const auto outcome = ReadWhole(text, value);
    if (outcome == Outcome::OutOfRange && IsTiny(text)) {
        value = 0;
        return Outcome::Parsed;
    }
    return outcome;
}

/// A `float` is read as a `double` and narrowed, so that it is the same whether data holds it as text or as a double.
template <std::floating_point T>
Outcome Read(std::string_view text, T& value) {
    // Tested before the sign is taken, so "-NaN" is malformed.
    if (text == "NaN") {
        value = std::numeric_limits<T>::quiet_NaN();
        return Outcome::Parsed;
    }
    const bool isNegative = TakeSign(text);
    const bool isInfinity = text == "Infinity";
    double magnitude = std::numeric_limits<double>::infinity();
    if (const auto outcome = isInfinity ? Outcome::Parsed : ReadMagnitude(text, magnitude);
        outcome != Outcome::Parsed) {
        return outcome;
    }
    value = static_cast<T>(isNegative ? -magnitude : magnitude);
    // Narrowing can overflow too: "1e39" fits a `double` but becomes infinite as a `float`. Only a
    // spelled-out "Infinity" may give that value.
    return std::isinf(value) && !isInfinity ? Outcome::OutOfRange : Outcome::Parsed;
}

std::string Quoted(std::string_view text) { return "'" + TruncateUtf16(text, 64) + "'"; }

}  // namespace

template <class T>
T ParseNumber(std::string_view text) {
    T value{};
    const auto outcome = Read(WithoutBlanks(text), value);
    if (outcome == Outcome::Malformed) {
        throw FormatException(Quoted(text) + (std::is_integral_v<T> ? " is not a whole number." : " is not a number."));
    }
    if (outcome == Outcome::OutOfRange) {
        throw OverflowException("The number " + Quoted(text) + " is out of range.");
    }
    return value;
}

template <class T>
std::optional<T> TryParseNumber(std::string_view text) {
    T value{};
    return Read(WithoutBlanks(text), value) == Outcome::Parsed ? std::optional(value) : std::nullopt;
}

// The templates are defined here and only declared in the header, so a type without an
// instantiation below fails to link.
#define SCORVEX_PARSEABLE(T)                     \
    template T ParseNumber<T>(std::string_view); \
    template std::optional<T> TryParseNumber<T>(std::string_view)

SCORVEX_PARSEABLE(std::int8_t);
SCORVEX_PARSEABLE(std::uint8_t);
SCORVEX_PARSEABLE(std::int16_t);
SCORVEX_PARSEABLE(std::uint16_t);
SCORVEX_PARSEABLE(std::int32_t);
SCORVEX_PARSEABLE(std::uint32_t);
SCORVEX_PARSEABLE(std::int64_t);
SCORVEX_PARSEABLE(std::uint64_t);
SCORVEX_PARSEABLE(float);
SCORVEX_PARSEABLE(double);

bool ParseBoolean(std::string_view text) {
    // Tests whether there is a value, not whether it is true, so "false" is returned and does not
    // throw.
    if (const auto value = TryParseBoolean(text)) {
        return *value;
    }
    throw FormatException(Quoted(text) + " is neither true nor false.");
}

std::optional<bool> TryParseBoolean(std::string_view text) {
    text = TrimView(text);
    if (EqualsIgnoreCase(text, "true")) {
        return true;
    }
    return EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
}

}  // namespace scorvex
