#pragma once

#include "client/net/bus/session_events.h"
#include "client/net/rooms/world_room_client.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

/// The player's own room: the strategy world, notifications, rewards and the way into a battle.
/// It publishes on `Strategy` and `StrategyCommand`, and its sync state on `Ui`.
class PlayerRoomClient final : public WorldRoomClient {
public:
    static constexpr TimeSpan WorldStateRequestTimeout = TimeSpan::FromSeconds(20);
    /// Commands are gathered for this long before they are sent, at most so many to a message.
    static constexpr TimeSpan FlushDelay = TimeSpan::FromSeconds(2);
    static constexpr std::size_t MaxBatchSize = 100;

    PlayerRoomClient(std::string roomId, PlayerApi& playerApi);

    Promise<> LoadWorld(const IServiceProvider& iServiceProvider) override;
    /// Always forced.
    void ReloadWorld(bool force) override;

    /// Asks for the battle that is running, if there is one.
    Promise<api::BattleRoomResponse> RequestBattleRoom(TimeSpan timeout = {});
    Promise<api::BattleRoomResponse> StartCampaignMission(const Text& campaignMissionId,
                                                          std::vector<std::int32_t> playcardItemIds,
                                                          std::int32_t carItemId, TimeSpan timeout = {});
    /// The feed starts strictly after `fromTime`.
    Promise<api::NotificationFeedResponse> RequestNotifications(std::optional<DateTime> fromTime,
                                                                std::optional<DateTime> toTime,
                                                                std::optional<std::int32_t> limitCount,
                                                                TimeSpan timeout = {});
    Promise<api::PendingRewardsResponse> RequestPendingRewards(TimeSpan timeout = {});
    Promise<api::SuccessResponse> ClaimReward(const Text& pendingRewardId, TimeSpan timeout = {});
    Promise<api::TournamentRatingResponse> RequestTournamentRating(TimeSpan timeout = {});
    /// Sends the commands that wait, then asks for what the server has done since; the server may take that moment to
    /// do what it had been waiting to do, such as placing the gang in its first league.
    void CatchUp();

private:
    bool Handle(const AnyRecord& message) override;
    void ChangeSyncState(SyncState state) override;
    void SendGameWorldUpdate(const WorldUpdate& update) override;
    void RequestMissedUpdates() override;
    void PublishWorldState() override;
    void OnLeaving() override;

    void OnUpdate(const api::player_room::GameWorldUpdateEvent& worldUpdate);
    void RequestWorldState();
    void OnWorldStateRequestCompleted(const Promise<api::SuccessResponse>& request);
    void FlushWorldUpdates(bool isLeaving = false);

    std::vector<api::player_room::GameWorldUpdateRequest> worldUpdateSendQueue_;
    std::optional<Promise<>> worldUpdateSendTask_;
    UiPlayRoomSyncStateChangedEvent uiPlayRoomSyncStateChangedEvent_;
};

}  // namespace scorvex
