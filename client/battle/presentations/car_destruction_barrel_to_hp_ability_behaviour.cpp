/*
 * Only registers the component with its base, listing no fields.
 */
#include "client/battle/presentations/car_destruction_barrel_to_hp_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(CarDestructionBarrelToHPAbilityBehaviour, BaseAbilityBehaviour)

}  // namespace scorvex
