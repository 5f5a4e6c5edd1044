#include "client/net/channel/web_socket_connection.h"

#include "base/encoding.h"
#include "shared/server_api/envelope_framing.h"

namespace scorvex {
namespace {

using Kind = WebSocket::Event::Kind;

constexpr TimeSpan PingFrequency = TimeSpan::FromSeconds(5);

/// Whether the envelope is one of the channel's numbered stream, which its send window holds until acknowledged.
bool IsNumbered(const api::MessageEnvelope& envelope) {
    return envelope.Type <= api::MessageType::Event && envelope.Number > 0;
}

}  // namespace

std::shared_ptr<WebSocketConnection> WebSocketConnection::Open(std::shared_ptr<ChannelState> owner,
                                                               const Uri& address) {
    std::shared_ptr<WebSocketConnection> connection(new WebSocketConnection(std::move(owner), address));
    connection->webSocket_.Open();
    WatchSocketAsync(connection);
    // The loop ends by failing, with the closed queue's reason. The connection's own routine reports that.
    SendMessagesAsync(connection).ContinueWith([](const Promise<>& loop) { loop.Error(); });
    return connection;
}

WebSocketConnection::WebSocketConnection(std::shared_ptr<ChannelState> owner, const Uri& address)
    : owner_(std::move(owner)),
      url_(address),
      webSocket_(address, PingFrequency, api::MaxFrameSize),
      log_(GameLogManager::Default().GetLogger<WebSocketConnection>(LogGroup::Network)) {}

Coroutine<> WebSocketConnection::WatchSocketAsync(std::shared_ptr<WebSocketConnection> self) {
    while (self->IsConnected()) {
        for (const auto& event : self->webSocket_.TakeEvents()) self->Handle(event);
        co_yield NextPass;
    }
}

Coroutine<> WebSocketConnection::SendMessagesAsync(std::shared_ptr<WebSocketConnection> self) {
    co_yield self->opening_.IgnoreFault();
    while (self->IsConnected()) {
        co_yield self->nextToSend_.emplace(self->SendQueue.DequeueAsync());
        // Each ping queues again all that the server has yet to confirm, behind what still waits. Copies
        // that it has confirmed since are passed over in the same step: sent one a step, they would hold up all that
        // follows them, and after a burst longer than the pause between two pings, hold it up for ever.
        while (self->IsConnected() && self->IsAcknowledged(self->nextToSend_->GetResult())) {
            const auto& next = self->nextToSend_.emplace(self->SendQueue.DequeueAsync());
            if (!next.IsCompleted() || next.HasErrors()) co_yield next;
        }
        if (self->IsConnected()) self->Send(std::exchange(self->nextToSend_, std::nullopt)->GetResult());
    }
}

bool WebSocketConnection::IsAcknowledged(const api::MessageEnvelope& envelope) const {
    return IsNumbered(envelope) && envelope.Number <= owner_->OutWindow.FirstMessageNumber();
}

void WebSocketConnection::FlushAndDisconnect() {
    while (IsConnected()) {
        if (!nextToSend_) nextToSend_ = SendQueue.DequeueAsync();
        if (!nextToSend_->IsCompleted()) return Disconnect();
        Send(std::exchange(nextToSend_, std::nullopt)->GetResult());
    }
}

void WebSocketConnection::Send(const api::MessageEnvelope& envelope) {
    try {
        auto frame = api::EncodeEnvelope(envelope);
        if (log_.IsDebugEnabled()) {
            log_.DebugFormat("[SEND] '{0}' {1}({2} bytes) message from '{3}' via WebSocket.",
                             ContentClassName(envelope), envelope.Type, frame.size(), ConnectionId());
        }
        webSocket_.Send(std::move(frame));
    } catch (const Exception& failure) {
        // The envelope stays in the send window, and goes out again with the next resend.
        log_.Warn(Format("Failed to send '{0}' {1} message from '{2}' via WebSocket.", ContentClassName(envelope),
                         envelope.Type, ConnectionId()),
                  failure);
        error_ = std::current_exception();
    }
    if (envelope.Type == api::MessageType::Close) Disconnect();
}

void WebSocketConnection::Handle(const WebSocket::Event& event) {
    switch (event.Type) {
        case Kind::Open:
            log_.DebugFormat("A new WebSocket connection to '{0}' was opened.", ConnectionId());
            opening_.TrySetCompleted();
            break;
        case Kind::Binary:
        case Kind::Text: OnMessage(event); break;
        case Kind::Closed:
            log_.DebugFormat("WebSocket connection to '{0}' has been closed connection. Reason: [{2}] '{1}'.",
                             ConnectionId(), event.Data, event.CloseCode);
            opening_.TrySetFailed(Exception("WebSocket connection closed. Reason '" + event.Data + "'."));
            Disconnect();
            break;
        case Kind::Error:
            log_.Error(DescribeFailure(event.Failure));
            error_ = socketError_ = event.Failure;
            opening_.TrySetFailed(event.Failure);
            Disconnect();
            break;
    }
}

void WebSocketConnection::OnMessage(const WebSocket::Event& event) {
    std::optional<api::MessageEnvelope> envelope;
    try {
        envelope = event.Type == Kind::Text ? api::DecodeJsonEnvelope(event.Data) : api::DecodeEnvelope(event.Data);
    } catch (const Exception& failure) {
        log_.Error("Failed to read WebSocket message.", failure);
    }
    if (!envelope) return;
    if (envelope->Type == api::MessageType::Close) {
        isClosedFromServer_ = true;
        log_.Info("Connection has been closed from server.");
    }
    ReceiveQueue.TryEnqueue(std::move(*envelope));
}

void WebSocketConnection::Disconnect() {
    if (connectionState_.exchange(STATE_DISCONNECTED, std::memory_order_acq_rel) == STATE_DISCONNECTED) return;
    log_.InfoFormat("Disconnecting from '{0}'. Error: {1}", url_.WithoutQuery(),
                    error_ ? FailureMessage(error_) : "<no error>.");
    opening_.TrySetCompleted();
    SendQueue.Close(error_);
    ReceiveQueue.Close(error_);
    webSocket_.Close();
}

std::string WebSocketConnection::ConnectionId() const {
    return Format("{0}#{1}", UnescapeUriData(url_.Authority() + url_.Path()), owner_->ConnectionId);
}

}  // namespace scorvex
