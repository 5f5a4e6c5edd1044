/*
 * Runs one WebSocket connection from opening to end. `WebSocketConnectAsync` opens the socket, has
 * `HandshakeAsync` agree on the id and the last known numbers, and then feeds arrivals to the
 * channel until the connection or the channel ends. The connection becomes current only through
 * `Resume`, the last step of the handshake; until then, envelopes sent by users just collect in
 * the send window. Returning means an ordinary end, while exceptions tell a broken connection from
 * a channel closed by the server.
 */
#include "client/net/channel/channel_state.h"
#include "client/net/channel/web_socket_connection.h"
#include "engine/core/time.h"

namespace scorvex {
namespace {

using api::MessageEnvelope;
using api::MessageType;

/// Completes with `promise`, or sooner with the time-out.
Promise<> Within(const std::optional<Promise<>>& timeoutPromise, const Promise<>& promise) {
    // The result does not say which of the two came first, so callers must test `IsCompleted` on
    // their own promise afterwards.
    return timeoutPromise ? Promise<>::WhenAny(promise, *timeoutPromise) : promise;
}

template <class... Arguments>
[[noreturn]] void FailHandshake(std::string_view pattern, const Arguments&... arguments) {
    throw InvalidOperationException("Handshake with server failed: " + Format(pattern, arguments...));
}

// An arrival that is still incomplete means the time-out won. One that failed, because the queue
// was closed, throws its reason from `GetResult`. The returned reference points into the promise,
// so callers keep that promise in a local for as long as they read the envelope.
const MessageEnvelope& Expect(MessageType type, const Promise<MessageEnvelope>& arrival) {
    if (!arrival.IsCompleted()) throw TimeoutException("Handshake with server failed: Operation timeout.");
    const auto& envelope = arrival.GetResult();
    if (envelope.Type != type)
        FailHandshake("Invalid first message type {0} while {1} is expected.", envelope.Type, type);
    return envelope;
}

Coroutine<> HandshakeAsync(std::shared_ptr<ChannelState> channel, std::shared_ptr<WebSocketConnection> connection,
                           std::optional<Promise<>> timeoutPromise) {
    auto& log = channel->Log;
    // This is a reference, so the log lines after `AdoptConnectionId` show the new id.
    const auto& id = channel->ConnectionId;

    // Filled in before the answer arrives, since adopting another id empties both windows and
    // their numbers.
    const api::ConnectionEvent ours{.ConnectionId = id,
                                    .LastReceivedMessageNumber = channel->InWindow.LastMessageNumber(),
                                    .LastSentMessageNumber = channel->OutWindow.LastMessageNumber()};
    log.DebugFormat("Message channel (id: '{0}') is sending 'Connect' handshake request: {1}.", id, ours);
    if (!connection->SendQueue.TryEnqueue({.Type = MessageType::Connect, .Content = AnyRecord(ours)})) {
        FailHandshake("Unable to send {0} request.", MessageType::Connect);
    }

    const auto answer = connection->ReceiveQueue.DequeueAsync();
    co_yield Within(timeoutPromise, answer);
    const auto& response = Expect(MessageType::ConnectResponse, answer);
    log.DebugFormat("Message channel (id: '{0}') is received 'ConnectResponse' handshake response: {1}.", id,
                    response.Content);
    const auto* theirs = ContentAs<api::ConnectionEvent>(response);
    if (!theirs || IsNullOrEmpty(theirs->ConnectionId)) {
        FailHandshake("Invalid or empty connection id ('{1}') of {0} response.", response.Type,
                      theirs && theirs->ConnectionId ? "" : "<null>");
    }
    // Must precede `Resume`. If the id is new, the unacknowledged envelopes of the old stream are
    // discarded here and are not resent under it. Anything a `Reset` subscriber sends now waits in
    // the window, because this connection is not yet current.
    channel->AdoptConnectionId(*theirs->ConnectionId);

    log.DebugFormat("Message channel (id: '{0}') is sending 'Ready' handshake acknowledge.", id);
    if (!connection->SendQueue.TryEnqueue({.Type = MessageType::Ready})) {
        FailHandshake("Unable to send {0} acknowledge.", MessageType::Ready);
    }

    const auto acknowledgement = connection->ReceiveQueue.DequeueAsync();
    co_yield Within(timeoutPromise, acknowledgement);
    Expect(MessageType::Ready, acknowledgement);
    log.DebugFormat("Message channel (id: '{0}') is received 'Ready' handshake acknowledge.", id);
    // In the same step as the resend, or an envelope sent in between would have to wait for the next ping.
    channel->Resume(connection, theirs->LastReceivedMessageNumber);
}

}  // namespace

Coroutine<> WebSocketConnectAsync(std::shared_ptr<ChannelState> channel, Uri connectionAddress, TimeSpan timeout) {
    const auto connectionPath = connectionAddress.Authority() + connectionAddress.Path();
    // Patterns get the path as {0} and the id as {1}, in whatever order they mention them. The
    // path is put together without the query, which therefore stays out of the log.
    const auto debug = [&](std::string_view pattern) {
        channel->Log.DebugFormat(pattern, connectionPath, channel->ConnectionId);
    };
    const auto now = [] { return static_cast<float>(engine::Time::UnscaledNow()); };
    const auto trace = [&, start = now()](int stage) { channel->Log.WarnFormat("{0} {1} - {2}", stage, start, now()); };

    // `IsActive` stays false during opening and handshake, until `Resume` or an arrival marks
    // activity.
    channel->BecomeInactive();
    debug("Message channel (id: '{1}') is connecting to '{0}' via WebSockets.");
    trace(1);
    const auto connection = WebSocketConnection::Open(channel, connectionAddress);
    std::optional<Promise<>> timeoutPromise;
    if (timeout > TimeSpan::Zero) timeoutPromise = Promise<>::Delayed(timeout);
    // Locals are destroyed in reverse order, so this must stay below `connection` and
    // `timeoutPromise`, which it uses. It covers the exceptions thrown below as well as a normal
    // return.
    const Subscription onEveryWayOut([&] {
        connection->Disconnect();
        channel->BecomeInactive();
        if (timeoutPromise) timeoutPromise->Dispose();
    });

    const auto opening = connection->Opening();
    trace(timeoutPromise ? 2 : 3);
    // The fault is ignored only for the wait, so that the checks below can tell a time-out from a
    // failed opening and add the address to the message.
    co_yield Within(timeoutPromise, opening.IgnoreFault());
    trace(4);
    if (!opening.IsCompleted()) throw TimeoutException("WebSocket connection failed due timeout.");
    if (opening.HasErrors()) {
        debug("Message channel (id: '{1}') is failed to connect to '{0}' via WebSockets.");
        throw InvalidOperationException("WebSocket has failed to connect to '" + connectionPath +
                                            "' due errors. More detailed information in inner exception.",
                                        opening.UnwrappedError());
    }

    debug(
        "Message channel (id: '{1}') is successfully connected to '{0}' via WebSockets. Starting handshake sequence.");
    // Shares the time-out that has been running since the opening. With 10 seconds in all and 4
    // spent on opening, the handshake has 6 left.
    const auto handshake = HandshakeAsync(channel, connection, timeoutPromise);
    co_yield handshake.IgnoreFault();
    // A `Close` envelope during the handshake fails `Expect` as a wrong type. The flag turns that
    // into the exception which says that connecting again is pointless; any other failure is
    // rethrown by `GetResult` below.
    if (handshake.HasErrors() && connection->IsClosedFromServer()) throw ConnectionClosedException();
    handshake.GetResult();

    while (connection->IsConnected() && !channel->IsDisposed) {
        const auto arrival = connection->ReceiveQueue.DequeueAsync();
        co_yield arrival.IgnoreFault();
        // The queue fails once `Disconnect` has closed it, be it after a socket failure, a ping
        // time-out or the channel's disposal. The lines after the loop sort out which ending to
        // report.
        if (arrival.HasErrors()) break;
        channel->UpdateActivityTime();
        channel->OnNewMessage(arrival.GetResult(), ConnectionTransport::WebSockets);
        if (arrival.GetResult().Type == MessageType::Close) break;
    }

    // Needed when the loop ends while the socket is still open; after an earlier disconnect it
    // does nothing.
    connection->Disconnect();
    debug("Message channel (id: '{1}') is closing WebSockets connection to '{0}'.");
    // A close from the server takes precedence over a socket error that may have followed it. With
    // neither, as after a ping time-out, the routine returns normally and the caller may connect
    // again.
    if (connection->IsClosedFromServer()) throw ConnectionClosedException();
    if (connection->SocketError()) std::rethrow_exception(connection->SocketError());
}

}  // namespace scorvex
