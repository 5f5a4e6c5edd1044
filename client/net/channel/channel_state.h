#pragma once

#include "client/net/async/async_queue.h"
#include "client/net/async/coroutine.h"
#include "client/net/channel/message_channel.h"
#include "client/net/logging/game_log.h"
#include "shared/server_api/message_windows.h"

namespace scorvex {

class WebSocketConnection;

/// The inside of a `MessageChannel`, which its transports share and keep alive while they run.
class ChannelState {
public:
    ChannelState();

    GameLog& Log;
    std::string ConnectionId;
    api::MessageInQueue InWindow;
    api::MessageOutQueue OutWindow;
    AsyncQueue<api::MessageEnvelope> IncomingMessages;
    Subject<> Reset;
    DateTime LastActivityTime;
    DateTime PingReceiveTime;
    DateTime ServerTime;
    bool IsDisposed = false;

    /// The WebSocket connection that has shaken hands and has not ended since; null while polling.
    std::shared_ptr<WebSocketConnection> CurrentConnection() const;
    /// Makes a connection current at the end of its handshake, and sends what the server has missed.
    void Resume(const std::shared_ptr<WebSocketConnection>& connection, std::int32_t lastKnownMessageNumber);

    /// Transports call this for every envelope, in order of arrival.
    void OnNewMessage(const api::MessageEnvelope& messageEnvelope, ConnectionTransport transport);
    /// Starts afresh when the server names another channel than ours.
    void AdoptConnectionId(const std::string& serverConnectionId);

    void UpdateActivityTime();
    void BecomeInactive();
    void Dispose();

private:
    void OnNumberedMessage(const api::MessageEnvelope& envelope);
    void OnPing(const api::PingRequest* pingRequest);
    void OnClose(const Value& message);
    /// Acknowledges up to the number, and queues again every envelope after it.
    void ResendMessagesTo(std::int32_t lastKnownMessageNumber, AsyncQueue<api::MessageEnvelope>& outMessages);

    std::weak_ptr<WebSocketConnection> webSocketConnection_;
};

/// The transports. Each runs one connection.
Coroutine<> WebSocketConnectAsync(std::shared_ptr<ChannelState> channel, Uri connectionAddress, TimeSpan timeout);
Coroutine<> HttpPollConnectAsync(std::shared_ptr<ChannelState> channel, Uri connectionAddress, TimeSpan timeout);

/// Null when the envelope holds no `T`.
template <class T>
const T* ContentAs(const api::MessageEnvelope& envelope) {
    const auto* record = envelope.Content.If<AnyRecord>();
    return record ? record->As<T>() : nullptr;
}

/// For log lines.
std::string ContentClassName(const api::MessageEnvelope& envelope);

}  // namespace scorvex
