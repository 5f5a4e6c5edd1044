/*
 * Does the tick arithmetic for uses that refill over time and for renewals at a set time of day.
 * An allowance stores just `Last` and derives the rest from the clock, so nothing has to run while
 * time passes.
 */
#include "shared/world/strategy/periods.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/numerics.h"

namespace scorvex {

std::int64_t RefillingAllowance::PeriodTicks() const {
    if (Period.Ticks <= 0) throw InvalidOperationException(fmt::format("{} must be greater than zero.", PeriodSetting));
    return Period.Ticks;
}

std::int32_t RefillingAllowance::Available(std::int64_t now) const {
    if (Last == 0) return Maximum;
    // Clamping before the cast keeps a long absence from overflowing 32 bits; a `Last` ahead of
    // `now` gives 0.
    return static_cast<std::int32_t>(Clamp(WrappingSubtract(now, Last) / PeriodTicks(), 0, Maximum));
}

TimeSpan RefillingAllowance::TimeToNext(std::int64_t now) const {
    if (Last == 0) return TimeSpan::Zero;
    const auto period = PeriodTicks();
    if (WrappingAdd(Last, WrappingMultiply(period, Maximum)) < now) return TimeSpan::Zero;
    return TimeSpan{period} - TimeSpan{WrappingSubtract(now, Last) % period};
}

std::int64_t RefillingAllowance::LastAfterSpending(std::int64_t now) const {
    const auto period = PeriodTicks();
    const auto wholePeriods = std::max<std::int64_t>(0, WrappingMultiply(period, Available(now)));
    const auto partOfNext = std::max<std::int64_t>(0, WrappingSubtract(now, Last) % period);
    // Moves `Last` one period on from the point that yields the present uses. With period 10,
    // maximum 3, `Last` 100 and now 125, 2 uses are available: 125 - (20 + 5) + 10 = 110, which
    // leaves 1 use and keeps the 5 ticks already run.
    const auto last = WrappingAdd(WrappingSubtract(now, WrappingAdd(wholePeriods, partOfNext)), period);
    // 0 is reserved for "never used", so a computed 0 is shifted by one tick.
    return last == 0 ? 1 : last;
}

std::int64_t PeriodBeforeLastRenewal(DateTime serverTime, TimeSpan gameTime, TimeSpan timeOfDay, TimeSpan period) {
    const auto sinceTodaysRenewal = serverTime.TimeOfDay() - timeOfDay;
    // Negative while today's renewal is ahead. At 03:00 with a renewal at 05:00 and a period of 24
    // hours, -2 becomes 22, and the result lies 46 hours back.
    const TimeSpan sinceLastRenewal{FirstStepAtOrAfter(sinceTodaysRenewal.Ticks, period, 0)};
    return (gameTime - sinceLastRenewal - period).Ticks;
}

std::int64_t FirstStepAtOrAfter(std::int64_t start, TimeSpan period, std::int64_t target) {
    if (start >= target) return start;
    const auto overshoot = CheckedRemainder(CheckedSubtract(target, start), period.Ticks);
    // From 3 in steps of 10 towards 25, the remainder is 2, so the answer is 25 + 8 = 33.
    return overshoot == 0 ? target : CheckedAdd(target, period.Ticks - overshoot);
}

}  // namespace scorvex
