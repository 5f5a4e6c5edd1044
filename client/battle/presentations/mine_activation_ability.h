#pragma once

#include "client/battle/presentations/c4_explosion_ability.h"

namespace scorvex {

/// A personnel mine going off under a foot: as a C4 charge, but it throws every damaged target up, and the held-back
/// death waits for the next frame.
class MineActivationAbility final : public C4ExplosionAbility {
public:
    static const RecordType& Table();

protected:
    BlastLook Look() const override { return {.throwUpEverywhere = true, .result = ActionStatus::NextFrame}; }
    std::string DeferringAbilityId() const override { return "PersonnelMineExplosion"; }
};

}  // namespace scorvex
