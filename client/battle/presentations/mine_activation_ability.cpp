/*
 * Ties the component to the C4 blast, whose behaviour it inherits.
 */
#include "client/battle/presentations/mine_activation_ability.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(MineActivationAbility, C4ExplosionAbility)

}  // namespace scorvex
