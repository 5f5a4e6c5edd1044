#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Numbers as text, the same on every device: '.' is the decimal point and ',' groups thousands.
namespace scorvex {

/// The general form with up to 7 significant digits: "0.1", "1E+07", "1E-05", "NaN", "-Infinity".
std::string NumberText(float value);
/// The general form with up to 15 significant digits.
std::string NumberText(double value);

template <std::integral T>
std::string NumberText(T value) {
    return std::to_string(value);
}

/// "True" or "False".
std::string BooleanText(bool value);

/// A number in a format, which is either
///  - a letter with an optional precision: D (digits), X (hex), F (fixed), N (grouped), P (percent), E (exponent),
///    G (general) or R (reads back exactly), such as "D2" or "N0"; or
///  - a picture of '0', '#', '.', ',', '%' and literals, such as "0.##", or up to three for positive, negative and
///    zero, such as "+0;-0;0".
/// Halves round away from zero. An unknown letter throws `FormatException`.
std::string NumberText(float value, std::string_view format);
std::string NumberText(double value, std::string_view format);

namespace detail {

/// An integer of any width and signedness.
struct AnyInteger {
    std::uint64_t Bits = 0;  // sign-extended
    bool IsNegative = false;
    int Width = 0;  // in bytes

    template <std::integral T>
    static constexpr AnyInteger Of(T value) {
        return {static_cast<std::uint64_t>(value), std::is_signed_v<T> && value < T{}, sizeof(T)};
    }
};

std::string IntegerText(AnyInteger value, std::string_view format);

}  // namespace detail

template <std::integral T>
std::string NumberText(T value, std::string_view format) {
    return detail::IntegerText(detail::AnyInteger::Of(value), format);
}

/// Reads an integer of any width, a `float` or a `double`, allowing a sign and surrounding white space. The last two
/// also allow group commas, an exponent, "NaN" and "Infinity".
/// Throws `FormatException`, or `OverflowException` when the number does not fit.
template <class T>
T ParseNumber(std::string_view text);

template <class T>
std::optional<T> TryParseNumber(std::string_view text);

/// Reads "true" or "false" in any case. Throws `FormatException`.
bool ParseBoolean(std::string_view text);
std::optional<bool> TryParseBoolean(std::string_view text);

}  // namespace scorvex
