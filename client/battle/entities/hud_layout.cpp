/*
 * Registers the abstract head panel with the component system, listing no fields.
 */
#include "client/battle/entities/hud_layout.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(HUDLayout, engine::Component)

}  // namespace scorvex
