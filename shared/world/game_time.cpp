/*
 * Keeps a clock's span from going negative by passing each new value through one check, and works
 * out where the running cycle began.
 */
#include "shared/world/game_time.h"

#include "base/failures.h"

namespace scorvex {
namespace {

TimeSpan NotNegative(TimeSpan span, const char* parameter) {
    if (span.Ticks < 0) throw ArgumentOutOfRangeException(parameter);
    return span;
}

}  // namespace

GameTime::GameTime(TimeSpan gameTime) : gameTime_(NotNegative(gameTime, "gameTime")) {}

void GameTime::SetSpan(TimeSpan value) { gameTime_ = NotNegative(value, "value"); }

TimeSpan GameTime::CompensateSkipedCycles(TimeSpan lastCycleTime, TimeSpan cycleTime) const {
    return CompensateSkipedCycles(gameTime_, lastCycleTime, cycleTime);
}

TimeSpan GameTime::CompensateSkipedCycles(TimeSpan currentTime, TimeSpan lastCycleTime, TimeSpan cycleTime) {
    const auto cycle = cycleTime.Ticks;
    if (cycle <= 0) throw ArgumentOutOfRangeException("cycleTime");
    const auto last = NotNegative(lastCycleTime, "lastCycleTime").Ticks;
    const auto now = NotNegative(currentTime, "currentTime").Ticks;
    // A clock that is behind the last start also ends here, so the answer never moves backwards.
    if (now - last < cycle) return lastCycleTime;
    const auto phase = last % cycle;
    // With last 25, cycle 10 and now 58, the phase is 5, 53 % 10 is 3, and the answer is 55.
    return TimeSpan::FromTicks(now - (now - phase) % cycle);
}

std::string GameTime::ToString() const { return "Game Time: " + gameTime_.ToString(); }

}  // namespace scorvex
