#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/enums.h"
#include "base/time_span.h"

namespace scorvex {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
SCORVEX_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

/// A moment of the Gregorian years 1 to 9999, in ticks of 100 ns from the start of year 1. Comparison ignores `Kind`.
/// Arithmetic that leaves the range throws `ArgumentOutOfRangeException`. The current time is in "base/clock.h".
struct DateTime {
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;

    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    /// Checks the range, which plain initialisation does not.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    scorvex::DayOfWeek DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    /// Midnight of the same day.
    constexpr DateTime Date() const { return {Ticks - TimeOfDay().Ticks, Kind}; }
    constexpr TimeSpan TimeOfDay() const { return {Ticks % TimeSpan::TicksPerDay}; }
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    DateTime AddTicks(std::int64_t ticks) const;
    // These round the amount to the nearest millisecond.
    DateTime AddMilliseconds(double amount) const;
    DateTime AddSeconds(double amount) const;
    DateTime AddMinutes(double amount) const;
    DateTime AddHours(double amount) const;
    DateTime AddDays(double amount) const;
    /// A day that the target month lacks becomes its last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    constexpr DateTime WithKind(DateTimeKind kind) const { return {Ticks, kind}; }
    /// Converts with the clock's time zone. A moment of no stated kind is taken to be of the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    /// The general form, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// A one-letter form ("o" is ISO 8601 with all seven decimals; also s, u, r, d, D, t, T, g, G, f, F) or a pattern
    /// such as "yyyy-MM-dd HH:mm:ss.fff". Names of months and days are English.
    std::string ToString(std::string_view format) const;

    /// Reads ISO 8601 ("2020-01-31", "2020-01-31T10:00:00.5+03:00"), the general form and the HTTP form.
    /// A text with a zone gives a UTC moment, any other a moment of no stated kind. Throws `FormatException`.
    static DateTime Parse(std::string_view text);
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Reads exactly the form that `ToString(format)` writes.
    static DateTime ParseExact(std::string_view text, std::string_view format);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks); }
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan{Ticks} - TimeSpan{other.Ticks}; }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks == b.Ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.Ticks <=> b.Ticks; }
};

inline constexpr DateTime DateTime::MinValue{0};
inline constexpr DateTime DateTime::MaxValue{3'155'378'975'999'999'999};
inline constexpr DateTime DateTime::UnixEpoch{621'355'968'000'000'000, DateTimeKind::Utc};

}  // namespace scorvex

template <>
struct std::hash<scorvex::DateTime> {
    std::size_t operator()(scorvex::DateTime value) const noexcept { return static_cast<std::size_t>(value.Ticks); }
};
