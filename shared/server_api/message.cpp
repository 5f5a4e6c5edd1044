/*
 * Defines the tables behind the three message families and the plain success reply.
 */
#include "shared/server_api/message.h"

#include "shared/server_api/message_tables.h"

namespace scorvex::api {

SCORVEX_RECORD(IRequest)
SCORVEX_RECORD(IResponse)
SCORVEX_TABLE(IEvent, .DerivedFrom<Self, scorvex::IEvent>())
SCORVEX_MESSAGE(wire_namespace::Api, SuccessResponse, Success)

}  // namespace scorvex::api
