#include "standin/web/transports.h"

#include "base/encoding.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/number_text.h"
#include "shared/server_api/envelope_framing.h"
#include "shared/server_api/multipart_content.h"

namespace scorvex::standin {
namespace {

using api::MessageType;

constexpr std::size_t LongestChannelId = 64;
/// Past this many accounts, or twice as many as were left the last time, those whose allowance is full again are
/// forgotten.
constexpr std::size_t MostAllowances = 1024;
/// An account that has spent within this long shares the bytes of all.
constexpr auto Lately = TimeSpan::FromSeconds(2);

template <class Record>
const Record& ContentOf(const api::MessageEnvelope& envelope) {
    return envelope.Content.Get<AnyRecord>().Get<Record>();
}

/// The reader of a poll only logs what is wrong with it.
class FaultDetector final : public ILog {
public:
    bool HasSeenFault = false;

    bool IsEnabled(LogSeverity severity) const override { return severity >= LogSeverity::Warn; }

private:
    void Write(LogSeverity, std::string_view) override { HasSeenFault = true; }
};

/// What a session writes again when it is taken up anew: the window of what waits for the client.
std::size_t WindowBytes(const Session& session) {
    std::size_t size = 0;
    for (std::int32_t ahead = 1; ahead <= std::min(session.Outgoing.Count(), api::MessageWindowSize); ++ahead) {
        size += session.Outgoing.TryGet(session.Outgoing.FirstMessageNumber() + ahead)->size();
    }
    return size;
}

/// Each poll writes the window again, which is spent, frame by frame, from the account's allowance: a client that
/// acknowledges what it takes only writes what is new.
HttpResponse AnswerPoll(Session& session, std::size_t& allowance) {
    api::MultipartContent content(NullLog());
    const auto first = session.Outgoing.FirstMessageNumber();
    auto last = first;
    while (last - first < std::min(session.Outgoing.Count(), api::MessageWindowSize)) {
        const auto& frame = *session.Outgoing.TryGet(last + 1);
        if (frame.size() > allowance || !content.TryWriteFrame(frame)) break;
        allowance -= frame.size();
        ++last;
    }
    session.HandOut(last);
    content.EndWriteMessages();
    return {.ContentType = content.ContentTypeFor(session.Incoming.LastMessageNumber(), session.Id),
            .Body = std::string(ByteView(content.Body()).AsText())};
}

}  // namespace

/// A WebSocket counted among those of its token that have opened no channel, until it does or goes.
class Transports::Unconnected {
public:
    Unconnected(Transports& transports, const std::string& authToken, std::weak_ptr<IWebSocket> socket)
        : transports_(transports),
          token_(transports.unconnected_.try_emplace(authToken).first),
          socket_(std::move(socket)) {
        auto& waiting = token_->second;
        if (waiting.size() >= MostUnconnectedOfToken) waiting.front()->MakeWay();
        place_ = waiting.insert(waiting.end(), this);
    }
    Unconnected(const Unconnected&) = delete;
    Unconnected& operator=(const Unconnected&) = delete;
    ~Unconnected() { Leave(); }

private:
    void MakeWay() {
        if (const auto socket = socket_.lock()) socket->Abort();
        Leave();
    }

    void Leave() {
        if (!std::exchange(isCounted_, false)) return;
        token_->second.erase(place_);
        if (token_->second.empty()) transports_.unconnected_.erase(token_);
    }

    Transports& transports_;
    decltype(unconnected_)::iterator token_;
    std::list<Unconnected*>::iterator place_;
    std::weak_ptr<IWebSocket> socket_;
    bool isCounted_ = true;
};

/// One WebSocket: `Connect`, then `Ready`, then the traffic. Anything out of that order ends it.
class Transports::Conversation {
public:
    Conversation(Transports& transports, std::string accountId, std::shared_ptr<Unconnected> unconnected,
                 std::weak_ptr<IWebSocket> socket)
        : transports_(transports),
          accountId_(std::move(accountId)),
          socket_(std::move(socket)),
          unconnected_(std::move(unconnected)) {}

    void operator()(ByteView frame, bool isText) {
        try {
            auto& budget = transports_.AllowanceOf(accountId_);
            Take(Dereference(isText ? api::DecodeJsonEnvelope(frame.AsText(), &budget)
                                    : api::DecodeEnvelope(frame, &budget)));
        } catch (const std::exception& failure) {
            transports_.log_.Warn("A WebSocket has sent a malformed message.", failure);
            throw;
        }
    }

private:
    void Take(api::MessageEnvelope envelope) {
        const auto socket = socket_.lock();
        const auto session = session_.lock();
        if (envelope.Type == MessageType::Connect && !std::exchange(hasConnected_, true)) {
            unconnected_.reset();
            return Connect(ContentOf<api::ConnectionEvent>(envelope), *socket);
        }
        if (!session) throw InvalidDataException("No channel is open.");

        if (session->IsCarriedBy(socket.get())) {
            if (envelope.Type != MessageType::Pong) {
                // Only a message taken in order shows the channel in use: a repeat, or one held ahead of a gap that
                // never fills, keeps it no fresher than a pong does.
                const auto taken = session->Incoming.LastMessageNumber();
                transports_.Receive(*session, std::move(envelope));
                if (session->Incoming.LastMessageNumber() != taken) socket->MarkInUse();
                return;
            }
            return session->Acknowledge(ContentOf<api::PongResponse>(envelope).LastReceivedMessageNumber);
        }
        if (envelope.Type != MessageType::Ready) throw InvalidDataException("The handshake is not complete.");
        if (session->IsClosed()) return Dismiss(*socket);
        // A channel taken up again writes what waits for its client once more, which a few bytes of a peer that
        // comes back again and again must not make for nothing.
        auto& left = transports_.AllowanceOf(accountId_).Bytes;
        const auto rewritten = WindowBytes(*session);
        if (rewritten > left) throw InvalidDataException("The channel is taken up again too often.");
        left -= rewritten;
        socket->Send(api::EncodeEnvelope({.Type = MessageType::Ready}));
        session->Attach(socket_);
    }

    void Connect(const api::ConnectionEvent& client, IWebSocket& socket) {
        const auto session =
            transports_.Resume(accountId_, OrEmpty(client.ConnectionId), client.LastReceivedMessageNumber);
        session_ = session;
        const api::ConnectionEvent server{.ConnectionId = session->Id,
                                          .LastReceivedMessageNumber = session->Incoming.LastMessageNumber(),
                                          .LastSentMessageNumber = session->Outgoing.LastMessageNumber()};
        socket.Send(api::EncodeEnvelope({.Type = MessageType::ConnectResponse, .Content = AnyRecord(server)}));
    }

    static void Dismiss(IWebSocket& socket) {
        socket.Send(api::EncodeEnvelope({.Type = MessageType::Close}));
        socket.Close();
    }

    Transports& transports_;
    std::string accountId_;
    std::weak_ptr<IWebSocket> socket_;
    std::weak_ptr<Session> session_;
    std::shared_ptr<Unconnected> unconnected_;  // shared by the copies of the listener
    bool hasConnected_ = false;
};

FrameListener Transports::Listen(const std::string& accountId, const std::string& authToken,
                                 std::weak_ptr<IWebSocket> socket) {
    if (const auto open = socket.lock()) open->SetOwner(accountId);
    auto unconnected = std::make_shared<Unconnected>(*this, authToken, socket);
    return Conversation(*this, accountId, std::move(unconnected), std::move(socket));
}

HttpResponse Transports::Poll(const std::string& accountId, const HttpRequest& request) {
    try {
        FaultDetector faults;
        const api::MultipartContent content(ByteView(request.Body).ToBytes(), request.Header("Content-Type"), faults);
        auto envelopes = content.ReadMessages(&AllowanceOf(accountId));
        if (faults.HasSeenFault) throw InvalidDataException("Its body cannot be read.");

        const auto id = UnescapeUriData(content.ContentTypeParam("connectionId"));
        const auto session =
            Resume(accountId, id, ParseNumber<std::int32_t>(content.ContentTypeParam("lastMessageNumber")));
        // Under another id, what the client has sent belongs to the channel that was lost.
        if (session->Id == id) {
            for (auto& envelope : envelopes) Receive(*session, std::move(envelope));
        }
        return session->IsClosed() ? HttpResponse{.Status = HttpStatus::Forbidden}
                                   : AnswerPoll(*session, AllowanceOf(accountId).Bytes);
    } catch (const Exception& failure) {
        log_.Warn("A poll is malformed.", failure);
        return {.Status = HttpStatus::BadRequest};
    }
}

/// An unknown channel that has received nothing is a new one. Any other was lost, and starts over under a new id.
std::shared_ptr<Session> Transports::Resume(const std::string& accountId, const std::string& id,
                                            std::int32_t lastReceived) {
    if (id.empty() || id.size() > LongestChannelId) throw InvalidDataException("The channel's id is not valid.");
    auto session = sessions_.Find(accountId, id);
    if (!session) return sessions_.Open(accountId, lastReceived == 0 ? id : Guid::NewGuid().ToString("N"));
    session->Attach({});
    session->Acknowledge(lastReceived);
    return session;
}

void Transports::Receive(Session& session, api::MessageEnvelope envelope) {
    if (envelope.Type < MessageType::Request || envelope.Type > MessageType::Event) {
        throw InvalidDataException("The envelope is not of a numbered kind.");
    }
    const auto number = envelope.Number;
    if (!session.Incoming.InBounds(number)) return;  // a repeat, or too far ahead
    if (number != session.Incoming.LastMessageNumber() + 1) {
        return session.HoldEarly(envelope);
    }
    session.Incoming.TrySet(number, std::move(envelope));
    while (const auto next = session.Incoming.TryDequeue()) {
        if (!session.IsClosed() && !session.IsAbandoned()) {
            // A few bytes may ask for a whole world, which costs about as much to make as to read.
            // What is not left is owed: a message of the account that comes before it is paid goes beyond the
            // allowance.
            const auto made = session.MadeBytes();
            receiver_(session, *next);
            auto& allowance = EntryOf(session.AccountId);
            allowance.Refill(limits_, bytesPerSecond_);
            allowance.Charge(session.MadeBytes() - made);
        }
        if (auto early = session.TakeEarly(AllowanceOf(session.AccountId))) {
            session.Incoming.TrySet(early->Number, std::move(*early));
        }
    }
}

Transports::Allowance::Allowance(const ChannelLimits& limits)
    : left_{limits.BytesPerSecond * limits.BurstSeconds, limits.ValuesPerSecond * limits.BurstSeconds},
      filled_(Clock::Monotonic()) {}

api::DecodeBudget& Transports::Allowance::Refill(const ChannelLimits& limits, std::size_t bytesPerSecond) {
    const auto now = Clock::Monotonic();
    // What is not full has been spent since the last look.
    if (!IsFull(limits, bytesPerSecond)) spent_ = now;
    const auto seconds = std::min((now - filled_).TotalSeconds(), static_cast<double>(limits.BurstSeconds));
    const auto fill = [&](std::size_t& left, std::size_t perSecond) {
        left = std::min(left + static_cast<std::size_t>(seconds * static_cast<double>(perSecond)),
                        perSecond * limits.BurstSeconds);
    };
    if (seconds > 0) {
        fill(left_.Bytes, bytesPerSecond);
        fill(left_.Values, limits.ValuesPerSecond);
        filled_ = now;
    }
    left_.Bytes = std::min(left_.Bytes, bytesPerSecond * limits.BurstSeconds);
    const auto paid = std::min(owed_, left_.Bytes);
    left_.Bytes -= paid;
    owed_ -= paid;
    return left_;
}

void Transports::Allowance::Charge(std::size_t bytes) {
    const auto paid = std::min(bytes, left_.Bytes);
    left_.Bytes -= paid;
    owed_ += bytes - paid;
    if (bytes > 0) spent_ = Clock::Monotonic();
}

bool Transports::Allowance::IsFull(const ChannelLimits& limits, std::size_t bytesPerSecond) const {
    return owed_ == 0 && left_.Bytes >= bytesPerSecond * limits.BurstSeconds &&
           left_.Values >= limits.ValuesPerSecond * limits.BurstSeconds;
}

api::DecodeBudget& Transports::AllowanceOf(const std::string& accountId) {
    auto& allowance = EntryOf(accountId);
    return allowance.Refill(limits_, bytesPerSecond_);
}

Transports::Allowance& Transports::EntryOf(const std::string& accountId) {
    const auto now = Clock::Monotonic();
    if (allowances_.size() >= pruneAt_ || now - sharedAt_ >= TimeSpan::FromSeconds(1)) {
        // Those that have spent lately share the bytes of all, however little each spends of its share; those whose
        // allowance is full and that have not spent lately are forgotten.
        const auto share = [&] {
            bytesPerSecond_ = std::min(limits_.BytesPerSecond,
                                       limits_.BytesPerSecondOfAll / std::max<std::size_t>(1, allowances_.size()));
        };
        share();
        for (auto entry = allowances_.begin(); entry != allowances_.end();) {
            entry->second.Refill(limits_, bytesPerSecond_);
            const bool isIdle =
                entry->second.IsFull(limits_, bytesPerSecond_) && now - entry->second.SpentAt() >= Lately;
            entry = isIdle ? allowances_.erase(entry) : std::next(entry);
        }
        pruneAt_ = std::max(MostAllowances, 2 * allowances_.size());
        share();
        sharedAt_ = now;
    }
    return allowances_.try_emplace(accountId, limits_).first->second;
}

}  // namespace scorvex::standin
