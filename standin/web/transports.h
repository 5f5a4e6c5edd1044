#pragma once

#include <list>

#include "shared/server_api/envelope_framing.h"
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

    Transports(Sessions& sessions, const ChannelLimits& limits, ILog& log, Receiver receiver)
        : sessions_(sessions), limits_(limits), log_(log), receiver_(std::move(receiver)) {}

    /// A token has at most this many WebSockets that have not yet opened a channel: past it, the oldest is closed.
    static constexpr std::size_t MostUnconnectedOfToken = 4;

    /// A WebSocket signed in with `authToken`, of the account.
    FrameListener Listen(const std::string& accountId, const std::string& authToken, std::weak_ptr<IWebSocket> socket);
    HttpResponse Poll(const std::string& accountId, const HttpRequest& request);

private:
    class Conversation;
    class Unconnected;

    /// What an account's messages may still cost to read and to answer. It fills again with time, up to a few
    /// seconds' worth.
    class Allowance {
    public:
        explicit Allowance(const ChannelLimits& limits);
        /// What is left now, for a reader to spend, its bytes filling at `bytesPerSecond`.
        api::DecodeBudget& Refill(const ChannelLimits& limits, std::size_t bytesPerSecond);
        bool IsFull(const ChannelLimits& limits, std::size_t bytesPerSecond) const;
        /// Spends bytes of what has been made for the account: what is not left is owed, and paid first as the
        /// allowance fills again.
        void Charge(std::size_t bytes);
        /// When it was last seen spent.
        TimeSpan SpentAt() const { return spent_; }

    private:
        api::DecodeBudget left_;
        std::size_t owed_ = 0;
        TimeSpan filled_;
        TimeSpan spent_;
    };

    api::DecodeBudget& AllowanceOf(const std::string& accountId);
    Allowance& EntryOf(const std::string& accountId);

    std::shared_ptr<Session> Resume(const std::string& accountId, const std::string& id, std::int32_t lastReceived);
    void Receive(Session& session, api::MessageEnvelope envelope);

    Sessions& sessions_;
    const ChannelLimits& limits_;
    ILog& log_;
    std::map<std::string, Allowance, std::less<>> allowances_;
    /// By token, the oldest first.
    std::map<std::string, std::list<Unconnected*>, std::less<>> unconnected_;
    std::size_t pruneAt_ = 0;
    std::size_t bytesPerSecond_ = 0;  // the share of each account, counted once a second
    TimeSpan sharedAt_ = TimeSpan::MinValue;
    Receiver receiver_;
};

}  // namespace scorvex::standin
