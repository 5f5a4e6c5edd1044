#pragma once

#include <list>
#include <map>

#include "client/net/rest/server_api.h"
#include "client/net/session/player_api.h"
#include "tests/client/net/net_fixture.h"

namespace scorvex::test {

/// A game server on loopback that says only what a test tells it to, apart from the channel's handshake.
/// It works inside the engine's frames.
class ScriptedServer final : public engine::Owner, public IServerSettings {
public:
    struct HttpRequest {
        /// Such as "GET /api/server/status".
        std::string Line;
        HttpHeaders Headers;
        std::string Body;
    };

    ScriptedServer();
    ~ScriptedServer() override;

    std::string GetServerAddressOrDefault() const override { return "http://" + address_; }
    std::string GetServerWebSocketAddressOrDefault() const override { return "ws://" + address_ + "ws/"; }

    /// The answer to every request but a WebSocket's.
    int Status = 200;
    std::string Body;
    bool RefusesWebSockets = false;
    /// Makes the next handshake name another channel.
    bool HasLostChannel = false;

    std::vector<HttpRequest> Requests;
    /// The numbered envelopes, without repeats.
    std::vector<api::MessageEnvelope> Received;
    /// How many numbered envelopes came again after they had been received.
    int Repeats = 0;

    /// Numbers the envelope if it is of a numbered type, and returns the number.
    std::int32_t Send(api::MessageEnvelope envelope);
    void DropConnections();
    void StopListening();

private:
    struct Connection {
        int Socket = -1;
        std::string Input;
        bool IsWebSocket = false;
    };

    void Serve();
    bool ReadRequest(Connection& connection);
    bool ReadFrame(Connection& connection);
    void OnEnvelope(const api::MessageEnvelope& envelope);

    int listener_ = -1;
    int webSocket_ = -1;
    std::string address_;
    std::list<Connection> connections_;
    std::int32_t lastSent_ = 0;
    std::int32_t lastReceived_ = 0;
};

/// A client and a scripted server.
class SessionFixture : public NetFixture {
protected:
    /// Opens the session, and waits until it is connected.
    void Connect();
    /// Cuts the connection, and waits for the next.
    void Reconnect();

    /// Waits until each side has handled all that the other has sent.
    void Settle();
    /// What the client has sent since the last call.
    std::vector<api::MessageEnvelope> TakeSent();
    /// The same, as "destination ClassName".
    std::vector<std::string> TakeSentNames();
    /// The same, when it is exactly one envelope.
    api::MessageEnvelope TakeOne();

    void Push(const std::string& destination, AnyRecord event);
    void Answer(const api::MessageEnvelope& request, Value response);

    template <class Room>
    Shared<Room> Admit(const Promise<Shared<Room>>& joining) {
        Answer(TakeOne(), AnyRecord(api::JoinRoomResponse{.Result = api::RoomJoinResult::Successful}));
        return joining.GetResult();
    }

    std::shared_ptr<ScriptedServer> server_ = std::make_shared<ScriptedServer>();
    std::shared_ptr<ServerApi> rest_ = std::make_shared<ServerApi>(server_);
    Shared<PlayerApi> session_;
};

template <class T>
const T& ContentOf(const api::MessageEnvelope& envelope) {
    return envelope.Content.Get<AnyRecord>().Get<T>();
}

}  // namespace scorvex::test
