#pragma once

#include <array>

#include "engine/math/vector.h"

namespace scorvex::engine {

/// A rotation; the default turns nothing. `a * b` turns by `b`, then by `a`.
struct Quat {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 1;

    /// Turns about z, then x, then y.
    static Quat FromEuler(Vec3 degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat FromTo(Vec3 from, Vec3 to);

    /// The angles of `FromEuler`, each in 0..360.
    Vec3 Euler() const;
    constexpr Quat Inverse() const { return {-X, -Y, -Z, W}; }

    friend constexpr bool operator==(Quat, Quat) = default;
};

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat rotation, Vec3 vector);
/// Blends along the shortest arc; `t` is limited to 0..1.
Quat Slerp(Quat from, Quat to, float t);

/// A 4x4 matrix, stored column by column; the identity by default.
struct Mat4 {
    std::array<float, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// Scales, then rotates, then moves.
    static Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

    constexpr Vec3 Translation() const { return {M[12], M[13], M[14]}; }
    constexpr Vec3 TransformVector(Vec3 v) const {
        return {M[0] * v.X + M[4] * v.Y + M[8] * v.Z, M[1] * v.X + M[5] * v.Y + M[9] * v.Z,
                M[2] * v.X + M[6] * v.Y + M[10] * v.Z};
    }
    constexpr Vec3 TransformPoint(Vec3 point) const { return TransformVector(point) + Translation(); }
    /// A matrix that collapses space has no inverse, and gives one that maps every point to the origin.
    Mat4 Inverse() const;

    friend constexpr bool operator==(const Mat4&, const Mat4&) = default;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace scorvex::engine
