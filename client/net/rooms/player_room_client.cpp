/*
 * Runs the strategy world over the player's room: it routes the server's messages to the world
 * logic of WorldRoomClient, asks for snapshots and sends the player's commands back. Commands that
 * ran locally wait in a queue, which is sent when a delay ends, before missed updates are asked
 * for, or when the room is left. A snapshot is requested in one message and arrives in another, so
 * the reply to the request only tells whether to try again. The remaining methods are plain
 * requests that return the server's answer as a promise.
 */
#include "client/net/rooms/player_room_client.h"

#include <algorithm>

#include "base/log.h"
#include "client/net/bus/world_events.h"

namespace scorvex {

using namespace api::player_room;

PlayerRoomClient::PlayerRoomClient(std::string roomId, PlayerApi& playerApi)
    : WorldRoomClient(std::move(roomId), playerApi, typeid(PlayerRoomClient), MessageBroker::StrategyCommand,
                      MessageBroker::Strategy) {
    // In a constructor body this virtual call reaches the override of this class, so `Ui` hears of
    // the first state too. LoadWorld accepts no state but Created.
    ChangeSyncState(SyncState::Created);
}

void PlayerRoomClient::ChangeSyncState(SyncState state) {
    // The base goes first, so that a listener on `Ui` that asks the room for its state already
    // gets the new one.
    WorldRoomClient::ChangeSyncState(state);
    uiPlayRoomSyncStateChangedEvent_.SyncState = state;
    MessageBroker::Ui.Publish(uiPlayRoomSyncStateChangedEvent_);
}

bool PlayerRoomClient::Handle(const AnyRecord& message) {
    if (const auto* state = message.As<GameWorldStateEvent>()) {
        OnGameWorldState(*state->GameWorld, state->GameTime, state->IsCheatsEnabled);
    } else if (const auto* update = message.As<GameWorldUpdateEvent>()) {
        OnUpdate(*update);
    } else if (message.Is<api::PlayerNotificationAddedEvent>() || message.Is<api::PlayerChallengedEvent>()) {
        log_.DebugFormat("{0} event received. Value: {1}", message.GetTable().Name(), message);
        EmitEvent(AnyOf<IEvent>(message));
    } else if (message.Is<api::ServerMessageEvent>()) {
        // Only logged: unlike the notifications above, it is not published on the bus.
        log_.DebugFormat("ServerMessageEvent {0}", message);
    } else {
        return false;
    }
    return true;
}

void PlayerRoomClient::OnUpdate(const GameWorldUpdateEvent& worldUpdate) {
    // Thrown inside Handle, this reaches the caller of AcceptMessageAsync as a failed promise. The
    // chain of updates is keyed by revision, so an update without a target has no place in it.
    if (!worldUpdate.ToRevision) throw ArgumentException("worldUpdate.ToRevision can't be null", "ToRevision");
    log_.DebugFormat("{0} event received. FromRevision: {1}, ToRevision: {2}, Command: {3}.", "GameWorldUpdateEvent",
                     worldUpdate.FromRevision, worldUpdate.ToRevision, worldUpdate.Command);
    OnGameWorldUpdate(worldUpdate);
}

// Loading the world.

Promise<> PlayerRoomClient::LoadWorld(const IServiceProvider& iServiceProvider) {
    log_.Debug("LoadWorld");
    return WorldRoomClient::LoadWorld(iServiceProvider);
}

void PlayerRoomClient::ReloadWorld(bool) {
    const auto revision = GameWorld ? GameWorld->Revision() : "";
    // There is no world on the first load, so the warning is for a world that is being replaced.
    if (GameWorld) {
        log_.WarnFormat("Player GameWorld revision '{0}'[{1}] is out of sync. Requesting state from server.", revision,
                        GetSyncState());
    }
    log_.Debug("ReloadWorld force");
    // GameWorld itself stays in place and readable until the snapshot arrives. Its disposed
    // processor is what makes OnGameWorldState rebuild even if the snapshot has the same revision.
    AbandonWorld();
    log_.Debug("ReloadWorld GameWorldStateRequest world revision : " + revision);
    RequestWorldState();
}

void PlayerRoomClient::RequestWorldState() {
    // The response says only whether the request was accepted. The world comes separately as a
    // GameWorldStateEvent, through Handle.
    SendRequestAsync<api::SuccessResponse>(GameWorldStateRequest(), WorldStateRequestTimeout)
        .ContinueWith(*this, [this](const auto& request) { OnWorldStateRequestCompleted(request); });
}

void PlayerRoomClient::OnWorldStateRequestCompleted(const Promise<api::SuccessResponse>& request) {
    // A timeout counts as an error, and the result is read only when there is none. With success
    // there is nothing to do here, since OnGameWorldState changes the state.
    const bool isAllOk = !request.HasErrors() && request.GetResult().Success;
    log_.DebugFormat("OnWorldStateRequestCompleted - all ok:{0}", isAllOk);
    if (isAllOk) return;

    // Once there is a world, it is the request after the next reconnection that makes up for this one.
    const bool isLoading = GetSyncState() == SyncState::Loading;
    log_.DebugFormat("OnWorldStateRequestCompleted - syncState != SyncState.Loading:{0}", !isLoading);
    if (!isLoading || IsAbandoned()) return;
    log_.Debug("GameWorld load timeout or failure. Retrying...");
    RequestWorldState();
}

void PlayerRoomClient::RequestMissedUpdates() {
    // The channel keeps the order, so whatever the server does on the request follows the commands sent before it.
    FlushWorldUpdates();
    // The revision already includes the player's own queued commands, so the server must get those
    // first to recognise it. GameWorld must not be null: CatchUp checks it, and a reconnection
    // counts only if there was a world when the connection was lost.
    SendEvent(GameWorldStateRequest{.LastKnownRevision = GameWorld->Revision()});
}

void PlayerRoomClient::CatchUp() {
    // In Conflict or Error a whole snapshot has already been asked for, so updates from the
    // current revision would be of no use.
    if (!GameWorld || IsAbandoned() || GetSyncState() == SyncState::Conflict || GetSyncState() == SyncState::Error)
        return;
    RequestMissedUpdates();
}

void PlayerRoomClient::PublishWorldState() {
    MessageBroker::Strategy.Publish(
        StrategyGameWorldStateEvent{.GameWorld = GameWorld, .CommandProcessor = CommandProcessor});
}

// Sending commands.

void PlayerRoomClient::SendGameWorldUpdate(const WorldUpdate& update) {
    worldUpdateSendQueue_.push_back({{}, update.Link()});
    // The first command starts the delay and later ones join it: commands at 0, 0.5 and 1.9
    // seconds leave together at 2. A flush in between does not stop the delay, so a command at 1.5
    // seconds, after a flush at 1, also leaves at 2.
    if (worldUpdateSendTask_ && !worldUpdateSendTask_->IsCompleted()) return;
    worldUpdateSendTask_ = Promise<>::Delayed(FlushDelay)
                               .ContinueWith(*this, [this](const Promise<>&) { FlushWorldUpdates(); })
                               .LogErrors();
}

void PlayerRoomClient::FlushWorldUpdates(bool isLeaving) {
    const auto send = [&](AnyRecord update) {
        // While leaving, the room is already marked as disposed and SendEvent would throw.
        isLeaving ? SendLastEvent(std::move(update)) : SendEvent(std::move(update));
    };
    // The queue is emptied before anything is sent, so no command is taken twice. An empty queue,
    // as when the delay ends after an earlier flush, sends nothing.
    const auto queue = std::exchange(worldUpdateSendQueue_, {});
    if (queue.size() == 1) return send(queue.front());
    // With 250 commands this sends batches of 100, 100 and 50, in the order in which they ran.
    // With 101 the last batch holds a single command.
    for (std::span rest(queue); !rest.empty();) {
        const auto batch = rest.first(std::min(rest.size(), MaxBatchSize));
        rest = rest.subspan(batch.size());
        send(BatchGameWorldUpdatesRequest{.Updates = std::vector(batch.begin(), batch.end())});
    }
}

void PlayerRoomClient::OnLeaving() {
    // The player has already seen these commands succeed.
    try {
        FlushWorldUpdates(true);
    } catch (const Exception& failure) {
        // Swallowed so that Dispose still goes on to leave the room and release it.
        log_.Warn("The last commands could not be sent.", failure);
    }
}

// Other requests.

Promise<api::BattleRoomResponse> PlayerRoomClient::RequestBattleRoom(TimeSpan timeout) {
    return SendRequestAsync<api::BattleRoomResponse>(api::BattleRoomRequest(), timeout);
}

Promise<api::BattleRoomResponse> PlayerRoomClient::StartCampaignMission(const Text& campaignMissionId,
                                                                        std::vector<std::int32_t> playcardItemIds,
                                                                        std::int32_t carItemId, TimeSpan timeout) {
    RequireNotNull(campaignMissionId, "campaignMissionId");
    // Bad arguments throw at once, before a request is made, instead of failing the promise.
    if (playcardItemIds.empty()) throw ArgumentOutOfRangeException("playcardItemIds");
    const api::StartCampaignMissionRequest request{
        .CampaignMissionId = campaignMissionId, .PlaycardItemIds = std::move(playcardItemIds), .CarItemId = carItemId};
    return SendRequestAsync<api::BattleRoomResponse>(request, timeout);
}

Promise<api::NotificationFeedResponse> PlayerRoomClient::RequestNotifications(std::optional<DateTime> fromTime,
                                                                              std::optional<DateTime> toTime,
                                                                              std::optional<std::int32_t> limitCount,
                                                                              TimeSpan timeout) {
    // One tick later, so that a caller can pass the time of the last notification it has: from
    // tick 1000 the request asks for 1001 onwards. Without a value the start stays open.
    if (fromTime) fromTime = *fromTime + TimeSpan::FromTicks(1);
    const api::NotificationFeedRequest request{.FromTime = fromTime, .ToTime = toTime, .LimitCount = limitCount};
    return SendRequestAsync<api::NotificationFeedResponse>(request, timeout);
}

Promise<api::PendingRewardsResponse> PlayerRoomClient::RequestPendingRewards(TimeSpan timeout) {
    return SendRequestAsync<api::PendingRewardsResponse>(api::PendingRewardsRequest(), timeout);
}

Promise<api::SuccessResponse> PlayerRoomClient::ClaimReward(const Text& pendingRewardId, TimeSpan timeout) {
    RequireNotNull(pendingRewardId, "pendingRewardId");
    return SendRequestAsync<api::SuccessResponse>(api::ClaimRewardRequest{.PendingRewardId = pendingRewardId}, timeout);
}

Promise<api::TournamentRatingResponse> PlayerRoomClient::RequestTournamentRating(TimeSpan timeout) {
    return SendRequestAsync<api::TournamentRatingResponse>(api::TournamentRatingRequest(), timeout);
}

}  // namespace scorvex
