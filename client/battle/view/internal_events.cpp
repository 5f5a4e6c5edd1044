/*
 * Defines the record tables behind the battle view's own queued events.
 */
#include "client/battle/view/internal_events.h"

namespace scorvex {

SCORVEX_RECORD(NewRoundDetect)
SCORVEX_RECORD(InternalEvent, sourceId, targetId)
SCORVEX_RECORD(InternalRotateEntityEvent, sourceId, targetId, angle)

}  // namespace scorvex
