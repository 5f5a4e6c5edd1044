#pragma once

#include <cstdint>

#include "client/battle/presentations/reload_ability_behaviour.h"

namespace scorvex {

/// A reload with special bullets: the reload shows the effects that the ability applied, and the owner's next ranged
/// attack (and the use after it) is watched; when it scores a critical strike and misses nobody, the owner celebrates
/// right after that attack.
class HandfulBulletsAbilityBehaviour : public ReloadAbilityBehaviour {
public:
    static const RecordType& Table();

    HandfulBulletsAbilityBehaviour();

    /// The replacement of a watched use of the owner: the use as it is, and the celebration after a clean crit.
    SequencePtr OnShotReplace(const WrapperPtr& evt);
    SequencePtr OnCritHappens();

    // Animation events.
    void OnAnimCompleteHandfulBullets();

    /// The celebration's sound, of the animations' sounds.
    static constexpr const char* celebrationSound = "AbilityHandfulBulletsCheer";

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

    /// Watches the owner's next use: a "RangedAttack" only, or any.
    void WatchNextUse(bool rangedAttackOnly);

    std::int32_t tryCount = 1;
};

}  // namespace scorvex
