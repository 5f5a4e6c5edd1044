#pragma once

#include "client/net/rooms/room_client.h"
#include "shared/server_api/matchmaker_messages.h"

namespace scorvex {

/// The matchmaker's room. It publishes every event of the room on `Matchmaker`.
/// A promise fails when the player is dropped or stops; one that is replaced or outlives the room stays pending.
class MatchmakerClient final : public RoomClient {
public:
    static constexpr const char* Id = "Matchmaker";

    explicit MatchmakerClient(PlayerApi& playerApi);

    Promise<api::MatchmakerMatchFoundEvent> FindGame(api::MatchType matchType, Text missionTemplateId = {},
                                                     Text botTemplateId = {});
    Promise<api::MatchmakerBattleIsCreatedEvent> AcceptMatchRequest(bool isAccepted,
                                                                    SharedList<std::int32_t> playcardIds,
                                                                    std::int32_t carId);
    void SetReady(bool isReady);
    /// The answer is a `MatchmakerStatusEvent`.
    void RequestStatus();
    void StopSearchingMatch();

    void EmitEvent(const AnyOf<IEvent>& eventToEmit) override;

private:
    bool Handle(const AnyRecord& message) override;

    std::optional<Promise<api::MatchmakerMatchFoundEvent>> findGamePromise_;
    std::optional<Promise<api::MatchmakerBattleIsCreatedEvent>> acceptMatchPromise_;
};

}  // namespace scorvex
