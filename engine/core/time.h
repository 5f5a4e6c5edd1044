#pragma once

#include <cstdint>

namespace scorvex::engine {

/// Frame time, in seconds. It stands still within a frame and moves only when the engine steps.
class Time {
public:
    /// The length of this frame, times `Scale`.
    static float Delta() { return state_.Delta; }
    static float UnscaledDelta() { return state_.UnscaledDelta; }
    /// The sum of all deltas since the engine started.
    static double Now() { return state_.Now; }
    static double UnscaledNow() { return state_.UnscaledNow; }
    static std::int64_t Frame() { return state_.Frame; }

    /// How fast scaled time runs from the next frame on; 0 stops it.
    static float Scale() { return state_.Scale; }
    static void SetScale(float scale) { state_.Scale = scale > 0 ? scale : 0; }

private:
    friend class Engine;

    struct State {
        float Delta = 0;
        float UnscaledDelta = 0;
        double Now = 0;
        double UnscaledNow = 0;
        std::int64_t Frame = 0;
        float Scale = 1;
    };

    static State state_;
};

}  // namespace scorvex::engine
