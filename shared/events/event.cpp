/*
 * Defines the tables of both markers, deriving `ITrackedEvent` from `IEvent`.
 */
#include "shared/events/event.h"

namespace scorvex {

SCORVEX_TABLE(IEvent)
SCORVEX_TABLE(ITrackedEvent, .DerivedFrom<Self, IEvent>())

}  // namespace scorvex
