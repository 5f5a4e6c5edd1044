/*
 * Finds a point and a velocity on a chain of cubic curves: both check the points, pick one curve
 * with Locate and turn the result into world space.
 */
#include "client/ui/scene/bezier_spline.h"

#include <algorithm>
#include <span>

#include "engine/scene/fields.h"

namespace scorvex {
namespace {

using engine::Vec3;

/// One curve of a chain, and the place on it from 0 to 1.
struct Place {
    std::span<const Vec3> Curve;
    float Along = 0;
};

Place Locate(std::span<const Vec3> points, float t) {
    // With 7 points there are 2 curves: t 0.75 scales to 1.5, which is curve 1 at 0.5. At t 1 the
    // index is held at curve 1, so the place is its end, 1. Callers run CheckTemplate first,
    // because fewer than 4 points leave no curve to pick.
    const auto curves = (points.size() - 1) / 3;
    const float scaled = t > 0 ? std::min(t, 1.0f) * static_cast<float>(curves) : 0;
    const auto index = std::min(static_cast<std::size_t>(scaled), curves - 1);
    return {points.subspan(index * 3, 4), scaled - static_cast<float>(index)};
}

}  // namespace

SCORVEX_COMPONENT(BezierSpline, engine::Component, Points, Modes, Loop)

void BezierSpline::CheckTemplate() const {
    if (Points.size() < 4 || Points.size() % 3 != 1) {
        throw InvalidOperationException("A spline needs three points for each curve, and one more.");
    }
}

Vec3 BezierSpline::GetPoint(float t) const {
    CheckTemplate();
    const auto [p, u] = Locate(Points, t);
    const float v = 1 - u;
    return GetNode().TransformPoint(v * v * v * p[0] + 3 * v * v * u * p[1] + 3 * v * u * u * p[2] + u * u * u * p[3]);
}

Vec3 BezierSpline::GetVelocity(float t) const {
    CheckTemplate();
    const auto [p, u] = Locate(Points, t);
    const float v = 1 - u;
    const Vec3 local = 3 * v * v * (p[1] - p[0]) + 6 * v * u * (p[2] - p[1]) + 3 * u * u * (p[3] - p[2]);
    return GetNode().LocalToWorld().TransformVector(local);
}

}  // namespace scorvex
