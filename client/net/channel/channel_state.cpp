/*
 * Keeps the numbered message stream whole while connections come and go. Arriving envelopes enter
 * through `OnNewMessage`: numbered ones pass the receive window on their way to
 * `IncomingMessages`, while a ping confirms what the server has and sets off a resend. `Resume`
 * does the same resend at the end of a handshake, so both paths meet in `ResendMessagesTo`. The
 * two windows belong to one connection id and are emptied together when that id changes or the
 * channel is disposed.
 */
#include "client/net/channel/channel_state.h"

#include "base/clock.h"
#include "base/encoding.h"
#include "base/guid.h"
#include "client/net/channel/web_socket_connection.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex {
namespace {

using api::MessageEnvelope;
using api::MessageType;

/// Repeats this close to the window are the usual effect of resending, and not worth a line.
constexpr std::int64_t UsualRepeatDistance = 10;

/// The content's text form, except for a web call, whose parameters may hold a token.
std::string LoggableContent(const MessageEnvelope& envelope) {
    return ContentAs<api::WebApiRequest>(envelope) ? ContentClassName(envelope) : envelope.Content.ToString();
}

}  // namespace

std::string ContentClassName(const MessageEnvelope& envelope) {
    if (envelope.Content.IsNull()) return "<null>";
    const auto* record = envelope.Content.If<AnyRecord>();
    return record ? std::string(record->GetTable().Name()) : EnumName(envelope.Content.Kind());
}

// The id is a fresh GUID, 16 bytes written as 32 hex digits, and holds until the server names
// another. `ServerTime` is copied from `PingReceiveTime`, so the class must go on declaring
// `PingReceiveTime` first. With both equal, `MessageChannel::ServerTime` gives the local time
// until a ping arrives.
ChannelState::ChannelState()
    : Log(GameLogManager::Default().GetLogger<MessageChannel>(LogGroup::Network)),
      ConnectionId(HexConvert::ToHex(Guid::NewGuid().ToByteArray())),
      PingReceiveTime(Clock::UtcNow()),
      ServerTime(PingReceiveTime) {}

std::shared_ptr<WebSocketConnection> ChannelState::CurrentConnection() const {
    auto connection = webSocketConnection_.lock();
    // A connection can outlive its `Disconnect` while a coroutine still holds it, so being alive
    // is not enough to count as current.
    return connection && connection->IsConnected() ? connection : nullptr;
}

void ChannelState::Resume(const std::shared_ptr<WebSocketConnection>& connection, std::int32_t lastKnownMessageNumber) {
    UpdateActivityTime();
    ResendMessagesTo(lastKnownMessageNumber, connection->SendQueue);
    // The ping watch measures from this time. After 40 seconds without a connection the old value
    // would already exceed the 30 second limit, and the new connection would be dropped on the
    // next pass.
    PingReceiveTime = Clock::UtcNow();
    webSocketConnection_ = connection;
}

void ChannelState::OnNewMessage(const MessageEnvelope& messageEnvelope, ConnectionTransport transport) {
    if (Log.IsDebugEnabled()) {
        Log.DebugFormat("[RECV] '{0}' {1} message (channel id: '{2}') via {3}. Content: {4}",
                        ContentClassName(messageEnvelope), messageEnvelope.Type, ConnectionId, transport,
                        LoggableContent(messageEnvelope));
    }
    switch (messageEnvelope.Type) {
        case MessageType::Request:
        case MessageType::Response:
        case MessageType::Event: UpdateActivityTime(); return OnNumberedMessage(messageEnvelope);
        // `ContentAs` gives null when the envelope holds some other record, and `OnPing` checks
        // for that first.
        case MessageType::Ping: UpdateActivityTime(); return OnPing(ContentAs<api::PingRequest>(messageEnvelope));
        case MessageType::Close: return OnClose(messageEnvelope.Content);
        default: Log.WarnFormat("Unknown message type '{0}' received from server.", messageEnvelope.Type);
    }
}

void ChannelState::OnNumberedMessage(const MessageEnvelope& envelope) {
    // A refused envelope is dropped either way; the distance only decides whether to log it. With
    // 100 as the window's last number, a refused 95 passes silently and a refused 120 is logged.
    // Widening to 64 bits before subtracting keeps the difference from overflowing. The loop below
    // then drains the window, since one arrival may fill a gap and release several envelopes that
    // waited behind it.
    if (!InWindow.TrySet(envelope.Number, envelope) &&
        std::abs(std::int64_t{envelope.Number} - InWindow.LastMessageNumber()) > UsualRepeatDistance) {
        Log.DebugFormat(
            "Failed to enqueue inbound {0} message #{1} into receive queue because it is out of receive "
            "window bounds ({2}).",
            envelope.Type, envelope.Number, InWindow);
    }
    while (auto next = InWindow.TryDequeue()) IncomingMessages.TryEnqueue(std::move(*next));
}

void ChannelState::OnPing(const api::PingRequest* pingRequest) {
    RequireNotNull(pingRequest, "pingRequest");
    const auto connection = CurrentConnection();
    if (!connection) return;

    const auto received = pingRequest->LastReceivedMessageNumber;
    const auto sent = OutWindow.LastMessageNumber();
    Log.DebugFormat(
        "Ping, remote last received message number: {0}, local last sent message number: {1}, difference: {2}",
        received, sent, std::int64_t{sent} - received);
    // These two form the base from which `MessageChannel::ServerTime` counts on: a ping that says
    // 12:00:00 yields 12:00:03 three seconds later.
    ServerTime = pingRequest->ServerTime.ToUniversalTime();
    PingReceiveTime = Clock::UtcNow();

    const api::PongResponse pong{.LastReceivedMessageNumber = InWindow.LastMessageNumber()};
    // The pong goes straight to the queue, without a number or a place in `OutWindow`, so it is
    // not repeated if the connection breaks. It is queued ahead of the resent envelopes.
    connection->SendQueue.Enqueue({.Type = MessageType::Pong, .Content = AnyRecord(pong)});
    ResendMessagesTo(received, connection->SendQueue);
}

void ChannelState::OnClose(const Value& message) {
    Log.InfoFormat("Message channel (id: '{0}') connection has been closed from server.\nMessage: {1}.", ConnectionId,
                   message.IsNull() ? "No close message specified." : message.ToString());
    // Disconnecting closes the receive queue, which ends the loop in `WebSocketConnectAsync`.
    // While polling there is no current connection, and the log line is all that happens here.
    if (const auto connection = CurrentConnection()) connection->Disconnect();
}

// `FirstMessageNumber` is the last confirmed number, not the first one waiting. With 1 to 8 sent
// and 5 known to the server, it becomes 5 and the loop queues 6, 7 and 8, which is 8 - 5 = 3
// envelopes. The queue gets copies; the window keeps its own until they are acknowledged.
void ChannelState::ResendMessagesTo(std::int32_t lastKnownMessageNumber, AsyncQueue<MessageEnvelope>& outMessages) {
    OutWindow.Acknowledge(lastKnownMessageNumber);
    const auto last = OutWindow.LastMessageNumber();
    if (last <= OutWindow.FirstMessageNumber()) return;

    Log.DebugFormat(
        "Message channel (id: '{0}') is re-sending {1} messages staring from {2} and ending with {3}. "
        "Queue: ({4}).",
        ConnectionId, last - OutWindow.FirstMessageNumber(), OutWindow.FirstMessageNumber(), last, OutWindow);
    for (auto number = OutWindow.FirstMessageNumber() + 1; number <= last; ++number) {
        const auto* envelope = OutWindow.TryGet(number);
        // Every number between the confirmed one and the last must still be in the window.
        // Skipping a hole would leave the server waiting for an envelope that never comes.
        if (!envelope) throw InvalidOperationException("A null message is taken from 'outgoing' message queue.");
        if (Log.IsDebugEnabled()) {
            Log.DebugFormat("Message channel (id: '{0}') is re-sending {1} message ({2}) number {3}.", ConnectionId,
                            envelope->Type, LoggableContent(*envelope), number);
        }
        outMessages.TryEnqueue(*envelope);
    }
}

// Another id means that the server does not know our numbering, so both windows start again. They
// are emptied before `Reset` is published, so that a subscriber which sends from its callback
// already gets a number of the new stream.
void ChannelState::AdoptConnectionId(const std::string& serverConnectionId) {
    if (serverConnectionId == ConnectionId) return;
    Log.InfoFormat("Message channel (id: '{0}') has been reset. New connection id: {1}.", ConnectionId,
                   serverConnectionId);
    ConnectionId = serverConnectionId;
    InWindow.Reset();
    OutWindow.Reset();
    Reset.Publish();
}

void ChannelState::UpdateActivityTime() { LastActivityTime = Clock::UtcNow(); }

// Moves the time back by the whole window, so `IsActive` turns false at once: its comparison is
// strict, and 10 seconds is not less than 10.
void ChannelState::BecomeInactive() { LastActivityTime = Clock::UtcNow() - MessageChannel::MaxInactivityWindow; }

void ChannelState::Dispose() {
    // The flag is set before anything else, so a nested call returns here, and the loops that test
    // it end on their next turn.
    if (std::exchange(IsDisposed, true)) return;
    InWindow.Reset();
    OutWindow.Reset();
    Log.InfoFormat("Message channel (id: '{0}') has been disposed.", ConnectionId);
    // What was handed over in this frame still waits for the send loop's next pass, which would never come.
    if (const auto connection = CurrentConnection()) connection->FlushAndDisconnect();
    // Fails a receiver that is still waiting. It comes last because that receiver may react by
    // using or destroying the channel, when all other work is done.
    IncomingMessages.Close(std::make_exception_ptr(ObjectDisposedException("MessageChannel")));
}

}  // namespace scorvex
