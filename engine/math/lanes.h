#pragma once

#include <cstring>

#include "engine/math/transform.h"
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

// The formulas below are those of `Quat` and `Mat4`, written here so that a node, which works them out for each place
// that it refreshes, has them inline rather than as calls that pass their numbers through memory.

/// `v` turned by `rotation` as glm turns it: v + (uv * w + uuv) * 2, where uv is the rotation's axis across v.
inline Lanes Turn(Quat rotation, Lanes v) {
    const Lanes axis = LanesOf(Vec3{rotation.X, rotation.Y, rotation.Z});
    const float w = rotation.W;
    const Lanes uv = Cross(axis, v);
    const Lanes uuv = Cross(axis, uv);
    return v + ((uv * w) + uuv) * 2.0f;
}

/// glm's product of two rotations, a lane for each of x, y, z and w: each sums its four products in glm's order, and
/// a product that glm takes away is added with its sign turned, which gives the same bits.
inline Quat Product(Quat a, Quat b) {
    const Lanes p{a.X, a.Y, a.Z, a.W};
    const Lanes q{b.X, b.Y, b.Z, b.W};
    const Lanes plus{1, 1, 1, -1};
    const Lanes first = p.wwww * q;
    const Lanes second = __builtin_shufflevector(p, p, 0, 1, 2, 0) * __builtin_shufflevector(q, q, 3, 3, 3, 0);
    const Lanes third = __builtin_shufflevector(p, p, 1, 2, 0, 1) * __builtin_shufflevector(q, q, 2, 0, 1, 1);
    const Lanes fourth = __builtin_shufflevector(p, p, 2, 0, 1, 2) * __builtin_shufflevector(q, q, 1, 2, 0, 2);
    const Lanes product = ((first + second * plus) + third * plus) - fourth;
    return {product.x, product.y, product.z, product.w};
}

/// `Mat4::Compose`: scales, then rotates, then moves.
inline Mat4 Placement(Vec3 position, Quat rotation, Vec3 scale) {
    const bool turned = rotation != Quat{};
    const auto column = [&](Vec3 unit, float scaled) {
        return (turned ? Turn(rotation, LanesOf(unit)) : LanesOf(unit)) * scaled;
    };
    const Lanes x = column(Vec3::Right(), scale.X);
    const Lanes y = column(Vec3::Up(), scale.Y);
    const Lanes z = column(Vec3::Forward(), scale.Z);
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.X, position.Y, position.Z, 1}};
}

/// The product of two matrices: each column sums a's columns by b's numbers in that column, a lane for each row.
inline Mat4 Product(const Mat4& a, const Mat4& b) {
    const Lanes a0 = LanesOf(&a.M[0]), a1 = LanesOf(&a.M[4]), a2 = LanesOf(&a.M[8]), a3 = LanesOf(&a.M[12]);
    Mat4 product;
    for (std::size_t column = 0; column < 16; column += 4) {
        const Lanes sum = a0 * b.M[column] + a1 * b.M[column + 1] + a2 * b.M[column + 2] + a3 * b.M[column + 3];
        std::memcpy(&product.M[column], &sum, sizeof sum);
    }
    return product;
}

}  // namespace scorvex::engine
