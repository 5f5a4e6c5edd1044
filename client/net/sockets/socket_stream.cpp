/*
 * Runs one background thread that serves an `io_context`, and opens TCP connections on it, with
 * TLS on request. Connecting resolves the host unless it is a literal address, then connects, then
 * does the handshake with a TLS context that the streams share. Work reaches the thread by `Spawn`
 * or by a post, so the state of a stream needs no lock. `Abort` sets a flag and closes the socket,
 * and the connecting coroutine tests that flag where closing alone would not stop it.
 */
#include "client/net/sockets/socket_stream.h"

#include <future>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/packaged_task.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "base/failures.h"
#include "client/net/sockets/network_thread.h"

namespace scorvex::sockets {
namespace {

using asio::use_awaitable;

/// How long the ending program waits for its sockets' last words.
constexpr std::chrono::milliseconds Farewell{500};

class Runner {
public:
    Runner() = default;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Dropping the work guard lets `run` return once nothing is pending, so handlers under way get
    // up to 500 ms. `stop` then ends a loop that is still busy, and the last wait keeps the
    // members alive until the thread has left them.
    ~Runner() {
        work_.reset();
        running_.wait_for(Farewell);
        Context.stop();
        running_.wait();
    }

    /// For the network thread only. Reading the roots takes a while, so it waits for the first secure connection.
    asio::ssl::context& Tls() {
        // `exchange` gives back the old flag, so the block runs on the first call only.
        if (!std::exchange(rootsLoaded_, true)) {
            tls_.set_verify_mode(asio::ssl::verify_peer);
            SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
            tls_.set_default_verify_paths();
        }
        return tls_;
    }

private:
    // Made first, so that OpenSSL's own clean-up at exit comes after this thread has ended.
    asio::ssl::context tls_{asio::ssl::context::tls_client};
    bool rootsLoaded_ = false;

public:
    asio::io_context Context{1};

private:
    // The guard must exist before the thread below starts: members are initialised in the order of
    // their declaration, and `run` returns at once when it finds no work.
    asio::executor_work_guard<asio::io_context::executor_type> work_{Context.get_executor()};
    std::future<void> running_ = std::async(std::launch::async, [this] { Context.run(); });
};

Runner& TheRunner() {
    static Runner runner;
    return runner;
}

// The first call succeeds only for a literal IP address, which is then matched against the
// certificate's addresses. Server name indication carries host names only, so it is set just for a
// name.
bool ExpectHost(SSL* ssl, const std::string& host) {
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str())) return true;
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return SSL_set1_host(ssl, host.c_str()) && SSL_set_tlsext_host_name(ssl, host.c_str());
}

}  // namespace

asio::io_context& NetworkThread() { return TheRunner().Context; }

// `poll` runs the handlers that are ready and returns without blocking, and the future tells the
// caller when it has. Called on the network thread itself, this would wait forever for a task that
// only that thread can run.
void DrainNetworkThread() {
    asio::post(NetworkThread(), std::packaged_task<void()>([] { NetworkThread().poll(); })).wait();
}

void Spawn(asio::awaitable<void> work) { asio::co_spawn(NetworkThread(), std::move(work), asio::detached); }

asio::awaitable<void> SocketStream::Connect(Uri address, bool useTls) {
    if (address.Host().empty()) throw IOException("The address has no host.");
    ThrowIfAborted();
    boost::system::error_code isName;
    if (const auto number = asio::ip::make_address(address.Host(), isName); !isName) {
        co_await socket_.async_connect({number, address.Port()}, use_awaitable);
    } else {
        const auto endpoints = co_await resolver_.async_resolve(
            address.Host(), std::to_string(address.Port()), asio::ip::resolver_base::numeric_service, use_awaitable);
        // A lookup that had finished before `Abort` still reports success. Without this test,
        // connecting would open the closed socket again.
        ThrowIfAborted();
        co_await asio::async_connect(socket_, endpoints, use_awaitable);
    }
    socket_.set_option(asio::ip::tcp::no_delay(true));
    if (useTls) co_await StartTls(address.Host());
}

asio::awaitable<void> SocketStream::StartTls(std::string host) {
    // From here on `Use` sends reads and writes through TLS, since `tls_` is set.
    SSL* const ssl = tls_.emplace(socket_, TheRunner().Tls()).native_handle();
    if (!ExpectHost(ssl, host)) throw IOException("The host name cannot be checked against a certificate.");

    boost::system::error_code error;
    co_await tls_->async_handshake(asio::ssl::stream_base::client, asio::redirect_error(use_awaitable, error));
    // The verdict is tested before `error`, so that a refused certificate is reported with its
    // reason and not as a general handshake failure.
    if (const long verdict = SSL_get_verify_result(ssl); verdict != X509_V_OK) {
        throw IOException(std::string("The server's certificate is refused: ") +
                          X509_verify_cert_error_string(verdict));
    }
    if (error) throw boost::system::system_error(error);
}

void SocketStream::Abort() {
    aborted_ = true;
    resolver_.cancel();
    // The overload with an error code does not throw, so aborting twice does no harm.
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void SocketStream::ThrowIfAborted() const {
    if (aborted_) throw boost::system::system_error(asio::error::operation_aborted);
}

std::string ErrorText(const std::exception& failure) {
    const auto* system = dynamic_cast<const boost::system::system_error*>(&failure);
    return system ? system->code().message() : failure.what();
}

}  // namespace scorvex::sockets
