#pragma once

#include <cstring>

#include "engine/math/vector.h"

namespace scorvex::engine {

/// Four floats worked on at once. Each lane takes the very steps, in the same order, of the formula written for one
/// number, so the results are those of that formula to the bit, in a fraction of the instructions: nodes compose,
/// invert and turn their places with these every frame.
using Lanes = float __attribute__((ext_vector_type(4)));

inline Lanes LanesOf(Vec3 v) { return {v.X, v.Y, v.Z, 0}; }
inline Lanes LanesOf(const float* four) {
    Lanes lanes;
    std::memcpy(&lanes, four, sizeof lanes);
    return lanes;
}

/// The lanes of `a` turned one place to the left: x takes y, y takes z, z takes x.
inline Lanes YZX(Lanes a) { return __builtin_shufflevector(a, a, 1, 2, 0, 3); }
inline Lanes ZXY(Lanes a) { return __builtin_shufflevector(a, a, 2, 0, 1, 3); }

/// `glm::cross`, lane by lane: x is a.y * b.z - b.y * a.z, and so on round.
inline Lanes Cross(Lanes a, Lanes b) { return YZX(a) * ZXY(b) - YZX(b) * ZXY(a); }

}  // namespace scorvex::engine
