/*
 * Casts rays against the colliders that the world system holds, and works out where rays meet
 * boxes and level ground. `Raycast` and `RaycastAll` share one path: `IsHittable` filters,
 * `Intersect` gives the distance, and `maxDistance` is inclusive. Distances count in lengths of
 * the ray's direction, so they are world units when that has length 1.
 */
#include "engine/world/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/failures.h"
#include "engine/world/world.h"

namespace scorvex::engine {
namespace {

constexpr float Parallel = 1e-8f;

bool IsHittable(const Collider& collider, std::uint32_t layerMask) {
    // The shift binds before the `&`: for layer 3, a mask of 8 leaves 1 and is hit, while a mask
    // of 4 leaves 0.
    return collider.IsRunning() && !collider.IsTrigger && (layerMask >> collider.GetNode().Layer() & 1u) != 0;
}

}  // namespace

Node* RaycastHit::HitNode() const { return HitCollider ? &HitCollider->GetNode() : nullptr; }

const std::string& RaycastHit::Tag() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return HitCollider ? HitCollider->GetNode().Tag() : none;
}

void Collider::OnEnabled() { WorldSystem::Current(); }

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    // In the node's own space the box is square to the axes; the distance along the ray is the same there, measured
    // with the direction carried over unnormalised.
    const Mat4& toLocal = GetNode().WorldToLocal();
    const Vec3 origin = toLocal.TransformPoint(ray.Origin);
    const Vec3 direction = toLocal.TransformVector(ray.Direction);
    const Vec3 low = Center - Size * 0.5f;
    const Vec3 high = Center + Size * 0.5f;
    // Starts at 0, not below, so that a box behind the origin is missed and a ray that starts
    // inside one hits at 0.
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    const std::array<std::array<float, 4>, 3> axes{{{origin.X, direction.X, low.X, high.X},
                                                    {origin.Y, direction.Y, low.Y, high.Y},
                                                    {origin.Z, direction.Z, low.Z, high.Z}}};
    // Each axis narrows the stretch of the ray that lies between its two faces; what is left after
    // all three is inside the box. From z -5 along +z, a unit box about the origin gives 4.5 to
    // 5.5, and 4.5 is returned.
    for (const auto& [start, step, min, max] : axes) {
        // A ray along the faces never crosses them, so it either runs between them throughout or
        // misses; dividing by `step` would fail here.
        if (std::abs(step) < Parallel) {
            if (start < min || start > max) return std::nullopt;
            continue;
        }
        float near = (min - start) / step;
        float far = (max - start) / step;
        // A ray that runs towards lower values meets the `max` face first.
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

Bounds BoxCollider::WorldBounds() const {
    const Mat4& matrix = GetNode().LocalToWorld();
    const Vec3 half = Size * 0.5f;
    Bounds bounds{matrix.TransformPoint(Center), matrix.TransformPoint(Center)};
    // The bits of `i` choose the signs: 5 is +X, -Y, +Z. All eight corners are needed, since once
    // the node is turned any of them may lie outermost.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = matrix.TransformPoint(
            Center + Vec3{i & 1 ? half.X : -half.X, i & 2 ? half.Y : -half.Y, i & 4 ? half.Z : -half.Z});
        bounds.Min = {std::min(bounds.Min.X, corner.X), std::min(bounds.Min.Y, corner.Y),
                      std::min(bounds.Min.Z, corner.Z)};
        bounds.Max = {std::max(bounds.Max.X, corner.X), std::max(bounds.Max.Y, corner.Y),
                      std::max(bounds.Max.Z, corner.Z)};
    }
    return bounds;
}

namespace physics {

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : WorldSystem::Current().Colliders()) {
        if (!IsHittable(*collider, layerMask)) continue;
        const std::optional<float> distance = collider->Intersect(ray);
        // Of two at the same distance, the first in the collider list stays.
        if (distance && *distance <= maxDistance && (!nearest || *distance < nearest->Distance)) {
            nearest = RaycastHit{ray.At(*distance), *distance, collider};
        }
    }
    return nearest;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::size_t maxHits) {
    std::vector<RaycastHit> hits;
    if (maxHits == 0) return hits;
    for (Collider* collider : WorldSystem::Current().Colliders()) {
        if (!IsHittable(*collider, layerMask)) continue;
        const std::optional<float> distance = collider->Intersect(ray);
        if (distance && *distance <= maxDistance) hits.push_back({ray.At(*distance), *distance, collider});
    }
    // Sorted before the cut, or near hits late in the list would be lost. A stable sort keeps ties
    // in list order, so the first hit agrees with `Raycast`.
    std::ranges::stable_sort(hits, {}, &RaycastHit::Distance);
    if (hits.size() > maxHits) hits.resize(maxHits);
    return hits;
}

std::optional<Vec3> HitGround(const Ray& ray, float height) {
    // A level ray gives nothing, even one that lies in the plane.
    if (std::abs(ray.Direction.Y) < Parallel) return std::nullopt;
    // From a height of 10 with a direction Y of -0.5, the ground at 0 is 20 away; with +0.5 it
    // would be -20, behind the origin.
    const float distance = (height - ray.Origin.Y) / ray.Direction.Y;
    if (distance < 0) return std::nullopt;
    return ray.At(distance);
}

}  // namespace physics

}  // namespace scorvex::engine
