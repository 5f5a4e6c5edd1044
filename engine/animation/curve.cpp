/*
 * Samples a piecewise-linear curve, holding the end values outside the keys and interpolating
 * between the two neighbours of the time inside them.
 */
#include "engine/animation/curve.h"

#include <algorithm>

namespace scorvex::engine {

SCORVEX_RECORD(FloatCurve::Key, Time, Value)
SCORVEX_RECORD(FloatCurve, Keys)

float FloatCurve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    if (time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // Finds the first key later than `time`; the clamps above leave one before it too.
    const auto after = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    const Key& to = *after;
    const Key& from = *(after - 1);
    const float span = to.Time - from.Time;
    // Two keys at one time make a step.
    if (span <= 0) return to.Value;
    return from.Value + (to.Value - from.Value) * ((time - from.Time) / span);
}

}  // namespace scorvex::engine
