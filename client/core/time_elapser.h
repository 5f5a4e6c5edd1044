#pragma once

#include <optional>

#include "base/time_span.h"

namespace scorvex {

/// Lets something that is asked every frame happen once per interval. After a stall it does not catch up.
class TimeElapser {
public:
    /// Without `fromThisTime` the first check passes at once.
    explicit TimeElapser(bool fromThisTime);

    /// Starts the interval anew.
    void DropLastUpdateTime();
    bool TimeIsElapsed(float intervalInSeconds);

    /// On the monotonic clock, so that setting the device's clock back holds nothing up.
    std::optional<TimeSpan> LastUpdateTime;
};

}  // namespace scorvex
