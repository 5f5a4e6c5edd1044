#pragma once

#include "client/battle/presentations/single_attack_ability_behaviour.h"

namespace scorvex {

/// A poisoned shot: the ability's own animation ("Shot") in place of the weapon's attack. Its start event fires the
/// weapon and shows every target's result once, with the red light and caption; its end lets the sequence go on.
class PoisonBulletAbilityBehaviour : public SingleAttackAbilityBehaviour {
public:
    static const RecordType& Table();

    PoisonBulletAbilityBehaviour();

    void ShowEffects() override;

    // Animation events.
    void OnShotAnimationStart();
    void OnShotAnimationEnd();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The same, for the dart; its template gives it its own animation.
class PoisonDartAbilityBehaviour final : public PoisonBulletAbilityBehaviour {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
