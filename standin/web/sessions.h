#pragma once

#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/clock.h"
#include "shared/server_api/envelope_framing.h"
#include "shared/server_api/message_windows.h"
#include "standin/web/channel_limits.h"
#include "standin/web/web_server.h"

namespace scorvex::standin {

/// The envelopes that have gone to a client and wait for its acknowledgement, as the frames that went.
class SentFrames {
public:
    /// Counts what it holds also in `total`, when there is one, until it is destroyed.
    explicit SentFrames(std::size_t* total = nullptr) : total_(total) {}
    SentFrames(const SentFrames&) = delete;
    SentFrames& operator=(const SentFrames&) = delete;
    ~SentFrames() { Clear(); }

    void Append(Bytes frame);
    /// Null when no such number is held.
    const Bytes* TryGet(std::int32_t messageNumber) const;
    std::shared_ptr<const Bytes> Share(std::int32_t messageNumber) const;
    /// Drops the frames up to a number from the peer, which may be stale or ahead.
    void Acknowledge(std::int32_t lastReceivedMessageNumber);
    void Clear();

    /// The last number acknowledged; the frames after it are held.
    std::int32_t FirstMessageNumber() const { return first_; }
    std::int32_t LastMessageNumber() const { return first_ + static_cast<std::int32_t>(frames_.size()); }
    std::int32_t Count() const { return static_cast<std::int32_t>(frames_.size()); }
    std::size_t Size() const { return size_; }

private:
    std::deque<std::shared_ptr<const Bytes>> frames_;  // shared with the connection that writes them
    std::int32_t first_ = 0;
    std::size_t size_ = 0;
    std::size_t* total_;
};

/// What all sessions hold ahead of a gap, together, and what they hold for their clients.
struct EarlyPool {
    std::size_t Size = 0;
    std::size_t Unacknowledged = 0;
};

/// The server's end of one message channel, which outlasts the connections that carry it.
class Session {
public:
    /// Whether a member of a room has been sent its world, and so follows the updates.
    enum class Seat { Joined, Following };

    Session(std::string accountId, std::string id, const ChannelLimits& limits, std::shared_ptr<EarlyPool> pool)
        : AccountId(std::move(accountId)),
          Id(std::move(id)),
          Outgoing(pool ? &pool->Unacknowledged : nullptr),
          limits_(limits),
          pool_(std::move(pool)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { DropEarly(); }

    const std::string AccountId;
    const std::string Id;
    std::map<std::string, Seat, std::less<>> Rooms;
    /// Releases the client's numbered envelopes in order. It holds none: those that come early wait as bytes here.
    api::MessageInQueue Incoming;
    SentFrames Outgoing;

    /// Numbers the envelope, and keeps it until the client has acknowledged it.
    void Send(api::MessageEnvelope envelope);
    /// What the envelopes sent to the client inflate to, together: about what making them has cost.
    std::size_t MadeBytes() const { return madeBytes_; }
    void SendEvent(const std::string& roomId, AnyRecord event);
    /// Drops what the client has received, of what has been written to it: a client can have received nothing else.
    void Acknowledge(std::int32_t lastReceivedMessageNumber);
    /// The envelopes up to this number have gone out in the answer to a poll.
    void HandOut(std::int32_t lastMessageNumber) { lastWritten_ = std::max(lastWritten_, lastMessageNumber); }

    /// Keeps an envelope that has come ahead of a missing one, while it fits in the limits. One that does not fit is
    /// dropped: the client sends it again once a ping tells it what has arrived.
    void HoldEarly(const api::MessageEnvelope& envelope);
    /// The envelope that comes next in order, if it came early. Reading it again costs as much of `budget` as it did
    /// when it came.
    std::optional<api::MessageEnvelope> TakeEarly(api::DecodeBudget& budget);

    /// Moves to a new WebSocket, or to polling for none. What is not acknowledged goes out again, and what came early
    /// is dropped, since the client sends it again.
    void Attach(std::weak_ptr<IWebSocket> socket);
    bool IsCarriedBy(const IWebSocket* socket) const { return socket_.lock().get() == socket; }
    /// Tells the client not to come back.
    void Close();
    /// Lets go of what waits for the client, which starts over on a new session. Nothing more goes out.
    void Drop();
    bool IsClosed() const { return isClosed_; }

    /// Keeps a WebSocket alive, and drops one that has stopped answering.
    void Tick();
    /// Its client has been away too long, or has fallen too far behind, or it has been dropped. Nothing more goes
    /// out.
    bool IsAbandoned() const;
    /// Its client is connected, or was a few seconds ago: it is still about, and may well come back at once.
    bool IsLive() const;

private:
    void Flush();
    /// Takes note of what the socket has written since the last look.
    void CountWritten();
    void Ping(IWebSocket& socket);
    void DropEarly();

    const ChannelLimits& limits_;
    std::shared_ptr<EarlyPool> pool_;
    std::map<std::int32_t, Bytes> early_;
    std::size_t earlySize_ = 0;
    std::size_t madeBytes_ = 0;
    std::weak_ptr<IWebSocket> socket_;
    /// The last number queued on the socket, and those of them that it has not been seen to write, each with its
    /// place there.
    std::int32_t lastQueued_ = 0;
    std::deque<std::pair<std::uint64_t, std::int32_t>> unwritten_;
    /// The last number that has been written to a socket or handed out in a poll.
    std::int32_t lastWritten_ = 0;
    std::int32_t unansweredPings_ = 0;
    Stopwatch sincePing_;
    Stopwatch sinceContact_;
    bool isClosed_ = false;
    bool isOverrun_ = false;
};

/// Every open channel. An account has several while a client that has started over leaves its old one to expire.
class Sessions {
public:
    explicit Sessions(const ChannelLimits& limits) : limits_(limits) {}

    std::shared_ptr<Session> Open(const std::string& accountId, const std::string& id);
    /// Only one that is not abandoned.
    std::shared_ptr<Session> Find(std::string_view accountId, std::string_view id) const;
    void CloseAllOf(std::string_view accountId);

    /// The account's sessions, the oldest first, until the next `Open` or `Tick`.
    std::span<const std::shared_ptr<Session>> Of(std::string_view accountId) const;
    bool IsInRoom(std::string_view accountId, std::string_view roomId) const;
    /// A session of the account is in the room, and is live.
    bool IsLiveIn(std::string_view accountId, std::string_view roomId) const;
    /// What all sessions hold for their clients together.
    std::size_t UnacknowledgedBytes() const;
    /// Sends an event to the account's sessions in a room, or only to those that follow its world.
    void Publish(std::string_view accountId, const std::string& roomId, const AnyRecord& event,
                 Session::Seat audience = Session::Seat::Joined) const;
    /// Turns the account's sessions out of a room that has gone, and tells them so.
    void Evict(std::string_view accountId, const std::string& roomId);

    /// Keeps the channels alive, and drops those that hold the most while all hold more than their limit together.
    /// Those without a connection are seen to, and the abandoned ones forgotten, only every second or so, so that a
    /// step costs as much however many clients have gone.
    void Tick();

private:
    void Forget(const Session& session);

    const ChannelLimits& limits_;
    std::shared_ptr<EarlyPool> earlyPool_ = std::make_shared<EarlyPool>();
    std::vector<std::shared_ptr<Session>> sessions_;  // the oldest first
    /// The same by account, so that what is asked of one account costs as much however many there are.
    std::map<std::string, std::vector<std::shared_ptr<Session>>, std::less<>> accounts_;
    /// Those that had a connection at the last sweep, or have been opened since.
    std::vector<std::shared_ptr<Session>> connected_;
    Stopwatch sinceSweep_;
};

}  // namespace scorvex::standin
