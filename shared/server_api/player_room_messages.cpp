/*
 * Binds the records of a player's own room to the player room wire namespace and hands their types
 * to the registry of wire types. It works in two steps: a table for each record lists the fields
 * that take part in the exchange, and one registration call then names the same records as types.
 * A new record therefore goes into both places, and a new member has to be listed in its record's
 * table. Requests and responses share the tables' form with events and with plain records such as
 * PendingRewardInfo, which has no message base.
 */
#include "shared/server_api/player_room_messages.h"

#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// The listed names are the struct's members, so renaming a member means changing its table entry
// too. GameWorldUpdateRequest declares no fields of its own and lists inherited ones. Its time is
// called GameTime, while GameWorldUpdateEvent uses Timestamp, so the two tables can't be swapped
// for each other.
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, player_room::GameWorldStateRequest, LastKnownRevision)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, player_room::GameWorldStateEvent, GameWorld, GameTime, IsCheatsEnabled)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, player_room::GameWorldUpdateRequest, FromRevision, ToRevision, GameTime,
                Command)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, player_room::BatchGameWorldUpdatesRequest, Updates)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, player_room::GameWorldUpdateEvent, FromRevision, ToRevision, Timestamp,
                UpdatedAt, Command)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, BattleRoomResponse, BattleRoomId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, BattleRoomRequest, Unused)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, StartCampaignMissionRequest, CampaignMissionId, PlaycardItemIds, CarItemId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerChallengedEvent, ChallengerId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PendingRewardInfo, Id, Origin, Items, ExpirationTime, Message)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PendingRewardsResponse, Rewards)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PendingRewardsRequest, Unused)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, ClaimRewardRequest, PendingRewardId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, TournamentRatingResponse, TournamentId, Participants)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, TournamentRatingRequest, Unused)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, NotificationFeedResponse, Messages)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, NotificationFeedRequest, FromTime, ToTime, LimitCount)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerNotificationAddedEvent, message)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, ServerMessageEvent, Message, ServerTime, Countdown)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerInvitedToClanEvent, ClanId, InvitedByProfileId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerAppliedToClanEvent, ClanId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerRejectedByClanEvent, ClanId, RejectingProfileId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerJoinedToClanEvent, ClanId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerKickedFromClanEvent, ClanId, KickedByProfileId)
SCORVEX_MESSAGE(wire_namespace::PlayerRoom, PlayerClanRankChangedEvent, ClanId, ChangedByProfileId, OldRank, NewRank)

void RegisterPlayerRoomMessages(WireTypes& types) {
    // The list matches the tables above, record for record. The player_room qualifier has to stay,
    // as it picks this room's world records. TournamentRatingInfo and NotificationMessageInfo,
    // which two of the responses carry in lists, are absent here because RegisterProfileMessages
    // adds them.
    types.Add<player_room::GameWorldStateRequest, player_room::GameWorldStateEvent, player_room::GameWorldUpdateRequest,
              player_room::BatchGameWorldUpdatesRequest, player_room::GameWorldUpdateEvent, BattleRoomResponse,
              BattleRoomRequest, StartCampaignMissionRequest, PlayerChallengedEvent, PendingRewardInfo,
              PendingRewardsResponse, PendingRewardsRequest, ClaimRewardRequest, TournamentRatingResponse,
              TournamentRatingRequest, NotificationFeedResponse, NotificationFeedRequest, PlayerNotificationAddedEvent,
              ServerMessageEvent, PlayerInvitedToClanEvent, PlayerAppliedToClanEvent, PlayerRejectedByClanEvent,
              PlayerJoinedToClanEvent, PlayerKickedFromClanEvent, PlayerClanRankChangedEvent>();
}

}  // namespace scorvex::api
