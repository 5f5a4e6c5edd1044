#pragma once

// Private to this folder, so that nothing else compiles Asio.

#include <optional>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>

#include "client/net/http/uri.h"

namespace scorvex::sockets {

namespace asio = boost::asio;

/// The one thread on which every socket works. It starts on first use, and ends with the program.
asio::io_context& NetworkThread();

/// Runs `work` on the network thread. It must not throw.
void Spawn(asio::awaitable<void> work);

/// A TCP connection with or without TLS. It is one type for both, so that each protocol is compiled once.
/// For the network thread only. The lower-case members are those that Asio asks of a stream.
class SocketStream {
public:
    using executor_type = asio::any_io_executor;

    /// TLS checks the server's chain against the system's trusted roots, and its name against the address.
    asio::awaitable<void> Connect(Uri address, bool useTls);
    /// Fails what is under way, and any later `Connect`.
    void Abort();

    executor_type get_executor() { return socket_.get_executor(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        Use([&](auto& stream) { stream.async_read_some(buffers, std::forward<Handler>(handler)); });
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        Use([&](auto& stream) { stream.async_write_some(buffers, std::forward<Handler>(handler)); });
    }

private:
    template <class Operation>
    void Use(Operation operation) {
        tls_ ? operation(*tls_) : operation(socket_);
    }

    void ThrowIfAborted() const;
    asio::awaitable<void> StartTls(std::string host);

    asio::ip::tcp::resolver resolver_{NetworkThread()};
    asio::ip::tcp::socket socket_{NetworkThread()};
    std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    bool aborted_ = false;
};

/// The text of a socket's failure, without the place in the library where it arose.
std::string ErrorText(const std::exception& failure);

}  // namespace scorvex::sockets
