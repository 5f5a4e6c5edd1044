#pragma once

#include "base/bytes.h"
#include "client/net/async/promise.h"
#include "client/net/http/http_headers.h"
#include "client/net/http/uri.h"

namespace scorvex {

enum class WebExceptionStatus { ConnectFailure, ConnectionClosed, ProtocolError, Timeout, RequestCanceled };

/// A failed exchange with a web server.
class WebException : public InvalidOperationException {
public:
    WebException(std::string message, WebExceptionStatus status, std::exception_ptr inner = nullptr)
        : InvalidOperationException(std::move(message), std::move(inner)), Status(status) {}

    WebExceptionStatus Status;
    /// What the server sent along with its refusal, where the client has kept it.
    Bytes ResponseBody;
};

/// Callers' hints. Every request runs in parallel with the others, whatever it says.
enum class HttpRequestOptions { None = 0, AllowParallelRequests = 4 };

/// What came of a request. A network failure, a time-out and every status from 400 up all read as status 500 with an
/// empty body, and `StatusDescription` tells which it was.
struct HttpResponse {
    static constexpr int Ok = 200;
    static constexpr int InternalServerError = 500;

    Uri ResponseUri;
    int StatusCode = 0;
    /// The status that the server really sent; 0 when it sent none.
    int ReceivedStatusCode = 0;
    std::string StatusDescription;
    HttpHeaders Headers;
    std::string ContentType;
    /// These two tell of the body as it was received.
    Text ContentEncoding;
    std::int64_t ContentLength = 0;
    /// With its content codings removed.
    Bytes Body;
};

/// The body of a successful response, held in memory.
struct ResponseStream {
    Bytes Body;
    HttpHeaders Headers;
    int StatusCode = 0;
    std::string StatusDescription;

    std::string ToString() const;
};

/// HTTP and HTTPS requests as promises, without retries. For the main thread. A request may outlive its client.
/// Only a relative address without a base address throws; every other failure comes through the promise.
class HttpClient {
public:
    /// The most that is received for one response, and the most that it may inflate to.
    static constexpr std::size_t MAX_RESPONSE_CONTENT_LENGTH = 10 << 20;
    static constexpr std::size_t MAX_DECODED_CONTENT_LENGTH = 128 << 20;
    static constexpr TimeSpan DEFAULT_HTTP_REQUEST_TIMEOUT = TimeSpan::FromSeconds(30);

    explicit HttpClient(std::optional<Uri> baseAddress = {});

    std::optional<Uri> BaseAddress;
    /// Sent with every request that does not set them.
    HttpHeaders DefaultHeaders;
    /// Rounded up to whole seconds; zero or less for none.
    TimeSpan Timeout = DEFAULT_HTTP_REQUEST_TIMEOUT;

    /// Gives the response whatever its status. Disposing the promise aborts the request.
    Promise<HttpResponse> Post(const Uri& address, Bytes content, HttpHeaders headers = {},
                               HttpRequestOptions options = {}) const;

    /// A GET and a POST that fail with a `WebException` unless the status is from 200 to 299.
    Promise<ResponseStream> DownloadAsStream(const Uri& address, HttpHeaders headers = {},
                                             HttpRequestOptions options = {}) const;
    Promise<ResponseStream> UploadAsStream(const Uri& address, Bytes content, HttpHeaders headers = {},
                                           HttpRequestOptions options = {}) const;

private:
    Promise<HttpResponse> Send(std::string method, const Uri& address, Bytes content, HttpHeaders headers) const;
    Uri MakeValidAddress(const Uri& address) const;
    HttpHeaders CombineHeaders(HttpHeaders headers) const;
};

}  // namespace scorvex
