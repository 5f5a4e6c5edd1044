/*
 * Measures, orders and prints points; lengths and angles are computed in floating point from the
 * integer coordinates.
 */
#include "shared/data/model/point.h"

#include <cmath>
#include <tuple>

#include <fmt/format.h>

#include "base/record.h"

namespace scorvex {

SCORVEX_WIRE_RECORD("Vantrel.Scorvex.GameParameters", Point, X, Y)

float Point::GetSqrMagnitude() const {
    // Converted before multiplying, as squaring a coordinate above 46340 would overflow 32 bits.
    const auto x = static_cast<float>(X);
    const auto y = static_cast<float>(Y);
    return x * x + y * y;
}

float Point::GetMagnitude() const { return std::sqrt(GetSqrMagnitude()); }

float Point::Distance(Point v1, Point v2) { return (v1 - v2).GetMagnitude(); }

float Point::AngleBetween(Point v1, Point v2) {
    if (v1 == v2) return 0;
    const Point step = v1 - v2;
    // X comes first, so the angle is measured from +Y: a step of (1, 0) gives pi/2.
    return static_cast<float>(std::atan2(static_cast<double>(step.X), static_cast<double>(step.Y)));
}

int Point::CompareTo(Point other) const {
    if (*this == other) return 0;
    // Equal lengths are settled by X, then Y: (3, 4) comes before (4, 3), both 25.
    return std::tuple(GetSqrMagnitude(), X, Y) < std::tuple(other.GetSqrMagnitude(), other.X, other.Y) ? -1 : 1;
}

std::string Point::ToString() const { return fmt::format("[{};{}]", X, Y); }

}  // namespace scorvex
