/*
 * Registers the barrel blast as a component derived from the C4 one.
 */
#include "client/battle/presentations/stuff_explode_barrel_ability.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(StuffExplodeBarrelAbility, C4ExplosionAbility)

}  // namespace scorvex
