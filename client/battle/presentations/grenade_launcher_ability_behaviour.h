#pragma once

#include "client/battle/entities/explosions.h"
#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// The grenade launcher in the hand, with a grenade loaded that shows until it is fired.
class GranadeLauncher : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::Node> projectile;

    void Fire();

protected:
    void OnFirstFrame() override;
};

/// A fighter takes a grenade launcher, aims it at the main target and fires: the blast stands on the target cell at
/// once, throwing up whoever stands there, and striking the rest.
class GranadeLauncherAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    GranadeLauncherAbilityBehaviour();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    // Animation events.
    void OnEquipGranadeLauncher();
    void OnGranadeLauncherFire();
    void OnUnEquipGranadeLauncher();
    void OnGranadeLauncherComplete();

    // Set by the template.
    engine::Handle<scorvex::Explosion> explosion;
    engine::Handle<GranadeLauncher> weapon;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
