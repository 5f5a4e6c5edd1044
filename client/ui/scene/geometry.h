#pragma once

#include "engine/scene/node.h"
#include "shared/data/model/point.h"

namespace scorvex {

/// A grid's X runs along the scene's z axis, and its Y along the x axis.
namespace Vector3Extend {

engine::Vec3 From(Point point);
/// Truncates toward zero.
Point ToPoint(engine::Vec3 position);

}  // namespace Vector3Extend

/// The shortest turn, in degrees, from the heading of `from` to the heading `to`.
float GetDeltaAngle(engine::Quat from, float to);
/// The angle between a node's forward direction and the world's; negative when the node looks to the left.
float GetForwardAngle(const engine::Node& node);

/// A copy of `mesh` whose `Vertices` are scaled and then moved.
template <class Mesh>
Mesh TransformMesh(Mesh mesh, engine::Vec3 offsetVector, float scale) {
    for (engine::Vec3& vertex : mesh.Vertices) vertex = vertex * scale + offsetVector;
    return mesh;
}

}  // namespace scorvex
