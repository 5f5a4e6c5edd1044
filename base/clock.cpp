/*
 * Routes each reading of the time through one atomic pointer, which picks a replacement or the
 * device's clock. `Source` loads it anew on every call, so a swap takes effect at the next
 * reading, and a `Stopwatch` running across it subtracts readings of two clocks.
 */
#include "base/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace scorvex {
namespace {

template <class ChronoClock>
TimeSpan SinceEpoch() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return {std::chrono::duration_cast<Ticks>(ChronoClock::now().time_since_epoch()).count()};
}

class DeviceClock final : public IClock {
public:
    DateTime UtcNow() const override { return DateTime::UnixEpoch + SinceEpoch<std::chrono::system_clock>(); }
    TimeSpan Monotonic() const override { return SinceEpoch<std::chrono::steady_clock>(); }

    TimeSpan UtcOffset(DateTime utc) const override {
        const std::time_t seconds = utc.ToUnixSeconds();
        std::tm local{};
        // `tm_gmtoff` is in seconds east of UTC and includes daylight saving at that moment. A
        // failed conversion counts as UTC.
        return localtime_r(&seconds, &local) ? TimeSpan{local.tm_gmtoff * TimeSpan::TicksPerSecond} : TimeSpan::Zero;
    }
};

constinit const DeviceClock deviceClock;
constinit std::atomic<const IClock*> replacement = nullptr;

const IClock& Source() {
    const auto* clock = replacement.load();
    return clock ? *clock : deviceClock;
}

}  // namespace

DateTime Clock::UtcNow() { return Source().UtcNow(); }
DateTime Clock::Now() { return UtcNow().ToLocalTime(); }
TimeSpan Clock::Monotonic() { return Source().Monotonic(); }
TimeSpan Clock::UtcOffset(DateTime utc) { return Source().UtcOffset(utc); }
// The pointer is borrowed, so `clock` must outlive its use as the source.
const IClock* Clock::Replace(const IClock* clock) { return replacement.exchange(clock); }

}  // namespace scorvex
