/*
 * Does calendar arithmetic on a single count of ticks, going through `std::chrono` days whenever a
 * year, month or day is needed. The additions end in `AddTicks`, which keeps the kind, and
 * `FromTicks`, which checks the range, so an overflow and a date past the end throw the same
 * exception. Changes of zone take another path: they read the offset from `Clock` and clamp
 * instead of throwing.
 */
#include "base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/clock.h"
#include "base/failures.h"

namespace scorvex {
namespace {

// Days from the start of year 1 to 1970, the bridge between this count and that of `std::chrono`.
constexpr std::int64_t UnixEpochDay = DateTime::UnixEpoch.Ticks / TimeSpan::TicksPerDay;
constexpr int MaxYear = 9999;

[[noreturn]] void ThrowOutOfRange() {
    throw ArgumentOutOfRangeException("value", "The date lies outside the years 1 to 9999.");
}

// Both ends are allowed.
void RequireWithin(int value, int low, int high, const char* paramName) {
    if (value < low || value > high) {
        throw ArgumentOutOfRangeException(paramName);
    }
}

std::chrono::year_month_day CalendarDate(DateTime moment) {
    return std::chrono::sys_days(std::chrono::days(moment.Ticks / TimeSpan::TicksPerDay - UnixEpochDay));
}

DateTime AddWholeUnits(DateTime moment, std::int64_t count, std::int64_t ticksPerUnit) {
    std::int64_t ticks = 0;
    // The product can overflow before `AddTicks` sees it, so it needs a check of its own.
    if (__builtin_mul_overflow(count, ticksPerUnit, &ticks)) {
        ThrowOutOfRange();
    }
    return moment.AddTicks(ticks);
}

DateTime AddUnits(DateTime moment, double amount, double millisecondsPerUnit) {
    const double milliseconds = amount * millisecondsPerUnit;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. An amount longer than the whole range could not give a valid date anyway.
    if (!(std::abs(milliseconds) <= TimeSpan{DateTime::MaxValue.Ticks}.TotalMilliseconds())) {
        ThrowOutOfRange();
    }
    return moment + TimeSpan::FromMilliseconds(milliseconds);
}

/// A change of zone stops at the ends of the range, since those stand for "never" and "for ever".
DateTime Shift(DateTime moment, TimeSpan offset, DateTimeKind kind) {
    return {std::clamp(moment.Ticks + offset.Ticks, DateTime::MinValue.Ticks, DateTime::MaxValue.Ticks), kind};
}

}  // namespace

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < MinValue.Ticks || ticks > MaxValue.Ticks) {
        ThrowOutOfRange();
    }
    return {ticks, kind};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // `DaysInMonth` checks the year and month on the way, so both are known to be valid before the
    // calendar date is built below.
    RequireWithin(day, 1, DaysInMonth(year, month), "day");
    RequireWithin(hour, 0, 23, "hour");
    RequireWithin(minute, 0, 59, "minute");
    RequireWithin(second, 0, 59, "second");
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    const auto days = static_cast<int>(date.time_since_epoch().count() + UnixEpochDay);
    return {TimeSpan::FromParts(days, hour, minute, second).Ticks, kind};
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second) {
    return FromParts(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // The result is UTC because `UnixEpoch` is and the addition keeps its kind. Negative counts
    // give moments before 1970.
    return AddWholeUnits(UnixEpoch, seconds, TimeSpan::TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    return AddWholeUnits(UnixEpoch, milliseconds, TimeSpan::TicksPerMillisecond);
}

bool DateTime::IsLeapYear(int year) { return DaysInMonth(year, 2) == 29; }

int DateTime::DaysInMonth(int year, int month) {
    RequireWithin(year, 1, MaxYear, "year");
    RequireWithin(month, 1, 12, "month");
    return static_cast<int>(static_cast<unsigned>((std::chrono::year(year) / month / std::chrono::last).day()));
}

int DateTime::Year() const { return static_cast<int>(CalendarDate(*this).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day())); }
// Counts whole days since 1 January, which is itself day 1.
int DateTime::DayOfYear() const { return (*this - FromParts(Year(), 1, 1)).Days() + 1; }

DayOfWeek DateTime::DayOfWeek() const {
    // `c_encoding` numbers the days from Sunday as 0, so the order of the enumeration must stay as
    // it is.
    return static_cast<scorvex::DayOfWeek>(std::chrono::weekday(CalendarDate(*this)).c_encoding());
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Each side is divided before the subtraction so that moments before 1970 round down. Half a
    // second before the epoch gives 62135596799 - 62135596800 = -1, where dividing the difference
    // would give 0.
    return Ticks / TimeSpan::TicksPerSecond - UnixEpoch.Ticks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return Ticks / TimeSpan::TicksPerMillisecond - UnixEpoch.Ticks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(Ticks, ticks, &sum)) {
        ThrowOutOfRange();
    }
    return FromTicks(sum, Kind);
}

DateTime DateTime::AddMilliseconds(double amount) const { return AddUnits(*this, amount, 1); }
DateTime DateTime::AddSeconds(double amount) const { return AddUnits(*this, amount, 1000); }
DateTime DateTime::AddMinutes(double amount) const { return AddUnits(*this, amount, 60'000); }
DateTime DateTime::AddHours(double amount) const { return AddUnits(*this, amount, 3'600'000); }
DateTime DateTime::AddDays(double amount) const { return AddUnits(*this, amount, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    // Keeps the sum below from overflowing.
    RequireWithin(months, -MaxYear * 12, MaxYear * 12, "months");
    // Months are counted from zero across years. 31 January 2023 plus one month gives 2023 * 12 +
    // 1 = 24277, which splits into year 2023 and month 2, and the day drops from 31 to 28.
    const int target = Year() * 12 + Month() - 1 + months;
    const int year = target / 12;
    const int month = target % 12 + 1;
    // `FromParts` yields midnight of no stated kind, so the kind and the time of day, down to the
    // tick, are put back. A target year outside the range throws here.
    return FromParts(year, month, std::min(Day(), DaysInMonth(year, month))).WithKind(Kind) + TimeOfDay();
}

DateTime DateTime::AddYears(int years) const {
    RequireWithin(years, -MaxYear, MaxYear, "years");
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset depends on the UTC moment that is being looked for, so a first guess picks it.
    const auto guess = Shift(*this, -Clock::UtcOffset(*this), DateTimeKind::Utc);
    // Looks the offset up again at the guessed moment, since near a change of the clocks the first
    // lookup may fall on its other side.
    return Shift(*this, -Clock::UtcOffset(guess), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    return Kind == DateTimeKind::Local ? *this : Shift(*this, Clock::UtcOffset(*this), DateTimeKind::Local);
}

DateTime DateTime::operator-(TimeSpan span) const {
    // The lowest span has no positive counterpart, so it is refused before its sign is turned.
    if (span == TimeSpan::MinValue) {
        ThrowOutOfRange();
    }
    return AddTicks(-span.Ticks);
}

}  // namespace scorvex
