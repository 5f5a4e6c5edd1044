/*
 * Ties the mine component to its placing base and adds no behaviour.
 */
#include "client/battle/presentations/mine_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(MineAbilityBehaviour, PlacingAbilityBehaviour)

}  // namespace scorvex
