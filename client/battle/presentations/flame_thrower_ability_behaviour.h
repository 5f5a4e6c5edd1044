#pragma once

#include <vector>

#include "client/battle/presentations/base_ability_behaviour.h"
#include "engine/animation/curve.h"
#include "engine/world/particles.h"

namespace scorvex {

/// The flamethrower in the hand: its flame lights at `Fire`, and its particles run at the speed that the curve gives
/// for the seconds since.
class FlameThrower : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::Node> flame;
    std::vector<engine::OptionalHandle<engine::ParticleSystem>> particles;
    engine::FloatCurve playbackSpeed;

    bool isFire = false;
    float _time = 0;

    void Fire();

protected:
    void OnUpdate() override;
};

/// A fighter sweeps a flamethrower over the area: each target burns as the flame points at it, and whoever the flame
/// never pointed at burns when the animation ends.
class FlameThrowerAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    FlameThrowerAbilityBehaviour();

    // Animation events.
    void OnEquipFlameThrower();
    void OnFireFlame();
    void OnFireFlameComplete();
    void OnUnEquipFlameThrower();
    void OnFlameThrowerComplete();

    /// The prop, set by the template.
    engine::Handle<FlameThrower> weapon;
    bool isStartFlame = false;

    /// Whether the flame points at a unit position: within about 8 degrees, seen from above.
    bool IsAimedAt(engine::Vec3 unit) const;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    /// The sweep of the flame.
    void OnUpdate() override;

private:
    void Burn(const EventTarget& t);
};

}  // namespace scorvex
