#include "standin/web/sessions.h"

#include "shared/server_api/envelope_framing.h"

namespace scorvex::standin {
namespace {

constexpr auto PingPeriod = TimeSpan::FromSeconds(2);
/// Counted rather than timed, so that a machine that wakes from sleep drops nobody.
constexpr std::int32_t MostUnansweredPings = 60;
constexpr auto LongestAbsence = TimeSpan::FromMinutes(10);
constexpr std::int32_t LongestBacklog = 20'000;
constexpr std::ptrdiff_t MostSessionsOfAccount = 8;

}  // namespace

void Session::Send(api::MessageEnvelope envelope) {
    if (isClosed_) return;
    envelope.Number = Outgoing.LastMessageNumber() + 1;
    Outgoing.Enqueue(std::move(envelope));
    Flush();
}

void Session::SendEvent(const std::string& roomId, AnyRecord event) {
    Send({.Destination = roomId, .Type = api::MessageType::Event, .Content = std::move(event)});
}

void Session::Acknowledge(std::int32_t lastReceivedMessageNumber) {
    unansweredPings_ = 0;
    Outgoing.Acknowledge(lastReceivedMessageNumber);
    Flush();
}

void Session::Attach(std::weak_ptr<IWebSocket> socket) {
    if (const auto old = socket_.lock()) old->Abort();
    socket_ = std::move(socket);
    lastWritten_ = unansweredPings_ = 0;
    sinceContact_.Restart();
    Flush();
    if (const auto current = socket_.lock()) Ping(*current);
}

void Session::Close() {
    isClosed_ = true;
    Rooms.clear();
    if (const auto socket = std::exchange(socket_, {}).lock()) {
        socket->Send(api::EncodeEnvelope({.Type = api::MessageType::Close}));
        socket->Close();
    }
}

void Session::Tick() {
    const auto socket = socket_.lock();
    if (!socket) return;
    sinceContact_.Restart();
    if (unansweredPings_ >= MostUnansweredPings) return Attach({});
    if (sincePing_.Elapsed() >= PingPeriod) Ping(*socket);
}

bool Session::IsAbandoned() const {
    return sinceContact_.Elapsed() > LongestAbsence || Outgoing.Count() > LongestBacklog;
}

void Session::Flush() {
    const auto socket = socket_.lock();
    if (!socket) return;
    lastWritten_ = std::max(lastWritten_, Outgoing.FirstMessageNumber());
    const auto last = Outgoing.FirstMessageNumber() + std::min(Outgoing.Count(), api::MessageWindowSize);
    while (lastWritten_ < last) socket->Send(api::EncodeEnvelope(*Outgoing.TryGet(++lastWritten_)));
}

void Session::Ping(IWebSocket& socket) {
    ++unansweredPings_;
    sincePing_.Restart();
    const api::PingRequest ping{.LastReceivedMessageNumber = Incoming.LastMessageNumber(),
                                .ServerTime = Clock::UtcNow()};
    socket.Send(api::EncodeEnvelope({.Type = api::MessageType::Ping, .Content = AnyRecord(ping)}));
}

std::shared_ptr<Session> Sessions::Open(const std::string& accountId, const std::string& id) {
    const auto isOwn = [&](const auto& session) { return session->AccountId == accountId; };
    if (std::ranges::count_if(sessions_, isOwn) >= MostSessionsOfAccount) {
        const auto oldest = std::ranges::find_if(sessions_, isOwn);
        (*oldest)->Attach({});
        sessions_.erase(oldest);
    }
    return sessions_.emplace_back(std::make_shared<Session>(accountId, id));
}

std::shared_ptr<Session> Sessions::Find(std::string_view accountId, std::string_view id) const {
    for (const auto& session : sessions_) {
        if (session->AccountId == accountId && session->Id == id) return session;
    }
    return nullptr;
}

void Sessions::CloseAllOf(std::string_view accountId) {
    for (const auto& session : sessions_) {
        if (session->AccountId == accountId) session->Close();
    }
}

bool Sessions::IsInRoom(std::string_view accountId, std::string_view roomId) const {
    return std::ranges::any_of(sessions_, [&](const auto& session) {
        return session->AccountId == accountId && session->Rooms.contains(roomId);
    });
}

void Sessions::Publish(std::string_view accountId, const std::string& roomId, const AnyRecord& event,
                       Session::Seat audience) const {
    for (const auto& session : sessions_) {
        const auto seat = session->Rooms.find(roomId);
        if (session->AccountId == accountId && seat != session->Rooms.end() && seat->second >= audience) {
            session->SendEvent(roomId, event);
        }
    }
}

void Sessions::Evict(const std::string& roomId) {
    for (const auto& session : sessions_) {
        if (session->Rooms.erase(roomId))
            session->SendEvent(roomId, api::DestinationUnavalableEvent{.Destination = roomId});
    }
}

void Sessions::Tick() {
    for (const auto& session : sessions_) {
        session->Tick();
        if (session->Outgoing.Count() > LongestBacklog) session->Attach({});
    }
    std::erase_if(sessions_, [](const auto& session) { return session->IsAbandoned(); });
}

}  // namespace scorvex::standin
