#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"
#include "engine/core/handle.h"

namespace scorvex {

/// A barrage from the owner's weapon over an area: the owner turns to the nearest enemy and plays the ability's own
/// animation, with a muzzle effect on the weapon's muzzle; at the animation's damage event every target shows its
/// result at once, turns towards the shooter, and dodges if the barrage passed it by.
class BarrageAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    BarrageAbilityBehaviour();

    // Animation events.
    void OnDamageChange();
    void OnBarrageComplete();
    void OnShowShot() {}

    /// The muzzle effect, set by the template.
    engine::OptionalHandle<engine::Node> muzzle_template;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
