#include "client/ui/scene/geometry.h"

#include "base/numerics.h"

namespace scorvex {

using engine::Vec3;

Vec3 Vector3Extend::From(Point point) { return {static_cast<float>(point.Y), 0, static_cast<float>(point.X)}; }

Point Vector3Extend::ToPoint(Vec3 position) { return {TruncateToInt(position.Z), TruncateToInt(position.X)}; }

float GetDeltaAngle(engine::Quat from, float to) {
    const Vec3 forward = from * Vec3::Forward();
    return engine::DeltaAngle(engine::ToDegrees(std::atan2(forward.X, forward.Z)), to);
}

float GetForwardAngle(const engine::Node& node) {
    const float angle = Angle(node.Forward(), Vec3::Forward());
    return Cross(node.Forward(), Vec3::Forward()).Y > 0 ? -angle : angle;
}

}  // namespace scorvex
