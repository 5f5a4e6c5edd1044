/*
 * Runs a session as two coroutines. KeepConnected connects, watches the connection until it ends,
 * waits and tries again, changing the transport when its attempts run out. ReceiveMessages takes
 * messages from the channel one by one and gives them to RouteMessage, which passes answers to the
 * sender and the rest to the joined rooms. Dispose sets the flag that both loops test, then
 * disposes the rooms, the channel and the sender. Handlers and rooms called on the way may dispose
 * or release the session, so steps after such calls test the flag again or rely on a shared
 * pointer taken before.
 */
#include "client/net/session/player_api.h"

#include <algorithm>

#include "base/clock.h"
#include "base/encoding.h"
#include "client/net/logging/game_log.h"
#include "client/net/rest/server_api.h"
#include "client/net/rooms/room_client.h"
#include "engine/core/engine.h"
#include "shared/server_api/server_exception.h"

namespace scorvex {
namespace {

using api::MessageEnvelope;
using api::MessageType;

constexpr int AttemptsPerTransport = 2;
constexpr auto MinReconnectDelay = TimeSpan::FromSeconds(5);
constexpr auto TokenExpirationMargin = TimeSpan::FromSeconds(60);

const std::string& Required(const Text& value, std::string_view name) {
    if (IsNullOrEmpty(value)) throw ArgumentException(Format("Missing or empty '{0}' in AuthenticateResponse.", name));
    return *value;
}

ConnectionTransport OtherThan(ConnectionTransport transport) {
    using enum ConnectionTransport;
    return transport == WebSockets ? HttpPolling : WebSockets;
}

// Turns the outcome of a room's work into what the server is sent. Only the message of a
// ServerException is passed on; other failures become the generic text, and an empty record
// becomes an error too.
AnyRecord ContentOf(const Promise<AnyRecord>& answer) {
    if (answer.HasErrors()) {
        const auto error = answer.UnwrappedError();
        const auto* failure = FailureAs<ServerException>(error);
        return api::ErrorResponse{.Message = failure ? failure->Message() : api::ErrorResponse::GENERIC_ERROR_MESSAGE};
    }
    return answer.GetResult() ? answer.GetResult() : api::ErrorResponse{.Message = "No actual response is provided."};
}

}  // namespace

PlayerApi::PlayerApi(std::shared_ptr<ServerApi> serverApi, const api::AuthenticateResponse& authenticateResponse)
    : AccountId(Required(authenticateResponse.AccountId, "AccountId")),
      AuthToken(Required(authenticateResponse.AuthToken, "AuthToken")),
      AuthTokenExpirationTime(Clock::UtcNow() + authenticateResponse.ExpirationTime),
      Server(std::move(serverApi)),
      log_(GameLogManager::Default().GetLogger<PlayerApi>(LogGroup::Network)) {
    // Tests the member, as the argument has been moved from. It comes before the routines start,
    // because they read the server's settings for the address.
    RequireNotNull(Server, "serverApi");
    receiveRoutine_ = ReceiveMessages();
    receiveRoutine_->ContinueWith(*this, [this](const Promise<>& routine) { OnRoutingEnded(routine); }).LogErrors();
    Keep(channel_.Reset().Subscribe([this] { ++version_; }));
    log_.InfoFormat("A new player api is created for account '{0}'.", AccountId);
}

PlayerApi::~PlayerApi() {
    Dispose();
    EndLifetime();
}

DateTime PlayerApi::LastActivityTime() const {
    return {std::max(channel_.LastActivityTime(), lastActivityTime_).Ticks, DateTimeKind::Utc};
}

bool PlayerApi::IsAuthTokenExpired() const { return AuthTokenExpirationTime - Clock::UtcNow() < TokenExpirationMargin; }

// Only the first call has an effect. The rooms go before the channel and the sender, so they are
// disposed while both still work.
void PlayerApi::Dispose() {
    if (std::exchange(disposed_, true)) return;
    log_.Info("PlayerApi has been disposed.");

    // The connect routine has yet to report the lost connection, even if every holder lets go now.
    const auto self = weak_from_this().lock();
    if (self) receiveRoutine_->ContinueWith([self](const Promise<>&) {});
    // The continuation above makes the routine hold the session, so the session drops its own hold
    // on the routine.
    receiveRoutine_.reset();

    std::vector<std::shared_ptr<RoomClient>> rooms;
    // Works on a copy, because each disposed room signals back into RemoveRoom, which changes the
    // table.
    for (const auto& [roomId, room] : connectedRooms_) rooms.push_back(room);
    for (const auto& room : rooms) room->Dispose();
    InitialConnection.TrySetFailed(ObjectDisposedException("PlayerApi"));
    channel_.Dispose();
    sender_.Dispose();
}

/// Comes before calling out from a routine: whoever is called may drop the last pointer to the session.
void PlayerApi::OutliveThisFrame() {
    // The posted lambda does nothing; its captured pointer keeps the session alive until the main
    // thread has run it.
    engine::Engine::Current().MainThread()->Post([self = shared_from_this()] {});
}

// Connecting.

Coroutine<> PlayerApi::KeepConnected() {
    auto transport = ConnectionTransport::WebSockets;
    int retries = AttemptsPerTransport;
    while (!disposed_) {
        const auto start = Clock::UtcNow();
        const auto connection = channel_.Connect(AddressFor(transport), transport, ConnectionTimeout);
        // Connecting begins by making the channel inactive, which the activity of the last connection must not outrun.
        co_yield NextPass;

        bool isSignalled = false;
        // The promise stays open as long as the connection does, so success shows in the channel's
        // activity and completion means the end. A connection that ends before a pass sees it
        // active is announced neither as established nor as lost.
        while (!connection.IsCompleted()) {
            if (!isSignalled && !disposed_ && channel_.IsActive()) {
                isSignalled = true;
                retries = AttemptsPerTransport;
                OnEstablished(transport);
            }
            co_yield NextPass;
        }

        if (isSignalled) OnLost(transport, connection);
        // A close by the server is final, even if the connection was never announced. OnClosed
        // disposes the session, and the test below then leaves the loop without a delay.
        if (const auto failure = connection.UnwrappedError(); FailureAs<ConnectionClosedException>(failure)) {
            OnClosed(transport, failure);
        }
        if (disposed_) break;

        // Attempts start at least 20 seconds apart, with a pause of at least 5. One that fails
        // after 3 seconds is followed by a wait of 17; after a connection that lasted ten minutes
        // the difference is negative and the wait is 5.
        co_yield Promise<>::Delayed(std::max(MinReconnectDelay, ConnectionTimeout - (Clock::UtcNow() - start)));
        // From a fresh count of 2, two failed attempts bring it to 0 and change the transport. An
        // established connection resets the count to 2, and its loss takes one, so a single failed
        // reconnect is then enough to change.
        if (--retries <= 0) {
            transport = OtherThan(transport);
            retries = AttemptsPerTransport;
        }
    }
    // Done here and not in Dispose, because OnLost may still have to raise its signal after the
    // session is disposed.
    ConnectionEstablished.Clear();
    ConnectionLost.Clear();
    ConnectionClosed.Clear();
}

Uri PlayerApi::AddressFor(ConnectionTransport transport) const {
    const auto query = "?authToken=" + EscapeUriData(AuthToken);
    return transport == ConnectionTransport::WebSockets
               ? Uri(Server->Settings->GetServerWebSocketAddressOrDefault()).Resolve(query)
               : Uri(Server->Settings->GetServerAddressOrDefault()).Resolve("push" + query);
}

void PlayerApi::OnEstablished(ConnectionTransport transport) {
    OutliveThisFrame();
    ConnectionEstablished.Raise(*this, {transport});
    // Every reconnect comes through here as well, and the promise keeps the transport of the
    // first.
    InitialConnection.TrySetResult(transport);
    UpdateRoomConnectionStatuses();
    log_.DebugFormat("Connection to '{0}' via {1} has been established.", Server->BaseAddress, transport);
}

void PlayerApi::OnLost(ConnectionTransport transport, const Promise<>& connection) {
    OutliveThisFrame();
    ConnectionLost.Raise(*this, {transport});
    const std::string reason = connection.HasErrors() ? DescribeFailure(connection.Error())
                               : disposed_            ? "Connection closed from  client size."
                                                      : "Abnormal disconnection.";
    log_.DebugFormat("Connection to '{0}' via {1} has been lost. Reason: {2}", Server->BaseAddress, transport, reason);
}

void PlayerApi::OnClosed(ConnectionTransport transport, const std::exception_ptr& failure) {
    OutliveThisFrame();
    log_.DebugFormat("Connection to '{0}' via {1} has been closed from server.", Server->BaseAddress, transport);
    ConnectionClosed.Raise(*this, {transport});
    // Set before Dispose, which would otherwise fail the promise with an ObjectDisposedException
    // and hide the real reason.
    InitialConnection.TrySetFailed(failure);
    Dispose();
}

// Routing.

Coroutine<> PlayerApi::ReceiveMessages() {
    const auto connecting = KeepConnected();
    // Should that routine fail, the session would wait for ever; this one then fails with it.
    connecting.ContinueWith(*this, [this](const Promise<>& done) {
        if (done.HasErrors()) channel_.Dispose();
    });
    while (!disposed_) {
        const auto arrival = channel_.ReceiveMessageAsync();
        // Waits without throwing; a failed receive is tested on the next line and ends the loop.
        co_yield arrival.IgnoreFault();
        if (disposed_ || arrival.HasErrors()) break;

        OutliveThisFrame();
        const auto& envelope = arrival.GetResult();
        // One message that cannot be routed is logged and dropped, and the loop goes on with the
        // next.
        try {
            RouteMessage(envelope);
        } catch (...) {
            log_.Error(Format("An error occurred while routing '{0}' message.",
                              envelope.Content.IsNull() ? "<unknown>" : envelope.Content.ToString()),
                       ExceptionUtils::Unwrap(std::current_exception()));
        }
    }
    // The routine counts as finished only when the connecting one is, which lets Dispose keep the
    // session alive until the last signals are out.
    co_yield connecting;
}

void PlayerApi::OnRoutingEnded(const Promise<>& routine) {
    if (disposed_) return;
    log_.Warn("Routing coroutine has finished before PlayerApi has been disposed. Probably error occurred.",
              routine.UnwrappedError());
    Dispose();
}

// Answers are matched by number, whatever their destination. Other messages go by destination, and
// when no room has it, a request is answered with an error while an event is dropped.
void PlayerApi::RouteMessage(const MessageEnvelope& messageEnvelope) {
    lastActivityTime_ = Clock::UtcNow();
    if (messageEnvelope.Type == MessageType::Response) {
        return sender_.CompleteRequest(messageEnvelope.ResponseToNumber, messageEnvelope.Content);
    }

    const auto* content = messageEnvelope.Content.If<AnyRecord>();
    if (messageEnvelope.Type == MessageType::Event && content && content->Is<api::DestinationUnavalableEvent>()) {
        const auto room = FindRoom(content->Get<api::DestinationUnavalableEvent>().Destination);
        // Taken out before it is disposed. The local pointer keeps the room alive through both
        // steps.
        if (!room || !RemoveRoom(*room)) return;
        log_.WarnFormat("Room with id '{0}' became unavailable. Disposing RoomClient instance.", room->RoomId);
        return room->Dispose();
    }

    if (const auto room = FindRoom(messageEnvelope.Destination)) {
        RouteToRoom(*room, messageEnvelope);
    } else if (messageEnvelope.Type == MessageType::Request) {
        const api::ErrorResponse error{.Message =
                                           Format("Destination '{0}' is unavailable.", messageEnvelope.Destination)};
        sender_.SendMessage(
            {.ResponseToNumber = messageEnvelope.Number, .Type = MessageType::Response, .Content = AnyRecord(error)});
    }
}

void PlayerApi::RouteToRoom(RoomClient& room, const MessageEnvelope& messageEnvelope) {
    // Remembers the connection that the request came over. If it arrives at version 3 and a reset
    // makes that 4 before the room is done, the answer is not sent.
    const auto version = version_;
    Promise<AnyRecord> answer;
    try {
        answer = room.AcceptMessageAsync(messageEnvelope.Content).LogErrors();
    } catch (...) {
        log_.Warn(Format("An error occurred while routing '{0}' request.", messageEnvelope),
                  ExceptionUtils::Unwrap(std::current_exception()));
        // A room that throws at once is treated like one whose promise fails later, so the server
        // gets an error answer either way.
        answer.SetFailed(std::current_exception());
    }
    if (messageEnvelope.Type != MessageType::Request) return;

    const auto sendAnswer = [this, version, request = messageEnvelope](const Promise<AnyRecord>& done) {
        if (version == version_) SendAnswer(request, done);
    };
    answer.ContinueWith(*this, sendAnswer).LogErrors();
}

void PlayerApi::SendAnswer(const MessageEnvelope& request, const Promise<AnyRecord>& answer) {
    // Already addressed by number, so that if CreateResponse throws, this envelope can still carry
    // the error to the waiting request.
    MessageEnvelope response{.ResponseToNumber = request.Number, .Type = MessageType::Response};
    try {
        response = request.CreateResponse(ContentOf(answer));
    } catch (const Exception& failure) {
        response.Content = AnyRecord(api::ErrorResponse{.Message = failure.Message()});
        log_.Warn(Format("An error occurred while sending response to '{0}' request.", request), failure);
    }
    sender_.SendMessage(std::move(response));
}

// The joined rooms.

void PlayerApi::AddRoom(const std::shared_ptr<RoomClient>& room) {
    connectedRooms_[room->RoomId] = room;
    room->Disposed.Connect(*this, [this](RoomClient& gone) { RemoveRoom(gone); });
}

std::shared_ptr<RoomClient> PlayerApi::FindRoom(const Text& roomId) const {
    const auto* room = roomId ? connectedRooms_.Find(*roomId) : nullptr;
    return room ? *room : nullptr;
}

/// Leaves the entry alone when another client has taken the room's id.
bool PlayerApi::RemoveRoom(const RoomClient& room) {
    const auto entry = FindRoom(room.RoomId);
    // If client A was replaced by B under the same id, a late signal from A finds B here and
    // leaves it joined.
    return entry.get() == &room && connectedRooms_.Remove(room.RoomId);
}

// Asks the lobby, after each connection, whether the joined rooms still exist, and drops those it
// denies. The answers are judged together once all are in. Handles are kept meanwhile, since a
// room may be gone by then.
void PlayerApi::UpdateRoomConnectionStatuses() {
    std::vector<std::pair<engine::Handle<RoomClient>, Promise<api::SuccessResponse>>> checks;
    std::vector<Promise<>> answers;
    for (const auto& [roomId, room] : connectedRooms_) {
        const api::RoomStatusRequest request{.RoomId = roomId};
        checks.emplace_back(*room, sender_.SendRequest<api::SuccessResponse>(RoomClient::Lobby, request));
        answers.push_back(checks.back().second);
    }
    if (checks.empty()) return;

    Promise<>::WhenAll(answers).ContinueWith(*this, [this, checks](const Promise<>&) {
        // Disposing a room may release the last pointer to the session, which this one outlasts.
        const auto self = weak_from_this().lock();
        for (const auto& [handle, status] : checks) {
            // A check that failed says nothing about the room, so only a clear denial removes it.
            if (!handle || status.HasErrors() || status.GetResult().Success) continue;
            const auto room = handle->shared_from_this();
            if (!RemoveRoom(*room) || room->IsAbandoned()) continue;
            log_.WarnFormat("Room with id '{0}' became unavailable due status check. Disposing RoomClient instance.",
                            room->RoomId);
            room->Dispose();
        }
    });
}

}  // namespace scorvex
