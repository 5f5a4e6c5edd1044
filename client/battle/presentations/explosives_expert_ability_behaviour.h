#pragma once

#include "client/battle/presentations/deferred_death_ability_behaviour.h"

namespace scorvex {

/// An explosives expert throws its grenade as it dies: the owner's death, when its grenade's use waits behind it,
/// plays the grenade's whole presentation first and then the death. Its own use is shown as the default one.
class ExplosivesExpertAbilityBehaviour final : public DeferredDeathAbilityBehaviour {
public:
    static const RecordType& Table();

    static constexpr const char* GrenadeAbilityId = "ItemGrenadeF1";

protected:
    SequencePtr DeferredDeath(const WrapperPtr& e) override;
};

}  // namespace scorvex
