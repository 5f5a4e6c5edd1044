#pragma once

#include <atomic>

#include "base/clock.h"

namespace scorvex {

/// A clock that moves only when told to. It is the game's clock for as long as it lives.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime utcNow = DateTime::Utc(2026, 1, 15, 12))
        : utcTicks_(utcNow.Ticks), displaced_(Clock::Replace(this)) {}
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock() override { Clock::Replace(displaced_); }

    void Advance(TimeSpan span) {
        utcTicks_ += span.Ticks;
        monotonicTicks_ += span.Ticks;
    }

    /// As when the player sets the device's date: monotonic time does not move.
    void SetUtcNow(DateTime utcNow) { utcTicks_ = utcNow.Ticks; }
    void SetUtcOffset(TimeSpan offset) { offsetTicks_ = offset.Ticks; }

    DateTime UtcNow() const override { return {utcTicks_, DateTimeKind::Utc}; }
    TimeSpan Monotonic() const override { return {monotonicTicks_}; }
    TimeSpan UtcOffset(DateTime) const override { return {offsetTicks_}; }

private:
    std::atomic<std::int64_t> utcTicks_;
    std::atomic<std::int64_t> monotonicTicks_ = 0;
    std::atomic<std::int64_t> offsetTicks_ = 0;
    const IClock* displaced_;
};

}  // namespace scorvex
