#pragma once

#include <vector>

#include "base/record.h"

namespace scorvex::engine {

/// A number that changes with time, given at keys and straight between them: a particle system's speed over the
/// seconds since a flame was lit. Before the first key it holds the first value, after the last the last.
struct FloatCurve {
    static const RecordType& Table();

    struct Key {
        static const RecordType& Table();

        float Time = 0;
        float Value = 0;
    };

    /// In the order of their times.
    std::vector<Key> Keys;

    /// 0 without keys.
    float Evaluate(float time) const;
};

}  // namespace scorvex::engine
