#pragma once

#include "client/net/rooms/world_room_client.h"
#include "shared/server_api/battle_room_messages.h"

namespace scorvex {

/// The room of one battle. Commands go to the server at once, and its heartbeat shows up a stale world.
/// It publishes on `Tactical` and `TacticalCommand`.
class BattleRoomClient final : public WorldRoomClient {
public:
    BattleRoomClient(std::string roomId, PlayerApi& playerApi);

    /// The server's first word on how the battle has ended.
    const Promise<api::BattleResolutionEvent> Resolution;

    /// Absent until the server has introduced the battle.
    SharedList<api::OpponentInfo> Opponents() const { return initialization_ ? initialization_->Opponents : nullptr; }

    void ReloadWorld(bool force) override;

private:
    bool Handle(const AnyRecord& message) override;
    void SendGameWorldUpdate(const WorldUpdate& update) override;
    void RequestMissedUpdates() override;
    void PublishWorldState() override;

    void OnInitialization(const api::BattleInitializationEvent& event);
    void OnHeartbeat(const api::BattleHeartbeatEvent& event);
    void OnResolution(const api::BattleResolutionEvent& event);
    template <class PresenceEvent>
    void OnPresenceChanged(const PresenceEvent& event);
    void RequestWorldState(Text lastKnownRevision);

    std::optional<api::BattleInitializationEvent> initialization_;
};

}  // namespace scorvex
