/*
 * Gives users of the channel a thin shell around a shared `ChannelState`. The transports and the
 * ping watch hold that state and not the shell, so the shell may go while they are suspended, and
 * disposing the state tells them to stop. Sending needs no connection: an envelope enters the send
 * window first, and whichever transport runs next takes it from there.
 */
#include "client/net/channel/message_channel.h"

#include "base/clock.h"
#include "client/net/channel/channel_state.h"
#include "client/net/channel/web_socket_connection.h"

namespace scorvex {
namespace {

Coroutine<> PingTimeoutCheckAsync(std::shared_ptr<ChannelState> channel) {
    while (!channel->IsDisposed) {
        // Only a connection that has finished its handshake is current, so neither polling nor a
        // handshake in progress can be cut off here.
        if (const auto connection = channel->CurrentConnection();
            connection && Clock::UtcNow() - channel->PingReceiveTime > MessageChannel::PingTimeout) {
            channel->Log.DebugFormat(
                "Message channel (id: '{1}') dropping WebSocket connection due ping timeout '{0}'.",
                MessageChannel::PingTimeout, channel->ConnectionId);
            connection->Disconnect();
        }
        co_yield NextPass;
    }
}

}  // namespace

MessageChannel::MessageChannel() : state_(std::make_shared<ChannelState>()) {
    PingTimeoutCheckAsync(state_);
    state_->Log.InfoFormat("A new message channel (id: '{0}') is created.", state_->ConnectionId);
}

MessageChannel::~MessageChannel() { Dispose(); }

Promise<> MessageChannel::Connect(const Uri& connectionAddress, ConnectionTransport transport, TimeSpan timeout) {
    switch (transport) {
        case ConnectionTransport::WebSockets: return WebSocketConnectAsync(state_, connectionAddress, timeout);
        case ConnectionTransport::HttpPolling: return HttpPollConnectAsync(state_, connectionAddress, timeout);
    }
    throw InvalidOperationException(Format("Unknown {0} enumeration value '{1}'.", "ConnectionTransport", transport));
}

std::int32_t MessageChannel::SendMessage(api::MessageEnvelope messageEnvelope) {
    const auto number = messageEnvelope.Number = state_->OutWindow.LastMessageNumber() + 1;
    // The window comes before the queue. Without a connection, or if the queue refuses the
    // envelope, it still goes out with a later resend or poll.
    state_->OutWindow.Enqueue(messageEnvelope);
    if (const auto connection = state_->CurrentConnection())
        connection->SendQueue.TryEnqueue(std::move(messageEnvelope));
    return number;
}

Promise<api::MessageEnvelope> MessageChannel::ReceiveMessageAsync() { return state_->IncomingMessages.DequeueAsync(); }

// Adds the local time elapsed since the base was taken, so an offset between the two clocks does
// not matter, only a change of the local clock in between.
DateTime MessageChannel::ServerTime() const { return state_->ServerTime + (Clock::UtcNow() - state_->PingReceiveTime); }

DateTime MessageChannel::LastActivityTime() const { return state_->LastActivityTime; }

bool MessageChannel::IsActive() const { return Clock::UtcNow() - state_->LastActivityTime < MaxInactivityWindow; }

bool MessageChannel::IsDisposed() const { return state_->IsDisposed; }

const Observable<>& MessageChannel::Reset() const { return state_->Reset; }

void MessageChannel::Dispose() {
    const auto state = state_;  // a continuation may destroy the channel
    state->Dispose();
}

}  // namespace scorvex
