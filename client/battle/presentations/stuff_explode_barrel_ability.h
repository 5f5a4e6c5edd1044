#pragma once

#include "client/battle/presentations/c4_explosion_ability.h"

namespace scorvex {

/// A gas barrel blowing up: as a C4 charge, but nobody is thrown up and no ability's light shows.
class StuffExplodeBarrelAbility final : public C4ExplosionAbility {
public:
    static const RecordType& Table();

protected:
    BlastLook Look() const override { return {.throwUp = false, .lighting = false}; }
    std::string DeferringAbilityId() const override { return "BarrelExplosion"; }
};

}  // namespace scorvex
