/*
 * Lets a repeated check pass once per interval by moving a stored monotonic mark whenever it
 * passes.
 */
#include "client/core/time_elapser.h"

#include "base/clock.h"

namespace scorvex {

TimeElapser::TimeElapser(bool fromThisTime) {
    if (fromThisTime) DropLastUpdateTime();
}

void TimeElapser::DropLastUpdateTime() { LastUpdateTime = Clock::Monotonic(); }

bool TimeElapser::TimeIsElapsed(float intervalInSeconds) {
    const auto now = Clock::Monotonic();
    const auto interval = TimeSpan::FromSeconds(intervalInSeconds);
    if (LastUpdateTime && *LastUpdateTime + interval >= now) return false;

    const bool keepsPace = LastUpdateTime && *LastUpdateTime + interval + interval >= now;
    // With an interval of 1 and a mark of 10, a check at 11.5 moves the mark to 11, and one at
    // 12.5 moves it to 12.5.
    LastUpdateTime = keepsPace ? *LastUpdateTime + interval : now;
    return true;
}

}  // namespace scorvex
