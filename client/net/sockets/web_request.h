#pragma once

#include <memory>

#include "base/bytes.h"
#include "base/clock.h"
#include "client/net/http/http_headers.h"
#include "client/net/http/uri.h"

namespace scorvex {

/// One HTTP/1.1 exchange, carried out on the network thread. Destroying it aborts the exchange.
class WebRequest {
public:
    struct Result {
        /// Empty when a whole response was received, whatever its status.
        std::string NetworkError;
        /// The size of a body that was not received because it is over the limit, as far as that size is known.
        std::optional<std::uint64_t> RefusedBodySize;
        int StatusCode = 0;
        HttpHeaders Headers;
        Bytes Body;
    };

    WebRequest(Uri url, std::string method, Bytes body, std::size_t maxResponseSize);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Throws `ArgumentException`, without quoting the value, for what cannot stand in a request.
    void SetRequestHeader(std::string_view name, std::string_view value);
    /// Zero means no time-out.
    void Send(TimeSpan timeout);
    /// The result, once there is one. Call it no more after that.
    std::optional<Result> Poll();

    /// The name of a status, such as "NotFound", or its number when it has none.
    static std::string StatusName(int statusCode);

private:
    struct Exchange;

    std::shared_ptr<Exchange> exchange_;
    TimeSpan timeout_;
    Stopwatch sinceSent_;
};

}  // namespace scorvex
