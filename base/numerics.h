#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/failures.h"

// Arithmetic that gives the same result on every machine and is never undefined. The second operand of the integer
// operations takes the type of the first.
namespace scorvex {

// Rounding.

/// To the nearest whole number, a half going to the even neighbour.
template <std::floating_point T>
T RoundHalfToEven(T value) {
    return std::nearbyint(value);
}

/// The same at a count of decimals from 0 to 15.
double RoundHalfToEven(double value, int decimals);

// Conversions to integers.

namespace detail {

/// The first whole number above the range of `To`: a power of two, so exact in either floating type.
template <std::integral To, std::floating_point From>
inline constexpr From IntegerLimit = static_cast<From>(std::numeric_limits<To>::max() / 2 + 1) * 2;

}  // namespace detail

/// Drops the fraction. A value outside the range gives the nearer end of it, and NaN gives 0.
template <std::integral To = std::int32_t, std::floating_point From>
constexpr To TruncateToInt(From value) {
    if (value >= detail::IntegerLimit<To, From>) {
        return std::numeric_limits<To>::max();
    }
    if (value <= static_cast<From>(std::numeric_limits<To>::min())) {
        return std::numeric_limits<To>::min();
    }
    return value != value ? To{0} : static_cast<To>(value);
}

/// Half to even, then as `TruncateToInt`.
template <std::integral To = std::int32_t, std::floating_point From>
To RoundToInt(From value) {
    return TruncateToInt<To>(RoundHalfToEven(value));
}

template <std::integral To = std::int32_t, std::floating_point From>
To FloorToInt(From value) {
    return TruncateToInt<To>(std::floor(value));
}

template <std::integral To = std::int32_t, std::floating_point From>
To CeilToInt(From value) {
    return TruncateToInt<To>(std::ceil(value));
}

/// Half to even; throws `OverflowException` for NaN and for a result outside the range.
template <std::integral To = std::int32_t, std::floating_point From>
To CheckedRoundToInt(From value) {
    const auto whole = RoundHalfToEven(value);
    if (!(whole >= static_cast<From>(std::numeric_limits<To>::min()) && whole < detail::IntegerLimit<To, From>)) {
        throw OverflowException();
    }
    return static_cast<To>(whole);
}

/// Throws `OverflowException` when the value does not fit.
template <std::integral To, std::integral From>
constexpr To CheckedCast(From value) {
    if (!std::in_range<To>(value)) {
        throw OverflowException();
    }
    return static_cast<To>(value);
}

// Arithmetic that wraps around.

template <std::integral T>
constexpr T WrappingAdd(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

template <std::integral T>
constexpr T WrappingSubtract(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

template <std::integral T>
constexpr T WrappingMultiply(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

template <std::integral T>
constexpr T WrappingNegate(T value) {
    return WrappingSubtract(T{0}, value);
}

/// The lowest value stays as it is.
template <std::signed_integral T>
constexpr T WrappingAbs(T value) {
    return value < 0 ? WrappingNegate(value) : value;
}

// Arithmetic that throws `OverflowException`, or `DivideByZeroException`.

template <std::integral T>
constexpr T CheckedAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    return __builtin_add_overflow(a, b, &sum) ? throw OverflowException() : sum;
}

template <std::integral T>
constexpr T CheckedSubtract(T a, std::type_identity_t<T> b) {
    T difference{};
    return __builtin_sub_overflow(a, b, &difference) ? throw OverflowException() : difference;
}

template <std::integral T>
constexpr T CheckedMultiply(T a, std::type_identity_t<T> b) {
    T product{};
    return __builtin_mul_overflow(a, b, &product) ? throw OverflowException() : product;
}

template <std::signed_integral T>
constexpr T CheckedAbs(T value) {
    return value < 0 ? CheckedSubtract(T{0}, value) : value;
}

/// Rounds toward zero.
template <std::integral T>
constexpr T CheckedDivide(T dividend, std::type_identity_t<T> divisor) {
    if (divisor == 0) {
        throw DivideByZeroException();
    }
    return std::cmp_equal(divisor, -1) ? CheckedSubtract(T{0}, dividend) : static_cast<T>(dividend / divisor);
}

/// Has the sign of the dividend.
template <std::integral T>
constexpr T CheckedRemainder(T dividend, std::type_identity_t<T> divisor) {
    if (divisor == 0) {
        throw DivideByZeroException();
    }
    return std::cmp_equal(divisor, -1) ? T{0} : static_cast<T>(dividend % divisor);
}

// Bounds.

/// Unlike `std::clamp` it allows `low` above `high`: the lower bound is tested first. NaN stays NaN.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (value < low) {
        return low;
    }
    return high < value ? high : value;
}

template <std::floating_point T>
constexpr T Clamp01(T value) {
    return Clamp(value, 0, 1);
}

/// -1, 0 or 1; 0 for NaN.
template <class T>
constexpr int Sign(T value) {
    return (T{} < value) - (value < T{});
}

}  // namespace scorvex
