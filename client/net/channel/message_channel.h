#pragma once

#include "base/reactive.h"
#include "client/net/async/promise.h"
#include "client/net/http/uri.h"
#include "shared/server_api/channel_messages.h"

namespace scorvex {

class ChannelState;

enum class ConnectionTransport : std::int32_t { WebSockets, HttpPolling };
SCORVEX_ENUM(ConnectionTransport, WebSockets, HttpPolling)

/// What the session's connection events carry.
struct ConnectionEventArgs {
    ConnectionTransport Transport{};

    std::string ToString() const { return "Established via " + EnumName(Transport); }
};

/// The server has ended the channel for good, so there is no point in connecting again.
class ConnectionClosedException final : public InvalidOperationException {
public:
    ConnectionClosedException() : InvalidOperationException("Connection has been closed from server.") {}
};

/// The reliable, ordered, two-way path to the game server. It outlives its connections: what the server has not
/// acknowledged is sent again over the next one, and what arrives is handed out in order, exactly once.
/// For the main thread. It may be disposed or destroyed from any of its own callbacks.
class MessageChannel {
public:
    static constexpr TimeSpan PingTimeout = TimeSpan::FromSeconds(30);
    static constexpr TimeSpan MaxInactivityWindow = TimeSpan::FromSeconds(10);
    static constexpr TimeSpan MinPushDelay = TimeSpan::FromSeconds(1);
    static constexpr TimeSpan MaxPushDelay = TimeSpan::FromSeconds(3);

    MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;
    ~MessageChannel();

    /// Runs one connection; one at a time. The promise succeeds when it ends normally and fails when it breaks.
    /// A time-out of zero or less means none.
    Promise<> Connect(const Uri& connectionAddress, ConnectionTransport transport, TimeSpan timeout);

    /// Numbers a request, response or event, sees to its delivery, and returns its number.
    std::int32_t SendMessage(api::MessageEnvelope messageEnvelope);
    /// The next envelope in the server's order; one call at a time. Fails once the channel is disposed.
    Promise<api::MessageEnvelope> ReceiveMessageAsync();

    /// The time in the server's last ping, moved on by the local clock.
    DateTime ServerTime() const;
    DateTime LastActivityTime() const;
    bool IsActive() const;
    bool IsDisposed() const;

    /// Raised when the server has lost the channel's state. Unacknowledged envelopes are gone, and numbers restart.
    const Observable<>& Reset() const;

    /// What is already queued on an open WebSocket still goes out, as far as the socket lets it.
    void Dispose();

private:
    std::shared_ptr<ChannelState> state_;
};

}  // namespace scorvex
