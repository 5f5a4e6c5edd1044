/*
 * Implements the scalar, vector, colour, rotation and matrix functions that are not inline in the
 * headers. Rotations are built, blended and read as angles through glm, while products and turned
 * vectors use the lane formulas. Directions too short to normalize become zero, and the rotation
 * builders test for exactly that.
 */
#include <algorithm>
#include <charconv>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/math/color.h"
#include "engine/math/lanes.h"
#include "engine/math/transform.h"

namespace scorvex::engine {
namespace {

constexpr float Tiny = 1e-5f;

glm::vec3 ToGlm(Vec3 v) { return {v.X, v.Y, v.Z}; }
// glm's constructor takes w first, while Quat stores it last.
glm::quat ToGlm(Quat q) { return {q.W, q.X, q.Y, q.Z}; }
Quat FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Expects a unit direction. Up serves unless the direction lies close to it, where the cross
// product would nearly vanish; then Right does.
Vec3 AnyPerpendicular(Vec3 direction) {
    return Cross(std::abs(direction.Y) < 0.9f ? Vec3::Up() : Vec3::Right(), direction).Normalized();
}

}  // namespace

float Repeat(float value, float length) {
    // Repeat(-30, 360) takes floor(-0.083) = -1 and gives 330. The clamp catches rounding, which
    // can still yield `length` itself.
    return length > 0 ? std::clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

float MoveTowards(float current, float target, float maxStep) {
    const float gap = target - current;
    return std::abs(gap) <= maxStep ? target : current + std::copysign(maxStep, gap);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20. A half turn comes out as 180.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

// Solves the spring exactly for the step instead of adding up small ones, so a long frame stays
// stable. The caller keeps `velocity` between calls. From 0 to 10 at rest, with smoothTime 1 and
// deltaTime 0.5, stiffness is 2, decay 0.368 and drift -10; the result is about 2.64 and the
// velocity 7.36.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const float offset = current - target;
    const float drift = (velocity + stiffness * offset) * deltaTime;
    const float nextOffset = (offset + drift) * decay;
    // A changed sign means the step went past the target, so it stops there.
    if (offset * nextOffset < 0) {
        velocity = 0;
        return target;
    }
    velocity = (velocity - stiffness * drift) * decay;
    return target + nextOffset;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.X, target.X, velocity.X, smoothTime, deltaTime),
            SmoothDamp(current.Y, target.Y, velocity.Y, smoothTime, deltaTime)};
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.X, target.X, velocity.X, smoothTime, deltaTime),
            SmoothDamp(current.Y, target.Y, velocity.Y, smoothTime, deltaTime),
            SmoothDamp(current.Z, target.Z, velocity.Z, smoothTime, deltaTime)};
}

Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > Tiny ? *this / length : Vec2{};
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    return length > Tiny ? *this / length : Vec3{};
}

// atan2 stays accurate near 0 and 180, where acos loses digits, and needs no unit vectors.
float Angle(Vec3 a, Vec3 b) { return ToDegrees(std::atan2(Cross(a, b).Length(), Dot(a, b))); }

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const std::size_t digits = text.size() > 4 ? 2 : 1;
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        // The end pointer must pass both digits, or a pair such as "1g" would be read as 1.
        if (std::from_chars(first, first + digits, channels[i], 16).ptr != first + digits) return std::nullopt;
        // Repeats the digit: 8 becomes 0x88, which is 136, so "#f80" reads as 255, 136, 0 with
        // alpha 255.
        if (digits == 1) channels[i] *= 17;
    }
    return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

Quat Quat::FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.Y, Vec3::Up()) * AngleAxis(degrees.X, Vec3::Right()) *
           AngleAxis(degrees.Z, Vec3::Forward());
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = axis.Normalized();
    return unit == Vec3{} ? Quat{} : FromGlm(glm::angleAxis(ToRadians(degrees), ToGlm(unit)));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = forward.Normalized();
    if (z == Vec3{}) return {};
    const Vec3 x = Cross(up, z).Normalized();
    // `up` runs along `forward` and fixes no sideways axis, so the direct turn is used.
    if (x == Vec3{}) return FromTo(Vec3::Forward(), z);
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(x), ToGlm(Cross(z, x)), ToGlm(z))));
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    const Vec3 axis = Cross(a, b);
    // Opposite directions have no cross product to turn about, yet need a half turn, for which any
    // perpendicular serves. Equal ones pass a zero axis on, and AngleAxis then turns nothing.
    const bool opposite = axis.Length() <= Tiny && Dot(a, b) < 0;
    return AngleAxis(Angle(a, b), opposite ? AnyPerpendicular(a) : axis);
}

Vec3 Quat::Euler() const {
    // Repeat may return 360 itself, which fmod brings to 0.
    const auto wrap = [](float radians) { return std::fmod(Repeat(ToDegrees(radians), 360), 360.0f); };
    const glm::mat3 m = glm::mat3_cast(ToGlm(*this));
    // glm indexes by column, then row: this is the y of the turned forward axis, negated. Rounding
    // could push it just past 1, where asin gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // Looking straight up or down, the turns about y and z are one and the same.
    if (std::abs(sinX) > 0.99999f) return {wrap(std::asin(sinX)), wrap(std::atan2(-m[0][2], m[0][0])), 0};
    return {wrap(std::asin(sinX)), wrap(std::atan2(m[2][0], m[2][2])), wrap(std::atan2(m[0][1], m[1][1]))};
}

Quat operator*(Quat a, Quat b) { return Product(a, b); }

Vec3 operator*(Quat rotation, Vec3 vector) {
    const Lanes turned = Turn(rotation, LanesOf(vector));
    return {turned.x, turned.y, turned.z};
}

Quat Slerp(Quat from, Quat to, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(from), ToGlm(to), Clamp01(t))));
}

Mat4 Mat4::Compose(Vec3 position, Quat rotation, Vec3 scale) { return Placement(position, rotation, scale); }

Mat4 Mat4::Inverse() const {
    const glm::mat4 matrix = glm::make_mat4(M.data());
    // Refuses a zero, subnormal, infinite or NaN determinant. The zero scale in Compose gives the
    // matrix that sends points to the origin.
    if (!std::isnormal(glm::determinant(matrix))) return Compose({}, {}, {});
    const glm::mat4 inverse = glm::inverse(matrix);
    Mat4 result;
    std::memcpy(result.M.data(), glm::value_ptr(inverse), sizeof result.M);
    return result;
}

Mat4 operator*(const Mat4& a, const Mat4& b) { return Product(a, b); }

}  // namespace scorvex::engine
