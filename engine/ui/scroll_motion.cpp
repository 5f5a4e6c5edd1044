#include "engine/ui/scroll_motion.h"

#include "engine/math/vector.h"

namespace scorvex::engine {
namespace {

/// How readily an end gives way at first.
constexpr float Give = 0.55f;
constexpr float SpringSeconds = 0.1f;
/// The speed follows the pointer's within about this time.
constexpr float TrackSeconds = 0.06f;
/// Movement ends below this part of the view, or of the view a second.
constexpr float Rest = 0.002f;

}  // namespace

float ScrollMotion::Range::Clamp(float position) const {
    return Ends == ScrollEnds::Endless ? position : std::clamp(position, Min, std::max(Min, Max));
}

void ScrollMotion::Grab() {
    grabbedAt_ = trackedAt_ = Position;
    Velocity = 0;
}

void ScrollMotion::Pull(float distance, const Range& range) {
    const float wanted = grabbedAt_ + distance;
    Position = range.Clamp(wanted);
    if (range.Ends != ScrollEnds::Elastic || !(range.View > 0)) return;
    // The further past the end, the less it gives, and never a whole view.
    const float excess = (wanted - Position) * Give;
    Position += excess * range.View / (std::abs(excess) + range.View);
}

void ScrollMotion::Track(float seconds) {
    if (seconds <= 0) return;
    Velocity = Lerp(Velocity, (Position - std::exchange(trackedAt_, Position)) / seconds, seconds / TrackSeconds);
}

void ScrollMotion::Coast(float seconds, float glide, const Range& range) {
    if (seconds <= 0) return;
    const float end = range.Clamp(Position);
    if (Position != end && range.Ends == ScrollEnds::Elastic) {
        Position = SmoothDamp(Position, end, Velocity, SpringSeconds, seconds);
        if (std::abs(Position - end) > range.View * Rest / 4 && range.Clamp(Position) != Position) return;
        Position = end;
        Velocity = 0;
        return;
    }

    Velocity *= std::pow(Clamp01(glide), seconds);
    if (std::abs(Velocity) < range.View * Rest) Velocity = 0;
    Position += Velocity * seconds;
    if (range.Ends == ScrollEnds::Clamped && range.Clamp(Position) != Position) {
        Position = range.Clamp(Position);
        Velocity = 0;
    }
}

}  // namespace scorvex::engine
