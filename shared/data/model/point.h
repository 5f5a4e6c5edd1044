#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace scorvex {

class RecordType;

/// A cell of the tactical map, or the step between two cells. Arithmetic wraps around.
struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    static const Point Zero;
    static const RecordType& Table();

    float GetSqrMagnitude() const;
    float GetMagnitude() const;
    static float Distance(Point v1, Point v2);
    /// The direction from `v2` to `v1` in radians: 0 along +Y, pi/2 along +X.
    static float AngleBetween(Point v1, Point v2);

    /// Orders by squared length, then by X, then by Y.
    int CompareTo(Point other) const;
    std::int32_t GetHashCode() const { return X ^ Y; }
    std::string ToString() const;

    friend constexpr bool operator==(Point, Point) = default;
    friend std::strong_ordering operator<=>(Point a, Point b) { return a.CompareTo(b) <=> 0; }

    friend constexpr Point operator+(Point a, Point b) {
        return Wrap(std::int64_t{a.X} + b.X, std::int64_t{a.Y} + b.Y);
    }
    friend constexpr Point operator-(Point a, Point b) {
        return Wrap(std::int64_t{a.X} - b.X, std::int64_t{a.Y} - b.Y);
    }
    friend constexpr Point operator-(Point a) { return Point{} - a; }
    friend constexpr Point operator*(Point a, std::int32_t factor) {
        return Wrap(std::int64_t{a.X} * factor, std::int64_t{a.Y} * factor);
    }
    friend constexpr Point operator*(std::int32_t factor, Point a) { return a * factor; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }

private:
    static constexpr Point Wrap(std::int64_t x, std::int64_t y) {
        return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
};

inline constexpr Point Point::Zero{};

}  // namespace scorvex

/// Not `GetHashCode`, which would put a whole diagonal of the map into one bucket.
template <>
struct std::hash<scorvex::Point> {
    std::size_t operator()(scorvex::Point point) const noexcept {
        return static_cast<std::size_t>(point.X) * 8191 + static_cast<std::size_t>(point.Y);
    }
};
