#pragma once

#include "standin/web/sessions.h"

namespace scorvex {
class ILog;
}

namespace scorvex::standin {

/// Carries sessions over WebSockets and polls. Its callers have already checked whose account it is.
class Transports {
public:
    /// Gets each numbered envelope once, in the client's order.
    using Receiver = std::function<void(Session&, const api::MessageEnvelope&)>;

    Transports(Sessions& sessions, ILog& log, Receiver receiver)
        : sessions_(sessions), log_(log), receiver_(std::move(receiver)) {}

    FrameListener Listen(const std::string& accountId, std::weak_ptr<IWebSocket> socket);
    HttpResponse Poll(const std::string& accountId, const HttpRequest& request);

private:
    class Conversation;

    std::shared_ptr<Session> Resume(const std::string& accountId, const std::string& id, std::int32_t lastReceived);
    void Receive(Session& session, api::MessageEnvelope envelope);

    Sessions& sessions_;
    ILog& log_;
    Receiver receiver_;
};

}  // namespace scorvex::standin
