#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"
#include "engine/world/particles.h"

namespace scorvex {

/// The shocker in the hand: an electric arc from its tip to the target cell while it fires.
class Shocker : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::ParticleSystem> lighting;
    /// The battle view, set before each firing.
    engine::Handle<TacticalViewInstance> world;

    void Fire(engine::Vec3 orthoPosition);
    void Stop();

    /// How far the arc reaches, along its node's forward axis, for a target `distance` away from its tip.
    static float ArcLength(float distance);
};

/// A fighter takes a shocker, aims it at the main target and shocks it: the target reels, and every target shows
/// the effects, statuses and deaths of the shock.
class ShockerAbilityBehaviiour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    ShockerAbilityBehaviiour();

    void Cancel() override;

    // Animation events.
    void OnEquipShocker();
    void OnShockerFire();
    void OnShockerFireStop();
    void OnUnEquipShocker();
    void OnShockerComplete();

    // Set by the template.
    engine::Handle<engine::Node> electroEffect;
    engine::Handle<Shocker> weapon;

    engine::Handle<engine::Node> _eEffect;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
