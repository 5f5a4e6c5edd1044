/*
 * Runs a WebSocket connection as two coroutines on the network thread, one that reads and one that
 * writes, over a shared `Session`. The owner's calls are posted to that thread in order, and what
 * happens comes back as a list of events under a mutex. The writer sends queued frames first, then
 * the close frame if closing was asked for, and otherwise sleeps until a ping is due. The reader
 * turns messages, the closing and failures into events, and its end shuts the session down.
 */
#include "client/net/sockets/web_socket.h"

#include <deque>
#include <mutex>

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "base/failures.h"
#include "client/net/sockets/socket_stream.h"

namespace scorvex {
namespace sockets {

// How Beast ends a stream of our own type. The close frames have been exchanged by then, so nothing is left to say.

template <class Handler>
void async_teardown(boost::beast::role_type, SocketStream& stream, Handler&& handler) {
    stream.Abort();
    // The handler is posted, not called, because an Asio operation must not complete inside the
    // call that starts it. Beast finds this function by argument-dependent lookup, so it has to
    // stand in the namespace of `SocketStream`.
    asio::post(stream.get_executor(),
               boost::beast::bind_front_handler(std::forward<Handler>(handler), boost::system::error_code()));
}

inline void beast_close_socket(SocketStream& stream) { stream.Abort(); }

}  // namespace sockets

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

using asio::use_awaitable;
using boost::system::error_code;
using Kind = WebSocket::Event::Kind;

// Covers the frames still queued as well as the closing handshake.
constexpr std::chrono::seconds LongestGoodbye{2};

}  // namespace

/// Apart from the events, everything here belongs to the network thread.
struct WebSocket::Session : std::enable_shared_from_this<Session> {
    Uri Address;
    std::chrono::milliseconds PingFrequency{};
    // `false` leaves out Beast's support for compressed messages.
    websocket::stream<sockets::SocketStream, false> Socket;
    std::deque<Bytes> Outgoing;
    /// The writer sleeps on this until the next ping is due; cancelling it wakes the writer.
    asio::steady_timer Alarm{sockets::NetworkThread()};
    asio::steady_timer GoodbyeLimit{sockets::NetworkThread()};
    bool IsOpen = false;
    bool IsClosing = false;

    std::mutex Mutex;
    std::vector<Event> Events;

    void Report(Event event) {
        const std::scoped_lock lock(Mutex);
        Events.push_back(std::move(event));
    }

    // `Open` is reported before the first read, so it precedes every message. The writer is
    // spawned with its own pointer to the session, so neither coroutine depends on the other for
    // its lifetime. `End` runs after a failure too, which also wakes and stops the writer.
    static asio::awaitable<void> Run(std::shared_ptr<Session> self) {
        try {
            if (co_await self->Upgrade()) {
                self->IsOpen = true;
                self->Report({Kind::Open});
                sockets::Spawn(Write(self));
                co_await self->Read();
            }
        } catch (const std::exception& failure) {
            self->Report(
                {.Type = Kind::Error, .Failure = std::make_exception_ptr(IOException(sockets::ErrorText(failure)))});
        }
        self->End();
    }

    asio::awaitable<bool> Upgrade() {
        const bool useTls = Address.Scheme() == "wss";
        if (!useTls && Address.Scheme() != "ws") throw IOException("The address is not a WebSocket one.");
        co_await Socket.next_layer().Connect(Address, useTls);

        const auto host = Address.Authority();
        const auto target = Address.PathAndQuery();
        error_code error;
        co_await Socket.async_handshake(host, target, asio::redirect_error(use_awaitable, error));
        // A handshake that fails is reported as `Closed` with code 1006, while a failed connection
        // throws and so becomes an `Error`.
        if (error) Report({Kind::Closed, error.message(), websocket::close_code::abnormal});
        co_return !error;
    }

    asio::awaitable<void> Read() {
        for (boost::beast::flat_buffer buffer;; buffer.clear()) {
            error_code error;
            co_await Socket.async_read(buffer, asio::redirect_error(use_awaitable, error));
            // Beast reports `closed` once the peer's close frame was received and answered, so the
            // reason read below is then filled in.
            if (error == websocket::error::closed) break;
            if (error) throw boost::system::system_error(error);
            Report({Socket.got_text() ? Kind::Text : Kind::Binary,
                    std::string(static_cast<const char*>(buffer.data().data()), buffer.size())});
        }
        const auto& reason = Socket.reason();
        Report({Kind::Closed, std::string(reason.reason.data(), reason.reason.size()), reason.code});
    }

    /// A failure only ends the writing: the reader meets the same broken socket, after what arrived before.
    static asio::awaitable<void> Write(std::shared_ptr<Session> self) {
        error_code error;
        // Failures go into `error` and end the loop instead of throwing, as `Spawn` demands.
        const auto token = [&] { return asio::redirect_error(use_awaitable, error); };
        self->Socket.binary(true);
        self->Alarm.expires_after(self->PingFrequency);
        while (self->IsOpen && !error) {
            if (!self->Outgoing.empty()) {
                // The buffer only refers to the frame's bytes, so the frame stays in the queue
                // until it is written. A `push_back` during the wait does not move the other
                // elements of a deque.
                co_await self->Socket.async_write(asio::buffer(self->Outgoing.front()), token());
                self->Outgoing.pop_front();
            } else if (self->IsClosing) {
                // Reached only with an empty queue: after three sends and a `Close`, three frames
                // go out before the close frame.
                co_await self->Socket.async_close(websocket::close_code::normal, token());
                co_return;
            } else {
                co_await self->Alarm.async_wait(token());
                // An error here means that the alarm was cancelled, so it is cleared and the queue
                // and flags are looked at again. Cancelling leaves the expiry time as it was, so
                // sending does not put off a ping: one due at 10 s still comes then after a frame
                // at 4 s.
                if (std::exchange(error, {})) continue;
                self->Alarm.expires_after(self->PingFrequency);
                co_await self->Socket.async_ping({}, token());
            }
        }
    }

    void BeginClosing() {
        // While the connection is still being made there is nobody to say goodbye to, so it is
        // aborted at once.
        if (!IsOpen) return End();
        IsClosing = true;
        Alarm.cancel();
        GoodbyeLimit.expires_after(LongestGoodbye);
        // Runs when the limit passes and also when `End` cancels it. The second `End` finds
        // nothing left to do.
        GoodbyeLimit.async_wait([self = shared_from_this()](error_code) { self->End(); });
    }

    void End() {
        IsOpen = false;
        Alarm.cancel();
        GoodbyeLimit.cancel();
        Socket.next_layer().Abort();
    }
};

WebSocket::WebSocket(Uri address, TimeSpan pingFrequency, std::size_t maxMessageSize)
    : session_(std::make_shared<Session>()) {
    session_->Address = std::move(address);
    session_->PingFrequency = std::chrono::milliseconds(pingFrequency.Ticks / TimeSpan::TicksPerMillisecond);
    session_->Socket.read_message_max(maxMessageSize);
}

void WebSocket::Open() {
    if (!session_) throw ObjectDisposedException("WebSocket");
    sockets::Spawn(Session::Run(session_));
}

void WebSocket::Send(Bytes frame) {
    if (!session_) throw ObjectDisposedException("WebSocket");
    asio::post(sockets::NetworkThread(), [session = session_, frame = std::move(frame)]() mutable {
        // Frames sent before the connection is open wait here, since the writer starts only after
        // the handshake.
        session->Outgoing.push_back(std::move(frame));
        session->Alarm.cancel();
    });
}

void WebSocket::Close() {
    // Moving the pointer out makes a second `Close` do nothing, and makes `Open` and `Send` throw.
    // The post comes after those of earlier sends, so their frames are queued before closing
    // begins.
    if (session_) asio::post(sockets::NetworkThread(), [session = std::move(session_)] { session->BeginClosing(); });
}

std::vector<WebSocket::Event> WebSocket::TakeEvents() {
    if (!session_) return {};
    const std::scoped_lock lock(session_->Mutex);
    return std::exchange(session_->Events, {});
}

}  // namespace scorvex
