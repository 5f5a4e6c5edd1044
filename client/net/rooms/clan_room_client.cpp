/*
 * Keeps the clan's details in one cached promise and passes the room's events on to the `Clan`
 * bus. `GetInfo` fills the cache on demand, messages that tell of a change refresh it, and details
 * pushed by the server replace it. Fetched details are announced on the same bus, so subscribers
 * hear of them whichever way they came.
 */
#include "client/net/rooms/clan_room_client.h"

#include "base/log.h"
#include "client/net/bus/message_broker.h"

namespace scorvex {
namespace {

using ClanInfoPromise = Promise<Shared<api::PrivateClanInfo>>;

// Relies on the order of the enum: both ends and everything between them count, so a type inserted
// there also sets off a refresh.
bool ChangesMembership(api::ClanMessageType type) {
    return type >= api::ClanMessageType::MemberInvited && type <= api::ClanMessageType::MemberUpdated;
}

// `GetResult` raises a failed fetch before anything is published.
Shared<api::PrivateClanInfo> Announce(const Promise<api::PrivateClanResponse>& answer) {
    const auto& clan = answer.GetResult().Clan;
    MessageBroker::Clan.Publish(api::PrivateClanInfoUpdatedEvent{.NewClanInfo = clan});
    return clan;
}

}  // namespace

ClanRoomClient::ClanRoomClient(std::string roomId, PlayerApi& playerApi)
    : RoomClient(std::move(roomId), playerApi, typeid(ClanRoomClient)) {}

ClanInfoPromise ClanRoomClient::GetInfo(bool forceRefresh, TimeSpan timeout) {
    // The promise is kept rather than its value, so callers who ask during a fetch share one
    // request.
    if (!lastClanInfo_ || forceRefresh) {
        // A `RoomId` must be the prefix followed by the clan's id: if the prefix were "clan:",
        // "clan:42" would give "42".
        const api::GetPrivateClanInfoRequest request{.ClanId = RoomId.substr(RoomIdPrefix.size())};
        lastClanInfo_ = SendRequestAsync<api::PrivateClanResponse>(request, timeout).ContinueWith(Announce).LogErrors();
    }
    return *lastClanInfo_;
}

Promise<api::SuccessResponse> ClanRoomClient::JoinChat(bool silent, TimeSpan timeout) {
    return SendRequestAsync<api::SuccessResponse>(api::ClanJoinChatRequest{.Silent = silent}, timeout);
}

void ClanRoomClient::EmitEvent(const AnyOf<IEvent>& eventToEmit) { MessageBroker::Clan.Publish(eventToEmit); }

bool ClanRoomClient::Handle(const AnyRecord& message) {
    const auto name = message.GetTable().Name();
    if (const auto* posted = message.As<api::ClanChatMessagePostedEvent>()) {
        log_.DebugFormat("{0} event received. Message:\r\n{1}.", name, posted->Message);
        // Refreshing before publishing means that a subscriber who calls `GetInfo` gets the new
        // promise, not the old details.
        if (ChangesMembership(posted->Message->Type)) GetInfo(true);
        MessageBroker::Clan.Publish(*posted);
    } else if (const auto* motto = message.As<api::ClanChatMessageOfTheDayChangedEvent>()) {
        log_.DebugFormat("{0} event received. Message:\r\n{1}.", name, motto->Message);
        MessageBroker::Clan.Publish(*motto);
    } else if (const auto* update = message.As<api::ClanUpdatedEvent>()) {
        log_.DebugFormat("{0} event received. Update:\r\n{1}.", name, *update);
        GetInfo(true);
        MessageBroker::Clan.Publish(*update);
    } else if (const auto* cooldown = message.As<api::ClanPlaycardRequestCooldownEvent>()) {
        log_.DebugFormat("{0} event received. Cooldown:\r\n{1}.", name, cooldown->Cooldown);
        MessageBroker::Clan.Publish(*cooldown);
    } else if (const auto* pushed = message.As<api::PrivateClanInfoUpdatedEvent>()) {
        log_.DebugFormat("{0} event received.", name);
        // Needs no request, as the event brings the details. A fetch still under way will announce
        // its answer but leaves this cache entry alone.
        lastClanInfo_ = ClanInfoPromise::FromResult(pushed->NewClanInfo);
        MessageBroker::Clan.Publish(*pushed);
    } else {
        return false;
    }
    return true;
}

}  // namespace scorvex
