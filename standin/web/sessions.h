#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "shared/server_api/message_windows.h"
#include "standin/web/web_server.h"

namespace scorvex::standin {

/// The server's end of one message channel, which outlasts the connections that carry it.
class Session {
public:
    /// Whether a member of a room has been sent its world, and so follows the updates.
    enum class Seat { Joined, Following };

    Session(std::string accountId, std::string id) : AccountId(std::move(accountId)), Id(std::move(id)) {}

    const std::string AccountId;
    const std::string Id;
    std::map<std::string, Seat, std::less<>> Rooms;
    api::MessageInQueue Incoming;
    api::MessageOutQueue Outgoing;

    /// Numbers the envelope, and keeps it until the client has acknowledged it.
    void Send(api::MessageEnvelope envelope);
    void SendEvent(const std::string& roomId, AnyRecord event);
    void Acknowledge(std::int32_t lastReceivedMessageNumber);

    /// Moves to a new WebSocket, or to polling for none. What is not acknowledged goes out again.
    void Attach(std::weak_ptr<IWebSocket> socket);
    bool IsCarriedBy(const IWebSocket* socket) const { return socket_.lock().get() == socket; }
    /// Tells the client not to come back.
    void Close();
    bool IsClosed() const { return isClosed_; }

    /// Keeps a WebSocket alive, and drops one that has stopped answering.
    void Tick();
    /// Its client has been away too long, or has fallen too far behind.
    bool IsAbandoned() const;

private:
    void Flush();
    void Ping(IWebSocket& socket);

    std::weak_ptr<IWebSocket> socket_;
    std::int32_t lastWritten_ = 0;
    std::int32_t unansweredPings_ = 0;
    Stopwatch sincePing_;
    Stopwatch sinceContact_;
    bool isClosed_ = false;
};

/// Every open channel. An account has several while a client that has started over leaves its old one to expire.
class Sessions {
public:
    std::shared_ptr<Session> Open(const std::string& accountId, const std::string& id);
    std::shared_ptr<Session> Find(std::string_view accountId, std::string_view id) const;
    void CloseAllOf(std::string_view accountId);

    bool IsInRoom(std::string_view accountId, std::string_view roomId) const;
    /// Sends an event to the account's sessions in a room, or only to those that follow its world.
    void Publish(std::string_view accountId, const std::string& roomId, const AnyRecord& event,
                 Session::Seat audience = Session::Seat::Joined) const;
    /// Turns everybody out of a room that has gone, and tells them so.
    void Evict(const std::string& roomId);

    void Tick();

private:
    std::vector<std::shared_ptr<Session>> sessions_;  // the oldest first
};

}  // namespace scorvex::standin
