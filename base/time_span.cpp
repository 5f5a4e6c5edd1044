/*
 * Carries the duration arithmetic that has to notice overflow, and the failure path of the
 * conversions from `double`.
 */
#include "base/time_span.h"

#include <cmath>

#include "base/failures.h"
#include "base/numerics.h"

namespace scorvex {

TimeSpan TimeSpan::FromParts(int days, int hours, int minutes, int seconds, int milliseconds) {
    // The 64-bit start keeps the sum wide. Even extreme arguments stay below 2e17 milliseconds, so
    // only the scaling to ticks can overflow.
    const auto totalSeconds = ((std::int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds;
    return {CheckedMultiply(totalSeconds * 1000 + milliseconds, TicksPerMillisecond)};
}

// Subtracts with a check because `MinValue` has no positive counterpart.
TimeSpan TimeSpan::operator-() const { return Zero - *this; }
TimeSpan TimeSpan::operator+(TimeSpan other) const { return {CheckedAdd(Ticks, other.Ticks)}; }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return {CheckedSubtract(Ticks, other.Ticks)}; }

void TimeSpan::ThrowUnrepresentable(double milliseconds) {
    if (std::isnan(milliseconds)) {
        throw ArgumentException("A duration cannot be NaN.", "value");
    }
    throw OverflowException("The duration is too long.");
}

}  // namespace scorvex
