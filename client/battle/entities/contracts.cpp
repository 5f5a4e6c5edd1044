/*
 * Registers the four battle interfaces as components, each naming its base and none listing any
 * fields.
 */
#include "client/battle/entities/contracts.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(IDynamicObject, engine::Component)
SCORVEX_COMPONENT(ICharacter, IDynamicObject)
SCORVEX_COMPONENT(IWeapon, engine::Component)
SCORVEX_COMPONENT(ICharacterMovement, engine::Component)

}  // namespace scorvex
