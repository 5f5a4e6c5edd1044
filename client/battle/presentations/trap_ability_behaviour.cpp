/*
 * Registers the component under its placing base, adding no behaviour of its own.
 */
#include "client/battle/presentations/trap_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(TrapAbilityBehaviour, PlacingAbilityBehaviour)

}  // namespace scorvex
