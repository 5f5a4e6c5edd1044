#pragma once

#include <cstdint>
#include <vector>

#include "base/enums.h"
#include "engine/scene/component.h"

namespace scorvex {

/// How a joint's control points stand. The curves are drawn through the points as they are placed, so that is the one
/// mode there is.
enum class BezierControlPointMode : std::int32_t { Free };
SCORVEX_ENUM(BezierControlPointMode, Free)

/// A chain of cubic curves in its node's space, along which markers move.
class BezierSpline final : public engine::Component {
public:
    static const RecordType& Table();

    /// Both are in world space, for `t` from 0 to 1 over the whole chain.
    engine::Vec3 GetPoint(float t) const;
    engine::Vec3 GetVelocity(float t) const;

    void CheckTemplate() const override;

    /// Three for each curve, and one more.
    std::vector<engine::Vec3> Points;
    /// One for each joint: the first point, and the last one of each curve.
    std::vector<BezierControlPointMode> Modes;
    /// Whether the chain closes on itself.
    bool Loop = false;
};

}  // namespace scorvex
