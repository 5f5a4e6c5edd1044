/*
 * Picks a plain function over slots for an operator and a kind of number, so that the choice is
 * made once and not at each calculation. Two switches turn a kind known at run time into a C++
 * type, and the finders then instantiate a small wrapper that reads the slots as that type,
 * computes and stores the result. Both operands must already have the kind asked for, since they
 * are read as one type. No state is kept between calls, and the operator finders answer null where
 * a kind lacks the operator.
 */
#include "expression/operations.h"

#include <cmath>
#include <functional>

#include "base/numerics.h"
#include "expression/marshal.h"

namespace scorvex::expression {
namespace {

/// Calls `use` with a zero of the type that computes for `kind`; anything narrower computes as `int`.
template <class Use>
auto WithOperandType(Kind kind, Use use) {
    // An `auto` function needs one return type for all cases, so the finders' lambdas must name a
    // function pointer type instead of returning whatever instance they picked.
    switch (kind) {
        case Kind::UInt32: return use(std::uint32_t{});
        case Kind::Int64: return use(std::int64_t{});
        case Kind::UInt64: return use(std::uint64_t{});
        case Kind::Float: return use(float{});
        case Kind::Double: return use(double{});
        default: return use(std::int32_t{});
    }
}

// Keeps the narrow types apart, for when the range of the result matters: 200 fits a `UInt8` but
// not an `Int8`. A `Char` is handled as its 16-bit number.
template <class Use>
auto WithExactType(Kind kind, Use use) {
    switch (kind) {
        case Kind::Int8: return use(std::int8_t{});
        case Kind::UInt8: return use(std::uint8_t{});
        case Kind::Int16: return use(std::int16_t{});
        case Kind::Char:
        case Kind::UInt16: return use(std::uint16_t{});
        default: return WithOperandType(kind, use);
    }
}

// `Function` is a template argument, so each instance is an ordinary function whose address fits
// `BinaryOperation`. The result's own type picks the slot: a comparison of doubles gives a `bool`,
// stored as the integer 0 or 1.
template <class T, auto Function>
Slot Apply(Slot left, Slot right) {
    return ToSlot(Function(FromSlot<T>(left), FromSlot<T>(right)));
}

template <class T, auto Function>
Slot ApplyToOne(Slot operand) {
    return ToSlot(Function(FromSlot<T>(operand)));
}

/// A count beyond the width of the type wraps around.
template <class T>
int ShiftCount(T count) {
    // C++ leaves a shift by the full width or more undefined, so only the low bits count. For a
    // 32-bit type the mask is 31: a count of 33 shifts by 1, and -1 shifts by 31.
    return static_cast<int>(count & (sizeof(T) * 8 - 1));
}

template <std::integral T>
BinaryOperation FindArithmetic(NodeKind operation, bool isChecked) {
    switch (operation) {
        case NodeKind::Add: return isChecked ? Apply<T, CheckedAdd<T>> : Apply<T, WrappingAdd<T>>;
        case NodeKind::Subtract: return isChecked ? Apply<T, CheckedSubtract<T>> : Apply<T, WrappingSubtract<T>>;
        case NodeKind::Multiply: return isChecked ? Apply<T, CheckedMultiply<T>> : Apply<T, WrappingMultiply<T>>;
        // Division and remainder ignore `isChecked`: C++ defines no result for a zero divisor or
        // for the minimum divided by -1, so there is no plain form to fall back on.
        case NodeKind::Divide: return Apply<T, CheckedDivide<T>>;
        case NodeKind::Modulo: return Apply<T, CheckedRemainder<T>>;
        case NodeKind::And: return Apply<T, std::bit_and<T>{}>;
        case NodeKind::Or: return Apply<T, std::bit_or<T>{}>;
        case NodeKind::ExclusiveOr: return Apply<T, std::bit_xor<T>{}>;
        case NodeKind::LeftShift: return Apply<T, [](T value, T count) -> T { return value << ShiftCount(count); }>;
        // The shift keeps the sign of a signed type, so -8 >> 1 is -4, while an unsigned type
        // fills with zeros.
        case NodeKind::RightShift: return Apply<T, [](T value, T count) -> T { return value >> ShiftCount(count); }>;
        default: return nullptr;
    }
}

// The result takes the sign of the dividend: -7.5 and 2 give -1.5.
template <std::floating_point T>
T Remainder(T dividend, T divisor) {
    return std::fmod(dividend, divisor);
}

template <std::floating_point T>
T Power(T base, T exponent) {
    return static_cast<T>(std::pow(double{base}, double{exponent}));
}

// Chosen over the integer overload by the constraint on `T`. Checking changes nothing here, and
// bitwise operators and shifts get null.
template <std::floating_point T>
BinaryOperation FindArithmetic(NodeKind operation, bool) {
    switch (operation) {
        case NodeKind::Add: return Apply<T, std::plus<T>{}>;
        case NodeKind::Subtract: return Apply<T, std::minus<T>{}>;
        case NodeKind::Multiply: return Apply<T, std::multiplies<T>{}>;
        case NodeKind::Divide: return Apply<T, std::divides<T>{}>;
        case NodeKind::Modulo: return Apply<T, Remainder<T>>;
        case NodeKind::Power: return Apply<T, Power<T>>;
        default: return nullptr;
    }
}

// `IsChecked` matters only when the target is an integer. Unchecked, an integer keeps its low
// bits, so 300 becomes 44 as a `UInt8`.
template <class From, class To, bool IsChecked>
Slot ConvertNumber(Slot slot) {
    const From value = FromSlot<From>(slot);
    if constexpr (std::floating_point<To> || (std::integral<From> && !IsChecked)) {
        return ToSlot(static_cast<To>(value));
    } else if constexpr (std::integral<From>) {
        return ToSlot(CheckedCast<To>(value));
    } else {
        // Truncating first leaves the checked rounding no fraction to round up: 2.7 gives 2 and
        // -2.7 gives -2, and 255.9 is tested against a byte's range as 255.
        return ToSlot(IsChecked ? CheckedRoundToInt<To>(std::trunc(value)) : TruncateToInt<To>(value));
    }
}

// Subtracting from zero leaves the one overflow to `CheckedSubtract`: negating -2147483648 would
// need 2147483648, one more than an `int` holds.
template <class T>
T CheckedNegate(T value) {
    return CheckedSubtract(T{0}, value);
}

}  // namespace

UnaryOperation FindUnaryOperation(NodeKind operation, Kind operand, bool isChecked) {
    return WithOperandType(operand, [&]<class T>(T) -> UnaryOperation {
        if (operation == NodeKind::UnaryPlus) {
            return [](Slot value) { return value; };
        }
        if constexpr (std::floating_point<T>) {
            return operation == NodeKind::Negate ? ApplyToOne<T, std::negate<T>{}> : nullptr;
        } else if (operation != NodeKind::Negate) {
            // For integers, whatever is neither plus nor negation ends up here as the bitwise
            // complement, so callers must not ask for other operators.
            return ApplyToOne<T, std::bit_not<T>{}>;
        } else if constexpr (std::is_signed_v<T>) {
            return isChecked ? ApplyToOne<T, CheckedNegate<T>> : ApplyToOne<T, WrappingNegate<T>>;
        } else {
            return nullptr;
        }
    });
}

// Comparisons come first because they suit integers and floating-point numbers alike; the rest
// depends on the overload for `T`. `isChecked` has no bearing on a comparison.
BinaryOperation FindBinaryOperation(NodeKind operation, Kind operands, bool isChecked) {
    return WithOperandType(operands, [&]<class T>(T) -> BinaryOperation {
        switch (operation) {
            case NodeKind::Equal: return Apply<T, std::equal_to<T>{}>;
            case NodeKind::NotEqual: return Apply<T, std::not_equal_to<T>{}>;
            case NodeKind::LessThan: return Apply<T, std::less<T>{}>;
            case NodeKind::LessThanOrEqual: return Apply<T, std::less_equal<T>{}>;
            case NodeKind::GreaterThan: return Apply<T, std::greater<T>{}>;
            case NodeKind::GreaterThanOrEqual: return Apply<T, std::greater_equal<T>{}>;
            default: return FindArithmetic<T>(operation, isChecked);
        }
    });
}

UnaryOperation FindNumberConversion(Kind from, Kind to, bool isChecked) {
    // The source is read at operand width, but the target keeps its exact type, or a conversion to
    // a byte would never narrow.
    return WithOperandType(from, [&]<class From>(From) {
        return WithExactType(to, [&]<class To>(To) -> UnaryOperation {
            return isChecked ? ConvertNumber<From, To, true> : ConvertNumber<From, To, false>;
        });
    });
}

// Floating-point kinds take any value. Since `value` is signed, `UInt64` refuses just the negative
// ones.
bool Fits(Kind kind, std::int64_t value) {
    return WithExactType(kind, [&]<class T>(T) {
        if constexpr (std::integral<T>) {
            return std::in_range<T>(value);
        } else {
            return true;
        }
    });
}

bool Widens(Kind from, Kind to) {
    // These cases go by the order in which `Kind` declares its members, so reordering them changes
    // the answer. `UInt64` cannot take the range test below, as its maximum does not fit the
    // `std::int64_t` that `Fits` takes.
    if (to >= Kind::Float || from >= Kind::UInt64 || to == Kind::Char) {
        return from < to;
    }
    return WithExactType(from, [&]<class T>(T) {
        using Limits = std::numeric_limits<std::conditional_t<std::integral<T>, T, int>>;
        // One kind widens to another if both ends of its range fit: `UInt32` to `Int64` does, with
        // 0 and 4294967295, but `Int32` to `UInt32` fails at its negative minimum.
        return Fits(to, static_cast<std::int64_t>(Limits::min())) && Fits(to, static_cast<std::int64_t>(Limits::max()));
    });
}

}  // namespace scorvex::expression
