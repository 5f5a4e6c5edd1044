/*
 * Carries messages between one room and the server, and ends the room's life exactly once.
 * Incoming content goes through AcceptMessageAsync to the subclass's Handle; outgoing content goes
 * through Sender, which refuses once the state has left STATE_LIVE. Dispose marks the state first,
 * then lets the subclass send its last messages, leaves the room and releases the signals.
 */
#include "client/net/rooms/room_client.h"

#include "base/class_name.h"
#include "client/net/logging/game_log.h"
#include "client/net/session/player_api.h"

namespace scorvex {

RoomClient::RoomClient(std::string roomId, PlayerApi& playerApi, const std::type_info& type)
    : RoomId(std::move(roomId)),
      className_(ClassName(type)),
      log_(GameLogManager::Default().GetLogger(type, LogGroup::GameCore)),
      playerApi_(playerApi) {
    playerApi.ConnectionLost.Connect(*this, [this](auto&, auto&) { OnConnectionLost(); });
    playerApi.ConnectionEstablished.Connect(*this, [this](auto&, auto&) { OnConnectionEstablished(); });
    log_.InfoFormat("{0}({1}) has been created.", className_, RoomId);
}

Promise<AnyRecord> RoomClient::AcceptMessageAsync(const Value& messageContent) {
    // Null content throws directly, while a failure in Handle comes back in the promise.
    if (messageContent.IsNull()) throw ArgumentNullException("messageContent");
    try {
        const auto* message = messageContent.If<AnyRecord>();
        // Content that is no record, or that Handle does not know, is logged and still counts as
        // accepted.
        if (!message || !Handle(*message))
            log_.WarnFormat("Unknown message type '{0}' received from server.", messageContent);
        return Promise<AnyRecord>::FromResult(nullptr);
    } catch (...) {
        return Promise<AnyRecord>::FromError(std::current_exception());
    }
}

void RoomClient::SendEvent(AnyRecord content) {
    RequireNotNull(content, "content");
    Sender().SendEvent(RoomId, std::move(content));
}

MessageSender& RoomClient::Sender() const {
    ThrowIfAbandoned();
    return playerApi_->Sender();
}

void RoomClient::SendLastEvent(AnyRecord content) {
    RequireNotNull(content, "content");
    // Goes round Sender, whose check would throw, because Dispose has already set STATE_DISPOSED
    // when OnLeaving runs.
    playerApi_->Sender().SendEvent(RoomId, std::move(content));
}

void RoomClient::ThrowIfAbandoned() const {
    if (IsAbandoned()) throw InvalidOperationException(className_ + " is abandoned and can't be used.");
}

void RoomClient::Dispose() {
    const auto self = weak_from_this().lock();  // the session lets go of it on the way
    // The exchange lets just one of several concurrent callers see a state other than
    // STATE_DISPOSED.
    const auto previous = state_.exchange(STATE_DISPOSED, std::memory_order_acq_rel);
    if (previous == STATE_DISPOSED) return;
    if (previous == STATE_LIVE) {
        OnLeaving();
        // Sent after OnLeaving, so that the last messages go out while the player is still in the
        // room.
        playerApi_->Sender().SendEvent(Lobby, api::LeaveRoomRequest{.RoomId = RoomId});
    }
    Release();
}

void RoomClient::Release() {
    playerApi_->ConnectionLost.Disconnect(*this);
    playerApi_->ConnectionEstablished.Disconnect(*this);
    try {
        Disposed.Raise(*this);
    } catch (...) {
        // A listener that throws must not keep the remaining cleanup from running.
        log_.Error("An error occurred while raising 'Disposed' event.", std::current_exception());
    }
    Disposed.Clear();
    log_.InfoFormat("{0}({1}) has been disposed.", className_, RoomId);
}

}  // namespace scorvex
