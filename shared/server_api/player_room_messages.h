#pragma once

#include "shared/commands/command.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/server_api/message.h"
#include "shared/server_api/profile_messages.h"
#include "shared/server_api/world_update.h"
#include "shared/world/snapshot.h"

// What travels in a player's own room: the strategy world, notifications, rewards and the way into a battle.
namespace scorvex::api {

// The battle room has records of the same names.

namespace player_room {

/// The state itself comes as an event. The revision is absent when the world is to be loaded afresh.
struct GameWorldStateRequest : IRequestFor<SuccessResponse> {
    Text LastKnownRevision;
    static const RecordType& Table();
};

struct GameWorldStateEvent : IEvent {
    Shared<SerializableGameWorld> GameWorld;
    TimeSpan GameTime;
    bool IsCheatsEnabled = false;
    static const RecordType& Table();
};

/// A command that the client has run.
struct GameWorldUpdateRequest : IRequestFor<SuccessResponse>, WorldUpdateLink {
    static const RecordType& Table();
};

struct BatchGameWorldUpdatesRequest : IRequestFor<SuccessResponse> {
    SharedList<GameWorldUpdateRequest> Updates;
    static const RecordType& Table();
};

/// One link of the world's revision chain. `Timestamp` is the game time at which the command runs.
struct GameWorldUpdateEvent : IEvent {
    Text FromRevision;
    Text ToRevision;
    TimeSpan Timestamp;
    DateTime UpdatedAt;
    Shared<scorvex::Command> Command;
    static const RecordType& Table();
};

}  // namespace player_room

// Battles.

/// The id is absent when no battle is running.
struct BattleRoomResponse : IResponse {
    Text BattleRoomId;
    static const RecordType& Table();
};

struct BattleRoomRequest : IRequestFor<BattleRoomResponse> {
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

struct StartCampaignMissionRequest : IRequestFor<BattleRoomResponse> {
    Text CampaignMissionId;
    SharedList<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;
    static const RecordType& Table();
};

struct PlayerChallengedEvent : IEvent {
    Text ChallengerId;
    static const RecordType& Table();
};

// Rewards and tournaments.

struct PendingRewardInfo {
    Text Id;
    ItemOrigin Origin{};
    Shared<Dictionary<std::string, std::int32_t>> Items;
    DateTime ExpirationTime;
    Text Message;
    static const RecordType& Table();
};

struct PendingRewardsResponse : IResponse {
    SharedList<PendingRewardInfo> Rewards;
    static const RecordType& Table();
};

struct PendingRewardsRequest : IRequestFor<PendingRewardsResponse> {
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

struct ClaimRewardRequest : IRequestFor<SuccessResponse> {
    Text PendingRewardId;
    static const RecordType& Table();
};

struct TournamentRatingResponse : IResponse {
    Text TournamentId;
    SharedList<TournamentRatingInfo> Participants;
    static const RecordType& Table();
};

struct TournamentRatingRequest : IRequestFor<TournamentRatingResponse> {
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

// Notifications, and what they can hold.

struct NotificationFeedResponse : IResponse {
    SharedList<NotificationMessageInfo> Messages;
    static const RecordType& Table();
};

struct NotificationFeedRequest : IRequestFor<NotificationFeedResponse> {
    std::optional<DateTime> FromTime;
    std::optional<DateTime> ToTime;
    std::optional<std::int32_t> LimitCount;
    static const RecordType& Table();
};

/// The member is in lower case on the wire.
struct PlayerNotificationAddedEvent : IEvent {
    Shared<NotificationMessageInfo> message;
    static const RecordType& Table();
};

/// Before a shutdown, `Countdown` is the time left.
struct ServerMessageEvent : IEvent {
    Text Message;
    DateTime ServerTime;
    TimeSpan Countdown;
    static const RecordType& Table();
};

struct PlayerInvitedToClanEvent : IEvent {
    Text ClanId;
    Text InvitedByProfileId;
    static const RecordType& Table();
};

struct PlayerAppliedToClanEvent : IEvent {
    Text ClanId;
    static const RecordType& Table();
};

struct PlayerRejectedByClanEvent : IEvent {
    Text ClanId;
    Text RejectingProfileId;
    static const RecordType& Table();
};

struct PlayerJoinedToClanEvent : IEvent {
    Text ClanId;
    static const RecordType& Table();
};

struct PlayerKickedFromClanEvent : IEvent {
    Text ClanId;
    Text KickedByProfileId;
    static const RecordType& Table();
};

struct PlayerClanRankChangedEvent : IEvent {
    Text ClanId;
    Text ChangedByProfileId;
    std::int32_t OldRank = 0;
    std::int32_t NewRank = 0;
    static const RecordType& Table();
};

void RegisterPlayerRoomMessages(WireTypes& types);

}  // namespace scorvex::api
