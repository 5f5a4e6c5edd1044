#pragma once

#include <cmath>

#include "base/numerics.h"

// Space is left-handed: x to the right, y up, z forward (into the screen). Angles are in degrees.
namespace scorvex::engine {

inline constexpr float Pi = 3.14159265358979323846f;

constexpr float ToRadians(float degrees) { return degrees * (Pi / 180); }
constexpr float ToDegrees(float radians) { return radians * (180 / Pi); }

/// Blends numbers, vectors or colours; `t` may lie outside 0..1.
template <class T>
constexpr T LerpUnclamped(T from, T to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(T from, T to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between `from` and `to`, in 0..1; 0 for an empty range.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Wraps `value` into 0..length.
float Repeat(float value, float length);
float MoveTowards(float current, float target, float maxStep);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
/// One step of a critically damped spring that reaches `target` in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

struct Vec2 {
    float X = 0;
    float Y = 0;

    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return X * X + Y * Y; }
    /// The same direction at length 1; zero stays zero.
    Vec2 Normalized() const;

    friend constexpr bool operator==(Vec2, Vec2) = default;
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.X, -a.Y}; }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.X * b.X, a.Y * b.Y}; }
    friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.X * k, a.Y * k}; }
    friend constexpr Vec2 operator*(float k, Vec2 a) { return a * k; }
    friend constexpr Vec2 operator/(Vec2 a, float k) { return {a.X / k, a.Y / k}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float k) { return *this = *this * k; }
};

struct Vec3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }

    constexpr Vec2 XY() const { return {X, Y}; }
    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return X * X + Y * Y + Z * Z; }
    /// The same direction at length 1; zero stays zero.
    Vec3 Normalized() const;

    friend constexpr bool operator==(Vec3, Vec3) = default;
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.X, -a.Y, -a.Z}; }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    friend constexpr Vec3 operator*(Vec3 a, float k) { return {a.X * k, a.Y * k, a.Z * k}; }
    friend constexpr Vec3 operator*(float k, Vec3 a) { return a * k; }
    friend constexpr Vec3 operator/(Vec3 a, float k) { return {a.X / k, a.Y / k, a.Z / k}; }
    constexpr Vec3& operator+=(Vec3 other) { return *this = *this + other; }
    constexpr Vec3& operator-=(Vec3 other) { return *this = *this - other; }
    constexpr Vec3& operator*=(float k) { return *this = *this * k; }
};

constexpr Vec3 WithZ(Vec2 point, float z = 0) { return {point.X, point.Y, z}; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.X * b.X + a.Y * b.Y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
/// The unsigned angle between two directions, 0..180.
float Angle(Vec3 a, Vec3 b);

/// The same spring for each axis: for a camera that follows, or its zoom.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace scorvex::engine
