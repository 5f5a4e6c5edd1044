/*
 * Carries numbered messages between the server and its clients across lost connections. What is
 * sent is numbered, encoded and held until the client acknowledges it, and goes to the socket
 * within a window; a new socket gets what is still held once more. Messages that come ahead of a
 * missing one wait in encoded form until their turn. The collection finds sessions by account and
 * room, and its regular tick drives the pings, enforces the shared limit on held bytes and removes
 * abandoned sessions.
 */
#include "standin/web/sessions.h"

#include "shared/server_api/envelope_framing.h"

namespace scorvex::standin {
namespace {

constexpr auto PingPeriod = TimeSpan::FromSeconds(2);
/// Counted rather than timed, so that a machine that wakes from sleep drops nobody.
constexpr std::int32_t MostUnansweredPings = 60;
constexpr auto LongestAbsence = TimeSpan::FromMinutes(10);
/// What a client takes to come back after a cut, with room to spare.
constexpr auto ShortAbsence = TimeSpan::FromSeconds(30);
constexpr std::ptrdiff_t MostSessionsOfAccount = 8;
/// How often the sessions without a connection are seen to. Their timers count minutes.
constexpr auto SweepPeriod = TimeSpan::FromSeconds(1);

}  // namespace

void SentFrames::Append(Bytes frame) {
    frame.shrink_to_fit();  // a compressor may leave much room
    size_ += frame.size();
    if (total_) *total_ += frame.size();
    // Shared, so that a frame still waiting in a socket can outlive its acknowledgement here.
    frames_.push_back(std::make_shared<const Bytes>(std::move(frame)));
}

const Bytes* SentFrames::TryGet(std::int32_t messageNumber) const { return Share(messageNumber).get(); }

std::shared_ptr<const Bytes> SentFrames::Share(std::int32_t messageNumber) const {
    const bool isHeld = messageNumber > first_ && messageNumber <= LastMessageNumber();
    // `first_` is the last number let go: when it is 5, message 7 is at index 1.
    return isHeld ? frames_[static_cast<std::size_t>(messageNumber - first_ - 1)] : nullptr;
}

void SentFrames::Acknowledge(std::int32_t lastReceivedMessageNumber) {
    // A number beyond the last sent counts as the last, and one at or below `first_` lets nothing
    // go.
    const auto last = std::min(lastReceivedMessageNumber, LastMessageNumber());
    for (; first_ < last; ++first_) {
        size_ -= frames_.front()->size();
        if (total_) *total_ -= frames_.front()->size();
        frames_.pop_front();
    }
}

void SentFrames::Clear() { Acknowledge(LastMessageNumber()); }

void Session::Send(api::MessageEnvelope envelope) {
    if (isClosed_ || isOverrun_) return;
    envelope.Number = Outgoing.LastMessageNumber() + 1;
    Outgoing.Append(api::EncodeEnvelope(envelope, madeBytes_));
    // A client that does not acknowledge is dropped, and what waits for it goes at once.
    if (Outgoing.Count() > limits_.MostUnacknowledged || Outgoing.Size() > limits_.MostUnacknowledgedBytes) {
        return Drop();
    }
    Flush();
}

void Session::SendEvent(const std::string& roomId, AnyRecord event) {
    Send({.Destination = roomId, .Type = api::MessageType::Event, .Content = std::move(event)});
}

void Session::Acknowledge(std::int32_t lastReceivedMessageNumber) {
    unansweredPings_ = 0;
    CountWritten();
    // The writes are counted first because they cap what is let go: if 7 was the last written and
    // the client names 12, messages up to 7 go and the rest stay.
    Outgoing.Acknowledge(std::min(lastReceivedMessageNumber, lastWritten_));
    Flush();
}

void Session::HoldEarly(const api::MessageEnvelope& envelope) {
    auto frame = api::EncodeEnvelope(envelope);
    frame.shrink_to_fit();
    const auto held = early_.find(envelope.Number);
    const auto replaced = held == early_.end() ? 0 : held->second.size();
    const auto size = earlySize_ - replaced + frame.size();
    // Checked before anything changes, so a frame that does not fit leaves the totals and any
    // earlier copy as they were. With 100 bytes held, of which 30 are replaced by 50, the
    // session's size becomes 120 and the pool grows by 20.
    if (size > limits_.MostEarlyBytes || pool_->Size - replaced + frame.size() > limits_.MostEarlyBytesOfAll) return;
    pool_->Size += size - earlySize_;
    earlySize_ = size;
    early_[envelope.Number] = std::move(frame);
}

std::optional<api::MessageEnvelope> Session::TakeEarly(api::DecodeBudget& budget) {
    const auto next = early_.find(Incoming.LastMessageNumber() + 1);
    if (next == early_.end()) return std::nullopt;
    const auto frame = std::move(next->second);
    early_.erase(next);
    // Both totals are lowered before decoding, so they match the map even if decoding fails.
    earlySize_ -= frame.size();
    pool_->Size -= frame.size();
    // Many may wait, each of which was paid for when it came: together they would cost what no frame may.
    return api::DecodeEnvelope(frame, &budget);
}

void Session::DropEarly() {
    // The pool is shared between sessions, so this one's part must be given back before its size
    // is forgotten.
    pool_->Size -= earlySize_;
    earlySize_ = 0;
    early_.clear();
}

// An empty pointer detaches the session: its unacknowledged messages stay held, nothing is flushed
// or pinged, and the time of absence starts here.
void Session::Attach(std::weak_ptr<IWebSocket> socket) {
    DropEarly();
    CountWritten();  // the client may have read it before it lost the connection
    // These marks belong to the old socket and mean nothing on the next one.
    unwritten_.clear();
    if (const auto old = socket_.lock()) old->Abort();
    socket_ = std::move(socket);
    // Zero makes the flush below start again from the oldest unacknowledged message, so what the
    // old connection lost is sent again.
    lastQueued_ = unansweredPings_ = 0;
    sinceContact_.Restart();
    Flush();
    if (const auto current = socket_.lock()) Ping(*current);
}

void Session::Close() {
    isClosed_ = true;
    Rooms.clear();
    DropEarly();
    if (const auto socket = std::exchange(socket_, {}).lock()) {
        // Goes straight to the socket, since `Send` refuses once the session is closed.
        socket->Send(api::EncodeEnvelope({.Type = api::MessageType::Close}));
        socket->Close();
    }
}

void Session::Drop() {
    // Makes the session count as abandoned, so the next sweep removes it; clearing `Outgoing`
    // gives its bytes back now.
    isOverrun_ = true;
    Attach({});
    Outgoing.Clear();
}

void Session::Tick() {
    const auto socket = socket_.lock();
    if (!socket) return DropEarly();
    CountWritten();
    // Restarted while there is a connection, so that it measures the absence once there is none.
    sinceContact_.Restart();
    // This ends the connection but not the session: 60 pings at least 2 seconds apart take about
    // two minutes, and the client then has ten more to come back.
    if (unansweredPings_ >= MostUnansweredPings) return Attach({});
    if (sincePing_.Elapsed() >= PingPeriod) Ping(*socket);
}

bool Session::IsAbandoned() const { return isOverrun_ || sinceContact_.Elapsed() > LongestAbsence; }

bool Session::IsLive() const {
    return !IsAbandoned() && !isClosed_ && (!socket_.expired() || sinceContact_.Elapsed() <= ShortAbsence);
}

void Session::Flush() {
    const auto socket = socket_.lock();
    if (!socket) return;
    // After a reconnection `lastQueued_` is 0 and is raised to the last acknowledged number. With
    // 5 acknowledged, ten messages held and a window of 4, messages 6 to 9 go out, and 10 follows
    // once 6 is acknowledged.
    lastQueued_ = std::max(lastQueued_, Outgoing.FirstMessageNumber());
    const auto last = Outgoing.FirstMessageNumber() + std::min(Outgoing.Count(), api::MessageWindowSize);
    while (lastQueued_ < last) {
        ++lastQueued_;
        unwritten_.emplace_back(socket->Send(Outgoing.Share(lastQueued_)), lastQueued_);
    }
}

void Session::CountWritten() {
    const auto socket = socket_.lock();
    if (!socket) return;
    const auto written = socket->Written();
    for (; !unwritten_.empty() && unwritten_.front().first <= written; unwritten_.pop_front()) {
        // A message sent again after a reconnection may have a lower number, which must not take
        // back what was written before.
        lastWritten_ = std::max(lastWritten_, unwritten_.front().second);
    }
}

void Session::Ping(IWebSocket& socket) {
    ++unansweredPings_;
    sincePing_.Restart();
    const api::PingRequest ping{.LastReceivedMessageNumber = Incoming.LastMessageNumber(),
                                .ServerTime = Clock::UtcNow()};
    socket.Send(api::EncodeEnvelope({.Type = api::MessageType::Ping, .Content = AnyRecord(ping)}));
}

std::shared_ptr<Session> Sessions::Open(const std::string& accountId, const std::string& id) {
    if (std::ssize(Of(accountId)) >= MostSessionsOfAccount) {
        // New sessions are added at the end, so the first of the account's list is the oldest.
        // `sessions_` lets go of it last, since the steps before still use the session through
        // this iterator.
        const auto oldest = std::ranges::find(sessions_, Of(accountId).front());
        (*oldest)->Attach({});
        Forget(**oldest);
        std::erase(connected_, *oldest);
        sessions_.erase(oldest);
    }
    auto& session = sessions_.emplace_back(std::make_shared<Session>(accountId, id, limits_, earlyPool_));
    accounts_[accountId].push_back(session);
    connected_.push_back(session);
    return session;
}

void Sessions::Forget(const Session& session) {
    // The session must still be listed under its account when this is called.
    const auto account = accounts_.find(session.AccountId);
    std::erase_if(account->second, [&](const auto& own) { return own.get() == &session; });
    if (account->second.empty()) accounts_.erase(account);
}

// The span looks into the account's own list, so it must not be used after `Open` or `Forget` has
// changed that list.
std::span<const std::shared_ptr<Session>> Sessions::Of(std::string_view accountId) const {
    const auto account = accounts_.find(accountId);
    return account == accounts_.end() ? std::span<const std::shared_ptr<Session>>() : account->second;
}

std::shared_ptr<Session> Sessions::Find(std::string_view accountId, std::string_view id) const {
    for (const auto& session : Of(accountId)) {
        // An abandoned session counts as gone even before a sweep removes it.
        if (session->Id == id && !session->IsAbandoned()) return session;
    }
    return nullptr;
}

void Sessions::CloseAllOf(std::string_view accountId) {
    for (const auto& session : Of(accountId)) session->Close();
}

bool Sessions::IsInRoom(std::string_view accountId, std::string_view roomId) const {
    return std::ranges::any_of(Of(accountId), [&](const auto& session) { return session->Rooms.contains(roomId); });
}

bool Sessions::IsLiveIn(std::string_view accountId, std::string_view roomId) const {
    return std::ranges::any_of(
        Of(accountId), [&](const auto& session) { return session->Rooms.contains(roomId) && session->IsLive(); });
}

void Sessions::Publish(std::string_view accountId, const std::string& roomId, const AnyRecord& event,
                       Session::Seat audience) const {
    for (const auto& session : Of(accountId)) {
        const auto seat = session->Rooms.find(roomId);
        // Seats are ordered: one at or above the audience's gets the event.
        if (seat != session->Rooms.end() && seat->second >= audience) {
            session->SendEvent(roomId, event);
        }
    }
}

void Sessions::Evict(std::string_view accountId, const std::string& roomId) {
    for (const auto& session : Of(accountId)) {
        if (session->Rooms.erase(roomId))
            session->SendEvent(roomId, api::DestinationUnavalableEvent{.Destination = roomId});
    }
}

std::size_t Sessions::UnacknowledgedBytes() const { return earlyPool_->Unacknowledged; }

void Sessions::Tick() {
    const bool isSweep = sinceSweep_.Elapsed() >= SweepPeriod;
    if (isSweep) {
        sinceSweep_.Restart();
        // Between sweeps this list is ticked instead of all sessions; rebuilding it leaves out
        // those away for more than 30 seconds.
        connected_.clear();
        for (const auto& session : sessions_) {
            session->Tick();
            if (session->IsLive()) connected_.push_back(session);
        }
    } else {
        for (const auto& session : connected_) session->Tick();
    }
    if (auto held = UnacknowledgedBytes(); held > limits_.MostUnacknowledgedBytesOfAll) {
        // Of those that hold as much, the oldest goes first.
        auto largest = sessions_;
        std::ranges::stable_sort(largest, std::ranges::greater(),
                                 [](const auto& session) { return session->Outgoing.Size(); });
        for (auto session = largest.begin(); session != largest.end() && held > limits_.MostUnacknowledgedBytesOfAll;
             ++session) {
            // Subtracted first, since `Drop` empties `Outgoing` and its size would then read zero.
            held -= (*session)->Outgoing.Size();
            (*session)->Drop();
        }
    }
    if (!isSweep) return;
    // Sessions dropped just above may have been listed earlier in this same sweep.
    std::erase_if(connected_, [](const auto& session) { return session->IsAbandoned(); });
    std::erase_if(sessions_, [&](const auto& session) {
        if (!session->IsAbandoned()) return false;
        // Has to run while the session is still held here, since it reads its account and compares
        // its address.
        Forget(*session);
        return true;
    });
}

}  // namespace scorvex::standin
