/*
 * Represents a duration as one signed 64-bit count of ticks, from which the components and totals
 * are computed on demand. The factories that take a `double` all pass through `FromUnits`, which
 * rounds to whole milliseconds and rejects what does not fit, while `FromTicks` takes its count
 * unchanged. Comparison and hashing use the ticks alone, so durations built in different ways are
 * equal when their ticks are.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace scorvex {

/// A signed duration in ticks of 100 ns. Arithmetic that leaves the range throws `OverflowException`.
struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    // Only declared here, because the type is incomplete until its closing brace. The values
    // follow below the class.
    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    std::int64_t Ticks = 0;

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return {ticks}; }

    // These round to the nearest millisecond, halves away from zero.
    static constexpr TimeSpan FromMilliseconds(double value) { return FromUnits(value, 1); }
    static constexpr TimeSpan FromSeconds(double value) { return FromUnits(value, 1000); }
    static constexpr TimeSpan FromMinutes(double value) { return FromUnits(value, 60'000); }
    static constexpr TimeSpan FromHours(double value) { return FromUnits(value, 3'600'000); }
    static constexpr TimeSpan FromDays(double value) { return FromUnits(value, 86'400'000); }
    static TimeSpan FromParts(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // The components, each with the sign of the whole.
    constexpr int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    // Division cuts toward zero and `%` keeps the sign of the ticks: -90 minutes gives -1 hour and
    // -30 minutes.
    constexpr int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(Ticks / TicksPerMillisecond % 1000); }

    // Converts before dividing, so the fraction survives: 90 minutes are 1.5 hours. Beyond 2^53
    // ticks the conversion can lose the last few.
    constexpr double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

    /// The absolute value.
    TimeSpan Duration() const { return Ticks < 0 ? -*this : *this; }

    /// The constant form, "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    /// "c", "g", "G", or a pattern of d, h, m, s, f and F with quoted or backslashed literals, such as "mm\:ss".
    std::string ToString(std::string_view format) const;

    /// Reads "[-]d" and "[-][d.]h:m[:s[.fffffff]]" (also "d:h:m:s"). Throws `FormatException` or `OverflowException`.
    static TimeSpan Parse(std::string_view text);
    static std::optional<TimeSpan> TryParse(std::string_view text);

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    // When the sum throws, nothing has been assigned and the old value remains.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

private:
    // Not `constexpr`, so a constant expression that is out of range fails to compile.
    [[noreturn]] static void ThrowUnrepresentable(double milliseconds);

    static constexpr TimeSpan FromUnits(double value, double millisecondsPerUnit) {
        // 922,337,203,685,477 milliseconds, which a `double` holds exactly and which still fits 64
        // bits once multiplied by 10,000.
        constexpr auto limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
        // The cast below drops the fraction, so the half added here does the rounding: 1.5 becomes
        // 2.0 and gives 2, -1.5 becomes -2.0 and gives -2.
        const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
        // Written as a negation so that NaN, which fails every comparison, is caught as well.
        if (!(milliseconds >= -limit && milliseconds <= limit)) {
            ThrowUnrepresentable(milliseconds);
        }
        return {static_cast<std::int64_t>(milliseconds) * TicksPerMillisecond};
    }
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{std::numeric_limits<std::int64_t>::min()};
inline constexpr TimeSpan TimeSpan::MaxValue{std::numeric_limits<std::int64_t>::max()};

}  // namespace scorvex

template <>
struct std::hash<scorvex::TimeSpan> {
    // Equal durations have equal ticks and therefore equal hashes.
    std::size_t operator()(scorvex::TimeSpan value) const noexcept { return static_cast<std::size_t>(value.Ticks); }
};
