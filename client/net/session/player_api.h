#pragma once

#include "client/net/async/concurrent_signal.h"
#include "client/net/async/coroutine.h"
#include "client/net/session/message_sender.h"
#include "shared/server_api/account_messages.h"

namespace scorvex {

class BattleRoomClient;
class ClanRoomClient;
class GameData;
class MatchmakerClient;
class PlayerRoomClient;
class RoomClient;
class ServerApi;

namespace api {
struct ProfileResponse;
}

/// The session of one account. It keeps its channel connected, over a WebSocket or by polling, and routes what
/// arrives to the request sender and the joined rooms. It never logs in again by itself.
///
/// For the main thread, and always held by a shared pointer. Its last holder's end disposes it.
/// A time-out of zero, the default, means none.
class PlayerApi final : public engine::Owner, public std::enable_shared_from_this<PlayerApi> {
public:
    /// The limit of one attempt to connect, and the least time from the start of one to the start of the next.
    static constexpr TimeSpan ConnectionTimeout = TimeSpan::FromSeconds(20);

    PlayerApi(std::shared_ptr<ServerApi> serverApi, const api::AuthenticateResponse& authenticateResponse);
    ~PlayerApi() override;

    const std::string AccountId;
    std::string AuthToken;
    const DateTime AuthTokenExpirationTime;
    const std::shared_ptr<ServerApi> Server;
    /// The transport of the first connection. Fails when the session is closed or disposed before there is one.
    const Promise<ConnectionTransport> InitialConnection;

    /// Any thread may connect to these.
    using ConnectionSignal = ConcurrentSignal<PlayerApi&, const ConnectionEventArgs&>;
    ConnectionSignal ConnectionEstablished;
    ConnectionSignal ConnectionLost;
    /// The server has ended the session, which disposes itself right after this.
    ConnectionSignal ConnectionClosed;

    MessageSender& Sender() { return sender_; }
    DateTime ServerTime() const { return channel_.ServerTime(); }
    DateTime LastActivityTime() const;
    bool IsActive() const { return channel_.IsActive(); }
    bool IsDisposed() const { return disposed_; }
    /// True already when less than a minute is left.
    bool IsAuthTokenExpired() const;

    /// Leaves every room and fails every pending request.
    void Dispose();

    // Joining a room disposes the client that the session has for it.

    Promise<Shared<PlayerRoomClient>> JoinPlayerRoomAsync(const GameData& gameData, TimeSpan timeout = {});
    Promise<Shared<BattleRoomClient>> JoinBattleRoomAsync(const Text& matchId, const GameData& gameData,
                                                          TimeSpan timeout = {});
    Promise<Shared<MatchmakerClient>> JoinMatchmakerAsync(TimeSpan timeout = {});
    Promise<Shared<ClanRoomClient>> JoinClanRoomAsync(const Text& clanId, TimeSpan timeout = {});

    // More ways to sign in to this account.

    using AttachPromise = Promise<api::AttachCredentialsResponse>;
    AttachPromise AttachRsaCredentials(const Text& rsaPublicKey, const Text& keyId, Shared<ValueMap> deviceParams,
                                       TimeSpan timeout = {});
    AttachPromise AttachVkCredentials(const Text& authKey, const Text& viewerId, TimeSpan timeout = {});
    AttachPromise AttachFbCredentials(const Text& oAuthToken, TimeSpan timeout = {});
    AttachPromise AttachQoCredentials(const Text& accessToken, TimeSpan timeout = {});
    AttachPromise AttachOkCredentials(const Text& sessionKey, const Text& userId, const Text& authSignature,
                                      TimeSpan timeout = {});
    AttachPromise AttachGpIdTokenCredentials(const Text& idToken, TimeSpan timeout = {});
    AttachPromise AttachAgcCredentials(const Text& appleGameCenterUser, TimeSpan timeout = {});
    Promise<api::AccountCustomStateResponse> GetAccountInfoByFbCredentials(const Text& token, TimeSpan timeout = {});
    Promise<api::AccountResponse> MergeWithFb(const Text& token, bool useCurrent, TimeSpan timeout = {});

    // The account and its profile.

    Promise<api::AccountResponse> GetAccount(TimeSpan timeout = {});
    Promise<api::AccountResponse> DeleteAccount(TimeSpan timeout = {});
    Promise<api::ProfileResponse> GetMyProfile(TimeSpan timeout = {});
    Promise<api::SuccessResponse> ChangeProfileName(const Text& newName, TimeSpan timeout = {});
    Promise<api::SuccessResponse> ActivatePromoCode(const Text& promoCode, TimeSpan timeout = {});
    Promise<api::SuccessResponse> SetCustomAccountState(Shared<ValueMap> customState, TimeSpan timeout = {});

private:
    struct Call;

    Coroutine<> ReceiveMessages();
    Coroutine<> KeepConnected();
    Uri AddressFor(ConnectionTransport transport) const;
    void OnEstablished(ConnectionTransport transport);
    void OnLost(ConnectionTransport transport, const Promise<>& connection);
    void OnClosed(ConnectionTransport transport, const std::exception_ptr& failure);
    void OnRoutingEnded(const Promise<>& routine);
    void OutliveThisFrame();

    void RouteMessage(const api::MessageEnvelope& messageEnvelope);
    void RouteToRoom(RoomClient& room, const api::MessageEnvelope& messageEnvelope);
    void SendAnswer(const api::MessageEnvelope& request, const Promise<AnyRecord>& answer);

    template <class Room, class... Arguments>
    Promise<Shared<Room>> Join(const std::string& roomId, TimeSpan timeout, Arguments... arguments);
    void AddRoom(const std::shared_ptr<RoomClient>& room);
    std::shared_ptr<RoomClient> FindRoom(const Text& roomId) const;
    bool RemoveRoom(const RoomClient& room);
    void UpdateRoomConnectionStatuses();

    template <class ResponseT>
    Promise<ResponseT> Send(Call call, TimeSpan timeout);
    void ThrowIfNotAuthenticated() const;

    ILog& log_;
    MessageChannel channel_;
    MessageSender sender_{channel_};
    Dictionary<std::string, std::shared_ptr<RoomClient>, IgnoreCaseHash, IgnoreCaseEqual> connectedRooms_;
    std::optional<Promise<>> receiveRoutine_;
    /// Counts the channel's resets, after which the server no longer knows its own requests.
    std::int32_t version_ = 0;
    DateTime lastActivityTime_;
    bool disposed_ = false;
};

}  // namespace scorvex
