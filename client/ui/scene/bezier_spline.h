#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace scorvex {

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
};

}  // namespace scorvex
