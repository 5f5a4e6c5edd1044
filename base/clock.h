#pragma once

#include "base/date_time.h"

namespace scorvex {

/// A source of time. It is read from any thread.
class IClock {
public:
    virtual ~IClock() = default;

    virtual DateTime UtcNow() const = 0;
    virtual TimeSpan Monotonic() const = 0;
    virtual TimeSpan UtcOffset(DateTime utc) const = 0;
};

/// The one place where the game reads the time: the device's clock, unless a test has replaced it.
class Clock {
public:
    Clock() = delete;

    static DateTime UtcNow();
    /// The time in the device's time zone.
    static DateTime Now();
    /// The time since an arbitrary start. It never goes back, so it is the one to measure waits with.
    static TimeSpan Monotonic();
    /// How far the device's time zone is ahead of UTC at a moment.
    static TimeSpan UtcOffset(DateTime utc);

    /// Makes `clock` the source, or the device's for null, and returns the replacement that it displaces.
    static const IClock* Replace(const IClock* clock);
};

/// Measures the monotonic time since it was made or restarted.
class Stopwatch {
public:
    TimeSpan Elapsed() const { return Clock::Monotonic() - start_; }
    void Restart() { start_ = Clock::Monotonic(); }

private:
    TimeSpan start_ = Clock::Monotonic();
};

}  // namespace scorvex
