#pragma once

#include <atomic>

#include "client/net/channel/channel_state.h"
#include "client/net/sockets/web_socket.h"

namespace scorvex {

/// One WebSocket, as two queues of envelopes. It counts as connected from its creation until the first `Disconnect`.
class WebSocketConnection {
public:
    static std::shared_ptr<WebSocketConnection> Open(std::shared_ptr<ChannelState> owner, const Uri& address);

    AsyncQueue<api::MessageEnvelope> SendQueue;
    AsyncQueue<api::MessageEnvelope> ReceiveQueue;

    static constexpr std::int32_t STATE_CONNECTED = 0;
    static constexpr std::int32_t STATE_DISCONNECTED = 1;

    /// Succeeds when the socket opens, and fails when it cannot.
    const Promise<>& Opening() const { return opening_; }
    bool IsConnected() const { return connectionState_.load(std::memory_order_acquire) == STATE_CONNECTED; }
    /// Whether an envelope of type `Close` has arrived.
    bool IsClosedFromServer() const { return isClosedFromServer_; }
    /// The failure with which the socket ended, if it did.
    const std::exception_ptr& SocketError() const { return socketError_; }

    /// Closes the socket and both queues, dropping what they hold. Only the first call, from whichever thread, does
    /// anything.
    void Disconnect();
    /// First hands the socket everything in the send queue.
    void FlushAndDisconnect();

private:
    WebSocketConnection(std::shared_ptr<ChannelState> owner, const Uri& address);

    static Coroutine<> WatchSocketAsync(std::shared_ptr<WebSocketConnection> self);
    static Coroutine<> SendMessagesAsync(std::shared_ptr<WebSocketConnection> self);

    void Handle(const WebSocket::Event& event);
    void OnMessage(const WebSocket::Event& event);
    void Send(const api::MessageEnvelope& envelope);
    /// Whether the server has confirmed a numbered envelope since it was queued.
    bool IsAcknowledged(const api::MessageEnvelope& envelope) const;
    /// Names the connection in log lines.
    std::string ConnectionId() const;

    std::shared_ptr<ChannelState> owner_;
    Uri url_;
    WebSocket webSocket_;
    GameLog& log_;
    Promise<> opening_;
    /// The send loop's take from the queue, until it has been sent.
    std::optional<Promise<api::MessageEnvelope>> nextToSend_;
    std::exception_ptr socketError_;
    /// The last failure of the socket or of a send.
    std::exception_ptr error_;
    std::atomic<std::int32_t> connectionState_ = STATE_CONNECTED;
    bool isClosedFromServer_ = false;
};

}  // namespace scorvex
