/*
 * Ties the C4 component to its placing base and adds no behaviour.
 */
#include "client/battle/presentations/plant_c4_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(PlantC4AbilityBehaviour, PlacingAbilityBehaviour)

}  // namespace scorvex
