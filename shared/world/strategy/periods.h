#pragma once

#include <cstdint>
#include <string_view>

#include "base/date_time.h"
#include "base/time_span.h"

// The arithmetic of things that come back with time. Moments are ticks of the world's clock.
namespace scorvex {

/// Uses, such as spins paid by an advertisement, of which one comes back per whole period.
struct RefillingAllowance {
    std::int32_t Maximum = 0;
    TimeSpan Period;
    std::string_view PeriodSetting;  ///< Named by the failure when `Period` is not positive.
    std::int64_t Last = 0;           ///< What the refill counts from; 0 = never used.

    std::int32_t Available(std::int64_t now) const;
    /// Zero once all uses are back.
    TimeSpan TimeToNext(std::int64_t now) const;
    /// The `Last` at which one use fewer is available and the part of a period already run still counts.
    std::int64_t LastAfterSpending(std::int64_t now) const;

private:
    std::int64_t PeriodTicks() const;
};

/// The moment one period before a renewal that has passed: today's at `timeOfDay` or, while that is still ahead, the
/// latest one a whole number of periods earlier. `gameTime` is the world's clock at `serverTime`; `period` is positive.
std::int64_t PeriodBeforeLastRenewal(DateTime serverTime, TimeSpan gameTime, TimeSpan timeOfDay, TimeSpan period);

/// The first of `start`, `start + period`, ... that is not before `target`. `period` is positive.
std::int64_t FirstStepAtOrAfter(std::int64_t start, TimeSpan period, std::int64_t target);

}  // namespace scorvex
