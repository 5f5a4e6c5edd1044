/*
 * Fills a type registry with the types, constants, functions and operators that formulas can name.
 * RegisterBuiltIns is the way in and calls one helper per group; each helper adds a type and
 * chains its members onto the builder it gets back. Members are given as lambdas, function
 * pointers or member pointers, whose C++ parameter types tell overloads of one name apart. The
 * registry is the only state the helpers share.
 */
#include "expression/built_ins.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "base/date_time.h"
#include "base/number_text.h"
#include "base/numerics.h"
#include "base/text.h"
#include "expression/type_registry.h"

namespace scorvex::expression {
namespace {

using View = std::string_view;

// An empty type that exists only so that the static functions have a class to belong to.
struct Math {};

// Registers one number type with its range, and for floating-point types also the special values
// and their tests.
template <class T>
void RegisterNumber(TypeRegistry& types, View name) {
    using Limits = std::numeric_limits<T>;
    auto number = types.Add<T>(name);
    // lowest() is needed for the floating-point types, where min() is the smallest positive normal
    // value and not the most negative one. For integers the two agree.
    number.StaticValue("MinValue", Limits::lowest()).StaticValue("MaxValue", Limits::max());
    // For integers numeric_limits answers 0 for NaN and infinity, so without this condition they
    // would get constants with misleading values.
    if constexpr (std::is_floating_point_v<T>) {
        number.StaticValue("NaN", Limits::quiet_NaN())
            .StaticValue("PositiveInfinity", Limits::infinity())
            .StaticValue("NegativeInfinity", -Limits::infinity())
            .Static("IsNaN", [](T value) { return std::isnan(value); })
            .Static("IsInfinity", [](T value) { return std::isinf(value); });
    }
}

void RegisterNumbers(TypeRegistry& types) {
    types.Add<bool>("Boolean");
    types.Add<char16_t>("Char");
    RegisterNumber<std::int8_t>(types, "SByte");
    RegisterNumber<std::uint8_t>(types, "Byte");
    RegisterNumber<std::int16_t>(types, "Int16");
    RegisterNumber<std::uint16_t>(types, "UInt16");
    RegisterNumber<std::int32_t>(types, "Int32");
    RegisterNumber<std::uint32_t>(types, "UInt32");
    RegisterNumber<std::int64_t>(types, "Int64");
    RegisterNumber<std::uint64_t>(types, "UInt64");
    RegisterNumber<float>(types, "Single");
    RegisterNumber<double>(types, "Double");
    // No rule takes or gives a decimal, so a formula that writes one computes in double precision.
    types.AddAlias("decimal", types.Of(Kind::Double));
    // Decimal fractions are thus rounded in binary: 0.1m + 0.2m gives 0.30000000000000004, not
    // 0.3.
    types.AddAlias("Decimal", types.Of(Kind::Double));
}

// Indexes count UTF-16 units, as Length does, although the text is stored as UTF-8. A character
// outside the basic plane takes two indexes, each giving half of a surrogate pair. The whole text
// is converted on every call, so a walk over a long text costs quadratic time.
char16_t CharacterAt(View text, std::int32_t index) {
    const std::u16string units = ToUtf16(text);
    // The sign is checked before the index is used, and ssize keeps the comparison signed. An
    // index equal to the length throws too, so an empty text has no valid index.
    return index >= 0 && index < std::ssize(units) ? units[index] : throw IndexOutOfRangeException();
}

// IsNullOrEmpty takes an optional view so that a null text can be answered and not just an empty
// one. StartsWith and EndsWith compare bytes: case matters, no culture rules apply, and an empty
// part always matches.
void RegisterText(TypeRegistry& types) {
    types.Add<View>("String")
        .StaticValue("Empty", View(""))
        .Static("IsNullOrEmpty", [](std::optional<View> text) { return !text || text->empty(); }, {"value"})
        .Property("Length", [](View text) { return static_cast<std::int32_t>(Utf16Length(text)); })
        .Method("Item", CharacterAt, {"index"})
        .Method("Contains", [](View text, View part) { return Contains(text, part); }, {"value"})
        .Method("StartsWith", [](View text, View part) { return text.starts_with(part); }, {"value"})
        .Method("EndsWith", [](View text, View part) { return text.ends_with(part); }, {"value"})
        .Method("ToUpper", [](View text) { return ToUpper(text); })
        .Method("ToLower", [](View text) { return ToLower(text); });
}

/// What comes in one form for each kind of number, so that a float stays a float.
template <class T>
void RegisterMathOf(ClassBuilder<Math>& math) {
    // The test b != b holds only for NaN, so NaN wins from either side. Min(1, NaN) picks b
    // through that test; Min(NaN, 1) fails both tests and gives a, which is NaN. For integers the
    // test is always false.
    math.Static("Min", [](T a, T b) { return b < a || b != b ? b : a; }, {"val1", "val2"})
        .Static("Max", [](T a, T b) { return b > a || b != b ? b : a; }, {"val1", "val2"})
        .Static("Clamp", [](T value, T min, T max) { return Clamp(value, min, max); }, {"value", "min", "max"})
        .Static("Sign", [](T value) { return Sign(value); }, {"value"});
    // Integers go their own way because the lowest one has no positive counterpart: 2147483648
    // does not fit an Int32. Floating-point ranges are symmetric, so plain abs will do.
    if constexpr (std::is_integral_v<T>) {
        math.Static("Abs", [](T value) { return CheckedAbs(value); }, {"value"});
    } else {
        math.Static("Abs", [](T value) { return std::abs(value); }, {"value"});
    }
}

void RegisterMath(TypeRegistry& types) {
    // The four calls below add the same names for four types, and the argument types decide
    // between them. There is no version for the narrower or unsigned types, so those arguments
    // have to convert to one of the four.
    auto math = types.Add<Math>("Math");
    RegisterMathOf<std::int32_t>(math);
    RegisterMathOf<std::int64_t>(math);
    RegisterMathOf<float>(math);
    RegisterMathOf<double>(math);

    // The declared pointer type picks the double version of each overloaded standard function; the
    // bare names would be ambiguous. These functions therefore answer in Double, even for a Single
    // argument.
    const std::pair<View, double (*)(double)> functions[] = {
        {"Round", RoundHalfToEven}, {"Floor", std::floor}, {"Ceiling", std::ceil}, {"Truncate", std::trunc},
        {"Sqrt", std::sqrt},        {"Exp", std::exp},     {"Log", std::log},      {"Log10", std::log10},
        {"Sin", std::sin},          {"Cos", std::cos},     {"Tan", std::tan},      {"Asin", std::asin},
        {"Acos", std::acos},        {"Atan", std::atan},   {"Sinh", std::sinh},    {"Cosh", std::cosh},
        {"Tanh", std::tanh}};
    for (const auto& [name, function] : functions) {
        // Arguments outside a function's domain do not throw: the square root or logarithm of -1
        // is NaN.
        math.Static(name, function, {"value"});
    }
    // Round and Log appear a second time here with two parameters, next to their one-parameter
    // forms from the table. The logarithm to a base is a quotient of two rounded values, so
    // Log(1000, 10) comes out just below 3. Atan2 takes y before x, like the standard function.
    math.StaticValue("PI", std::numbers::pi)
        .StaticValue("E", std::numbers::e)
        .Static("Round", [](double value, int digits) { return RoundHalfToEven(value, digits); }, {"value", "digits"})
        .Static("Log", [](double value, double base) { return std::log(value) / std::log(base); }, {"a", "newBase"})
        .Static("Pow", [](double x, double y) { return std::pow(x, y); }, {"x", "y"})
        .Static("Atan2", [](double y, double x) { return std::atan2(y, x); }, {"y", "x"});
}

// The minus sign is registered twice, once for one operand and once for two. Comparisons are not
// listed as operators because the binder never looks for equality or order among the registered
// ones. The constructor with three parts passes zero days.
void RegisterTimeSpan(TypeRegistry& types) {
    types.Add<TimeSpan>("TimeSpan")
        .Ordered()
        .Constructor([] { return TimeSpan(); })
        .Constructor(TimeSpan::FromTicks, {"ticks"})
        .Constructor([](int h, int m, int s) { return TimeSpan::FromParts(0, h, m, s); },
                     {"hours", "minutes", "seconds"})
        .StaticValue("Zero", TimeSpan::Zero)
        .Static("FromSeconds", TimeSpan::FromSeconds, {"value"})
        .Static("FromMinutes", TimeSpan::FromMinutes, {"value"})
        .Static("FromHours", TimeSpan::FromHours, {"value"})
        .Static("FromDays", TimeSpan::FromDays, {"value"})
        .Property("Ticks", &TimeSpan::Ticks)
        .Property("Days", &TimeSpan::Days)
        .Property("Hours", &TimeSpan::Hours)
        .Property("Minutes", &TimeSpan::Minutes)
        .Property("Seconds", &TimeSpan::Seconds)
        .Property("TotalDays", &TimeSpan::TotalDays)
        .Property("TotalHours", &TimeSpan::TotalHours)
        .Property("TotalMinutes", &TimeSpan::TotalMinutes)
        .Property("TotalSeconds", &TimeSpan::TotalSeconds)
        .Property("TotalMilliseconds", &TimeSpan::TotalMilliseconds)
        .Operator("-", [](TimeSpan span) { return -span; })
        .Operator("+", [](TimeSpan a, TimeSpan b) { return a + b; })
        .Operator("-", [](TimeSpan a, TimeSpan b) { return a - b; });
}

/// There is no `Now`: a replayed command must come out the same.
void RegisterDateTime(TypeRegistry& types) {
    // The sum is registered only with the time on the left and the span on the right. The two
    // forms of minus differ in their right operand: a span or another time.
    types.Add<DateTime>("DateTime")
        .Ordered()
        .Constructor([] { return DateTime(); })
        .Constructor([](int y, int m, int d) { return DateTime::FromParts(y, m, d); }, {"year", "month", "day"})
        .Property("Ticks", &DateTime::Ticks)
        .Property("Year", &DateTime::Year)
        .Property("Month", &DateTime::Month)
        .Property("Day", &DateTime::Day)
        .Property("Hour", &DateTime::Hour)
        .Property("Minute", &DateTime::Minute)
        .Property("Second", &DateTime::Second)
        .Property("Date", &DateTime::Date)
        .Property("TimeOfDay", &DateTime::TimeOfDay)
        .Method("AddDays", &DateTime::AddDays, {"value"})
        .Method("AddHours", &DateTime::AddHours, {"value"})
        .Operator("+", [](DateTime time, TimeSpan span) { return time + span; })
        .Operator("-", [](DateTime time, TimeSpan span) { return time - span; })
        .Operator("-", [](DateTime a, DateTime b) { return a - b; });
}

/// What `typeof` gives.
void RegisterTypeValues(TypeRegistry& types) {
    // GetType gives access to the entry just added, so that its text form can be set after the
    // members.
    Type& type = types.Add<Type>("Type").Property("Name", &Type::Name).GetType();
    // The object is itself a Type, namely the one the formula asked about, so its own name is the
    // text. The first argument is left unnamed because it is not needed.
    type.ToText = [](const Type&, const void* object) { return static_cast<const Type*>(object)->Name; };
}

}  // namespace

// The lexer labels its literals with full names such as "System.Int32" and "System.Decimal", so
// the namespace and the names registered here must stay in step with it. TimeSpan is added before
// DateTime, whose operators take one.
void RegisterBuiltIns(TypeRegistry& types) {
    types.AddNamespace("System");
    types.AddAlias("Object", types.Of(Kind::Any));
    RegisterNumbers(types);
    RegisterText(types);
    RegisterMath(types);
    RegisterTimeSpan(types);
    RegisterDateTime(types);
    RegisterTypeValues(types);
}

}  // namespace scorvex::expression
