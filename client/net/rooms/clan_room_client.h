#pragma once

#include "client/net/rooms/room_client.h"
#include "shared/server_api/clan_messages.h"

namespace scorvex {

/// The room of the player's clan. It keeps the clan's private information up to date, and publishes on `Clan`.
class ClanRoomClient final : public RoomClient {
public:
    static constexpr std::string_view RoomIdPrefix = "Clan_";

    ClanRoomClient(std::string roomId, PlayerApi& playerApi);

    /// Unless a refresh is forced, the last one asked for or received, even if that failed.
    Promise<Shared<api::PrivateClanInfo>> GetInfo(bool forceRefresh, TimeSpan timeout = {});
    Promise<api::SuccessResponse> JoinChat(bool silent, TimeSpan timeout = {});

    void EmitEvent(const AnyOf<IEvent>& eventToEmit) override;

private:
    bool Handle(const AnyRecord& message) override;

    std::optional<Promise<Shared<api::PrivateClanInfo>>> lastClanInfo_;
};

}  // namespace scorvex
