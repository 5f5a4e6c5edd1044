/*
 * Ties each figure type to its parent in the component records.
 */
#include "client/battle/view/dynamic_object.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(IDynamicObject, engine::Component)
SCORVEX_COMPONENT(ICharacter, IDynamicObject)

}  // namespace scorvex
