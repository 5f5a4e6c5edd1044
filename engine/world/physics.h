#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"

namespace scorvex::engine {

class Collider;

struct RaycastHit {
    Vec3 Point;
    float Distance = 0;
    Handle<Collider> HitCollider;
    Node* HitNode() const;
    /// The tag of the node that was hit.
    const std::string& Tag() const;
};

/// A shape that rays and pointers hit, and that reports what enters it when it is a trigger.
class Collider : public Component {
public:
    static const RecordType& Table();

    bool IsTrigger = false;

    /// The distance along `ray` to the shape, if it is hit.
    virtual std::optional<float> Intersect(const Ray& ray) const = 0;
    virtual Bounds WorldBounds() const = 0;
    /// The numbers that the shape is made of in its node's space: with the node's place they are all that
    /// `Intersect` and `WorldBounds` read.
    virtual std::array<float, 6> Shape() const = 0;

protected:
    void OnEnabled() override;
};

/// A box in its node's space.
class BoxCollider final : public Collider {
public:
    static const RecordType& Table();

    Vec3 Center;
    Vec3 Size{1, 1, 1};

    std::optional<float> Intersect(const Ray& ray) const override;
    Bounds WorldBounds() const override;
    std::array<float, 6> Shape() const override { return {Center.X, Center.Y, Center.Z, Size.X, Size.Y, Size.Z}; }
};

/// Components on a collider's node hear of the pointer: the world's answer to the interface's pointer listeners. The
/// pointer goes through the main camera, and enters nothing while it is over a canvas.
class IWorldPointerListener {
public:
    virtual ~IWorldPointerListener() = default;
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

/// Components on a trigger's node, or on the node that enters it, hear of each other.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

/// Rays against the colliders of the running scene. Triggers are not hit.
namespace physics {

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = ~0u);
/// At most `maxHits`, the nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::size_t maxHits);
/// Where `ray` meets the horizontal plane at `height`, if it does.
std::optional<Vec3> HitGround(const Ray& ray, float height = 0);

}  // namespace physics

}  // namespace scorvex::engine
