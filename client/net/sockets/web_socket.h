#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "base/bytes.h"
#include "base/time_span.h"
#include "client/net/http/uri.h"

namespace scorvex {

/// A WebSocket client that runs on the network thread, and is polled for what has happened.
class WebSocket {
public:
    struct Event {
        /// Nothing follows `Closed` or `Error`.
        enum class Kind { Open, Binary, Text, Closed, Error };

        Kind Type{};
        /// The message, or the reason for closing.
        std::string Data;
        std::uint16_t CloseCode = 0;
        std::exception_ptr Failure;
    };

    /// A bigger message than `maxMessageSize` ends the connection with an error.
    WebSocket(Uri address, TimeSpan pingFrequency, std::size_t maxMessageSize);
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;
    ~WebSocket() { Close(); }

    void Open();
    /// Queues one binary frame. Throws after `Close`.
    void Send(Bytes frame);
    /// Sends what is queued and says goodbye, if that takes no more than a moment.
    void Close();

    std::vector<Event> TakeEvents();

private:
    struct Session;

    std::shared_ptr<Session> session_;
};

}  // namespace scorvex
