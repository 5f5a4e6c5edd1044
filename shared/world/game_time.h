#pragma once

#include <cstdint>
#include <string>

#include "base/time_span.h"

namespace scorvex {

/// A world's clock: the time since the world's zero, never negative. Its owner sets it; rules read nothing else.
class GameTime {
public:
    explicit GameTime(TimeSpan gameTime = {});

    std::int64_t Ticks() const { return gameTime_.Ticks; }
    TimeSpan Span() const { return gameTime_; }
    void SetSpan(TimeSpan value);

    /// The start of the latest cycle that has begun by now, for cycles in phase with `lastCycleTime`.
    TimeSpan CompensateSkipedCycles(TimeSpan lastCycleTime, TimeSpan cycleTime) const;
    static TimeSpan CompensateSkipedCycles(TimeSpan currentTime, TimeSpan lastCycleTime, TimeSpan cycleTime);

    std::string ToString() const;

private:
    TimeSpan gameTime_;
};

}  // namespace scorvex
