#pragma once

#include <vector>

#include "client/battle/scene/pool.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/world/physics.h"

namespace scorvex {

/// Shows its objects while anything is inside its collider, whatever it is, and hides them when something leaves.
class TriggerCollider final : public engine::Component, public engine::ITriggerListener {
public:
    static const RecordType& Table();

    std::vector<engine::OptionalHandle<engine::Node>> objectsForActivation;

    /// Every object of the list that is still there goes on or off.
    void Activate(bool value);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OnCreated() override;
};

/// Two points that the scene sets, a line between them.
class Line final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Vec3 p0;
    engine::Vec3 p1;
};

/// The hole an explosion leaves, which goes back to its pool after its time as every short-lived effect does. It is
/// warmed like the explosions, so it stays on its node's `AutoDestroy`, which sends a warming copy back at once.
class AfterExplosionHole final : public engine::Component, public IWarmed {
public:
    static const RecordType& Table();

    void SetIsWarming(bool warming) override;
};

}  // namespace scorvex
