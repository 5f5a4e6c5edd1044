#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"

namespace scorvex {

class Explosion;

/// The launcher in a fighter's hands, which flies its rocket to a unit position in a fifth of a second, whatever the
/// distance, and sets off its explosion there.
class RPG final : public engine::Component {
public:
    static const RecordType& Table();

    /// The rocket, a child of the launcher until it is fired.
    engine::Handle<engine::Node> projectile;
    /// The explosion's template, pooled under its name.
    engine::Handle<engine::Node> explosion;
    /// Raised once the rocket has arrived.
    engine::Signal<> OnTargeted;
    /// The battle view, whose node is the map's root.
    engine::Handle<TacticalViewInstance> world;
    /// Progress a second.
    float speed = 5;

    /// Sends the rocket off from where it is to `targetUnit`.
    void Fire(engine::Vec3 targetUnit);
    bool IsFlying() const { return _isFire; }

protected:
    void OnUpdate() override;

private:
    void Arrive();

    bool _isFire = false;
    engine::Vec3 _targetPos;
    engine::Vec3 _startPosition;
    float _time = 0;
};

/// A rocket launcher: the fighter turns to the cell, takes the launcher into its hands, fires, and the targets show
/// what the blast did when the rocket lands. The sequence holds until then, even when the animation puts the launcher
/// away first.
class RPGAbilityBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    RPGAbilityBehaviour();

    /// The launcher's template, with its rocket and explosion.
    engine::Handle<engine::Node> rpg;

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;
    void ShowEffects() override;

    // Animation events.
    void OnEquipRPG();
    void OnRPGFire();
    void OnUnEquipRPG();
    void OnRPGComplete();
    /// The rocket has landed.
    void OnTargeted();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// The launcher put away while its rocket still flies; it goes when the rocket lands.
    engine::Handle<engine::Node> _putAway;
    bool _landed = true;
};

}  // namespace scorvex
