/*
 * Carries out one HTTP exchange as a coroutine on the network thread, while the owner polls for
 * its result. The owner and the coroutine share an `Exchange`: the constructor and
 * `SetRequestHeader` fill in its request before `Send` hands it over, and the outcome comes back
 * under a mutex. The coroutine connects, writes the request, reads the header, then reads the body
 * as far as the size limit allows. Failures become text in the result, so no exception leaves the
 * coroutine.
 */
#include "client/net/sockets/web_request.h"

#include <mutex>

#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/vector_body.hpp>
#include <boost/beast/http/write.hpp>

#include "base/failures.h"
#include "client/net/sockets/socket_stream.h"

namespace scorvex {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using Body = http::vector_body<std::uint8_t>;

constexpr std::uint32_t MaxHeaderSize = 60'000;
constexpr std::size_t ReadSize = 64 * 1024;

bool IsHeaderName(std::string_view name) {
    return std::ranges::all_of(name, [](unsigned char c) {
        return c > ' ' && c < 0x7F && std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
    });
}

// Tabs, printable characters and bytes from 0x80 up pass. Carriage return and line feed do not, so
// a value cannot start another header line.
bool IsHeaderValue(std::string_view value) {
    return std::ranges::all_of(value, [](unsigned char c) { return c == '\t' || (c >= ' ' && c != 0x7F); });
}

}  // namespace

struct WebRequest::Exchange {
    Uri Url;
    std::size_t MaxResponseSize = 0;
    http::request<Body> Request;
    sockets::SocketStream Stream;

    std::mutex Mutex;
    std::optional<Result> Outcome;

    // The pointer is taken by value, so the coroutine keeps the exchange alive even after its
    // `WebRequest` is gone.
    static asio::awaitable<void> Run(std::shared_ptr<Exchange> self) {
        Result result;
        try {
            co_await self->Transmit();
            co_await self->Receive(result);
        } catch (const std::exception& failure) {
            // A status and headers that were stored before the failure stay in the result beside
            // this text.
            result.NetworkError = sockets::ErrorText(failure);
        }
        self->Stream.Abort();
        const std::scoped_lock lock(self->Mutex);
        self->Outcome = std::move(result);
    }

    asio::awaitable<void> Transmit() {
        if (Url.Scheme() != "http" && Url.Scheme() != "https") throw IOException("The address is not an HTTP one.");
        Request.target(Url.PathAndQuery());
        Request.set(http::field::host, Url.Authority());
        Request.keep_alive(false);
        // Derives the length header from the body, so the body must be in place by now.
        Request.prepare_payload();
        co_await Stream.Connect(Url, Url.Scheme() == "https");
        co_await http::async_write(Stream, Request, asio::use_awaitable);
    }

    asio::awaitable<void> Receive(Result& result) {
        boost::beast::flat_buffer buffer(2 * ReadSize);
        // Beast sizes its reads by the buffer's spare capacity, so room made in advance gives
        // large reads from the start.
        buffer.reserve(ReadSize);
        std::optional<http::response_parser<Body>> parser;
        do {  // statuses below 200 only announce the response
            // A parser handles one message only, so each round makes a new one. The buffer is
            // kept, because it may already hold the start of the next response.
            parser.emplace().header_limit(MaxHeaderSize);
            // The parser's own limit is lifted, so that a body that is too large is reported by
            // its size below and not as a parser error.
            parser->body_limit(std::numeric_limits<std::uint64_t>::max());
            co_await http::async_read_header(Stream, buffer, *parser, asio::use_awaitable);
        } while (parser->get().result_int() < 200);

        auto& response = parser->get();
        result.StatusCode = static_cast<int>(response.result_int());
        for (const auto& field : response) result.Headers.Add(field.name_string(), field.value());

        // The parser sets room aside for whatever length is declared, so that is checked before any of the body is
        // read.
        if (const auto declared = parser->content_length().value_or(0); declared > MaxResponseSize) {
            result.RefusedBodySize = declared;
            co_return;
        }
        while (!parser->is_done()) {
            co_await http::async_read_some(Stream, buffer, *parser, asio::use_awaitable);
            // A chunked body declares no length, so the size is tested after each read. With a
            // limit of 1000, a body that has grown to 1200 ends the exchange with
            // `RefusedBodySize` 1200.
            if (response.body().size() > MaxResponseSize) {
                result.RefusedBodySize = response.body().size();
                co_return;
            }
        }
        result.Body = std::move(response.body());
    }
};

WebRequest::WebRequest(Uri url, std::string method, Bytes body, std::size_t maxResponseSize)
    : exchange_(std::make_shared<Exchange>()) {
    exchange_->Url = std::move(url);
    exchange_->MaxResponseSize = maxResponseSize;
    exchange_->Request.method_string(method);
    exchange_->Request.body() = std::move(body);
}

WebRequest::~WebRequest() {
    // Sockets may be touched on the network thread only, so the abort is posted there. The
    // captured pointer keeps the exchange alive until it runs.
    asio::post(sockets::NetworkThread(), [exchange = std::move(exchange_)] { exchange->Stream.Abort(); });
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (name.size() + value.size() > MaxHeaderSize) throw ArgumentException("The header is too long.");
    if (!IsHeaderName(name)) throw ArgumentException("The header's name contains invalid characters.");
    if (!IsHeaderValue(value)) throw ArgumentException("The header's value contains invalid characters.");
    exchange_->Request.set(name, value);
}

void WebRequest::Send(TimeSpan timeout) {
    timeout_ = timeout;
    sinceSent_.Restart();
    sockets::Spawn(Exchange::Run(exchange_));
}

std::optional<WebRequest::Result> WebRequest::Poll() {
    const std::scoped_lock lock(exchange_->Mutex);
    // An outcome that has arrived wins over a time-out that has passed as well. The time-out is
    // noticed only here: it does not itself stop the work on the network thread, which the
    // destructor aborts.
    if (exchange_->Outcome) return std::move(exchange_->Outcome);
    if (timeout_ > TimeSpan::Zero && sinceSent_.Elapsed() >= timeout_) return Result{.NetworkError = "Request timeout"};
    return std::nullopt;
}

std::string WebRequest::StatusName(int statusCode) {
    const auto status = http::int_to_status(static_cast<unsigned>(statusCode));
    // Status 404 gives "NotFound", from "Not Found", while 299, which has no name, gives "299".
    if (status == http::status::unknown) return std::to_string(statusCode);
    return Replace(http::obsolete_reason(status), " ", "");
}

}  // namespace scorvex
