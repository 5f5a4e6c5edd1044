/*
 * Describes the matchmaker's messages to the wire code and registers them. Every table uses the
 * `Matchmaker` namespace, and the registered list repeats the same types, so a new message needs
 * an entry in both.
 */
#include "shared/server_api/matchmaker_messages.h"

#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// Members go by their own names, so a rename in the header reaches the wire. The two requests
// without data still list `Unused`.
SCORVEX_MESSAGE(wire_namespace::Matchmaker, FindMatchRequest, Type, MissionTemplateId, BotTemplateId)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, StopSearchingMatchRequest, Unused)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, GetMatchingStatusRequest, Unused)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, SetReadyRequest, IsReady)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, AcceptMatchRequest, IsAccepted, PlaycardIds, CarId)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, ChallengeResponse, Result)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, ChallengeRequest, OpponentId)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, MatchmakerStatusEvent, Time, MatchType, Status, QueueSize)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, MatchmakerMatchFoundEvent, Time, MatchId, MissionTemplateId, TimeToAccept)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, MatchmakerBattleIsCreatedEvent, Time, BattleRoomId, TimeToConnect)
SCORVEX_MESSAGE(wire_namespace::Matchmaker, MatchmakerDroppedFromQueueEvent, Time, DropReason)

void RegisterMatchmakerMessages(WireTypes& types) {
    // Kept by hand: a table above doesn't register its type by itself.
    types.Add<FindMatchRequest, StopSearchingMatchRequest, GetMatchingStatusRequest, SetReadyRequest,
              AcceptMatchRequest, ChallengeResponse, ChallengeRequest, MatchmakerStatusEvent, MatchmakerMatchFoundEvent,
              MatchmakerBattleIsCreatedEvent, MatchmakerDroppedFromQueueEvent>();
}

}  // namespace scorvex::api
