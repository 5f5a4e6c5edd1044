#pragma once

#include "base/enums.h"

namespace scorvex::engine {

/// What happens at the ends of something that scrolls.
enum class ScrollEnds {
    Elastic,  ///< It can be pulled past them, and springs back.
    Clamped,
    Endless,
};
SCORVEX_ENUM(ScrollEnds, Elastic, Clamped, Endless)

/// Scrolling along one axis, in any unit: following a pointer, coasting after it and springing back.
struct ScrollMotion {
    struct Range {
        float Min = 0;
        float Max = 0;
        /// The length of the view, which sets how far the ends give.
        float View = 1;
        ScrollEnds Ends = ScrollEnds::Elastic;

        float Clamp(float position) const;
    };

    float Position = 0;
    /// In units a second.
    float Velocity = 0;

    void Grab();
    /// The pointer has come `distance` since `Grab`.
    void Pull(float distance, const Range& range);
    /// Once a frame while it is held, to learn how fast it goes.
    void Track(float seconds);
    /// Once a frame while it is free. `glide` is the part of its speed that is left after a second.
    void Coast(float seconds, float glide, const Range& range);

private:
    float grabbedAt_ = 0;
    float trackedAt_ = 0;
};

}  // namespace scorvex::engine
