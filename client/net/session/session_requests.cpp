/*
 * Joins rooms and calls the server's web API through the session's message sender. Join asks the
 * lobby for a room and builds its client only after a successful answer. The account methods check
 * their arguments, describe the action as a Call and leave it to Send, which wraps it in a request
 * for the named destination. Bad arguments and an empty token throw straight from the call, while
 * failures of the exchange itself arrive through the promise. Join and Send are templates defined
 * here, so code in other source files cannot instantiate them from the header.
 */
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/clan_room_client.h"
#include "client/net/rooms/matchmaker_client.h"
#include "client/net/rooms/player_room_client.h"
#include "client/net/session/player_api.h"
#include "shared/server_api/server_exception.h"
#include "shared/server_api/web_api_messages.h"

// What a session asks of the server over its channel.
namespace scorvex {
namespace {

using api::AttachCredentialsResponse;

/// Parameters that are all required.
ValueMap Require(std::initializer_list<std::pair<const char*, Text>> parameters) {
    // Builds the parameter map and throws at the first null, naming that parameter. Empty strings
    // pass, so a method that must refuse them has to test for that itself.
    ValueMap map;
    for (const auto& [name, value] : parameters) {
        RequireNotNull(value, name);
        map.Add(name, *value);
    }
    return map;
}

}  // namespace

// Leaves any client for the room, asks to join, and creates the new client when the server agrees.
// The extra arguments are copied into the continuation, because the answer comes after this call
// has returned, and they reach the room's constructor ahead of the session.
template <class Room, class... Arguments>
Promise<Shared<Room>> PlayerApi::Join(const std::string& roomId, TimeSpan timeout, Arguments... arguments) {
    // Disposing the old client may release the last outside pointer to the session, which is still
    // needed below.
    const auto self = shared_from_this();
    if (const auto joined = FindRoom(roomId)) {
        // The old client goes before the request is sent, so a join that fails leaves the session
        // with no client for that room.
        RemoveRoom(*joined);
        joined->Dispose();
    }
    // The sender fails its requests before the session is gone, so the continuation cannot outlive it.
    return sender_
        .SendRequest<api::JoinRoomResponse>(RoomClient::Lobby, api::JoinRoomRequest{.RoomId = roomId}, timeout)
        .ContinueWith([this, roomId, arguments...](const Promise<api::JoinRoomResponse>& answer) -> Shared<Room> {
            // A failed request throws from GetResult and so fails the returned promise. An answer
            // that arrives with any result but success does the same through a ServerException.
            if (const auto result = answer.GetResult().Result; result != api::RoomJoinResult::Successful) {
                throw ServerException::Mean(Format("Failed to join room '{0}': {1}.", roomId, result));
            }
            const auto room = std::make_shared<Room>(arguments..., *this);
            // Registered before the caller receives it, so that messages for the room are routed
            // to it from here on.
            AddRoom(room);
            return room;
        });
}

Promise<Shared<PlayerRoomClient>> PlayerApi::JoinPlayerRoomAsync(const GameData&, TimeSpan timeout) {
    // The id is the prefix and the account, so account 42 joins Player_42. It is passed twice: for
    // the request, and for the room's constructor.
    const auto roomId = "Player_" + AccountId;
    return Join<PlayerRoomClient>(roomId, timeout, roomId);
}

Promise<Shared<BattleRoomClient>> PlayerApi::JoinBattleRoomAsync(const Text& matchId, const GameData&,
                                                                 TimeSpan timeout) {
    // Tested before the dereference below. A null id throws here and leaves the joined rooms as
    // they are.
    RequireNotNull(matchId, "matchId");
    return Join<BattleRoomClient>(*matchId, timeout, *matchId);
}

Promise<Shared<MatchmakerClient>> PlayerApi::JoinMatchmakerAsync(TimeSpan timeout) {
    // There are no extra arguments, so the client is constructed from the session alone.
    return Join<MatchmakerClient>(MatchmakerClient::Id, timeout);
}

Promise<Shared<ClanRoomClient>> PlayerApi::JoinClanRoomAsync(const Text& clanId, TimeSpan timeout) {
    RequireNotNull(clanId, "clanId");
    const auto roomId = std::string(ClanRoomClient::RoomIdPrefix) + *clanId;
    return Join<ClanRoomClient>(roomId, timeout, roomId);
}

/// One action of the server's web API.
struct PlayerApi::Call {
    const char* Destination;
    const char* Method;
    const char* Action;
    ValueMap Parameters{};
    Value Content{};
};

// The destination addresses the message envelope, while the method and the action travel inside
// the request. The call is taken by value so that its parameters and content can be moved on.
template <class ResponseT>
Promise<ResponseT> PlayerApi::Send(Call call, TimeSpan timeout) {
    ThrowIfNotAuthenticated();
    const api::WebApiRequest request{.Method = call.Method,
                                     .Action = call.Action,
                                     .Parameters = std::move(call.Parameters),
                                     .Content = std::move(call.Content)};
    return sender_.SendRequest<ResponseT>(call.Destination, request, timeout);
}

// The constructor refuses an empty token, but the field is public and may be changed later. Only
// emptiness is tested here, not the expiration time.
void PlayerApi::ThrowIfNotAuthenticated() const {
    if (AuthToken.empty()) {
        throw InvalidOperationException(
            "PlayerApi is not authenticated. Call any *Authenticate methods or set AuthToken property.");
    }
}

PlayerApi::AttachPromise PlayerApi::AttachRsaCredentials(const Text& rsaPublicKey, const Text& keyId,
                                                         Shared<ValueMap> deviceParams, TimeSpan timeout) {
    // The two texts go as parameters, and the device's own values go separately as the content of
    // the request.
    const auto parameters = Require({{"rsaPublicKey", rsaPublicKey}, {"keyId", keyId}});
    return Send<AttachCredentialsResponse>(
        {"auth", "POST", "AttachRsaCredentials", parameters, std::move(deviceParams)}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachVkCredentials(const Text& authKey, const Text& viewerId, TimeSpan timeout) {
    const auto parameters = Require({{"authKey", authKey}, {"viewerId", viewerId}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachVkCredentials", parameters}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachFbCredentials(const Text& oAuthToken, TimeSpan timeout) {
    const auto parameters = Require({{"oAuthToken", oAuthToken}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachFbCredentials", parameters}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachQoCredentials(const Text& accessToken, TimeSpan timeout) {
    const auto parameters = Require({{"accessToken", accessToken}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachQoCredentials", parameters}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachOkCredentials(const Text& sessionKey, const Text& userId,
                                                        const Text& authSignature, TimeSpan timeout) {
    const auto parameters = Require({{"sessionKey", sessionKey}, {"userId", userId}, {"authSignature", authSignature}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachOkCredentials", parameters}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachGpIdTokenCredentials(const Text& idToken, TimeSpan timeout) {
    const auto parameters = Require({{"idToken", idToken}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachTokenGpCredentials", parameters}, timeout);
}

PlayerApi::AttachPromise PlayerApi::AttachAgcCredentials(const Text& appleGameCenterUser, TimeSpan timeout) {
    const auto parameters = Require({{"appleGameCenterUser", appleGameCenterUser}});
    return Send<AttachCredentialsResponse>({"auth", "POST", "AttachAgcCredentials", parameters}, timeout);
}

Promise<api::AccountCustomStateResponse> PlayerApi::GetAccountInfoByFbCredentials(const Text& token, TimeSpan timeout) {
    // Checked by hand so that the error names this method's argument; the server gets the value
    // under the name oAuthToken.
    RequireNotNull(token, "token");
    const ValueMap parameters{{"oAuthToken", token}};
    return Send<api::AccountCustomStateResponse>({"auth", "GET", "GetAccountInfoByFbCredentials", parameters}, timeout);
}

Promise<api::AccountResponse> PlayerApi::MergeWithFb(const Text& token, bool useCurrent, TimeSpan timeout) {
    RequireNotNull(token, "token");
    // Built directly, because Require takes only texts and the flag is passed on as a boolean.
    const ValueMap parameters{{"oAuthToken", token}, {"targetAccountIsCurrent", useCurrent}};
    return Send<api::AccountResponse>({"auth", "POST", "MergeWithFb", parameters}, timeout);
}

Promise<api::AccountResponse> PlayerApi::GetAccount(TimeSpan timeout) {
    return Send<api::AccountResponse>({"account", "GET", "Get"}, timeout);
}

Promise<api::AccountResponse> PlayerApi::DeleteAccount(TimeSpan timeout) {
    return Send<api::AccountResponse>({"account", "DELETE", "Delete"}, timeout);
}

Promise<api::ProfileResponse> PlayerApi::GetMyProfile(TimeSpan timeout) {
    return Send<api::ProfileResponse>({"profile", "GET", "Get"}, timeout);
}

Promise<api::SuccessResponse> PlayerApi::ChangeProfileName(const Text& newName, TimeSpan timeout) {
    // Stricter than Require, which would let an empty name through to the server.
    if (IsNullOrEmpty(newName)) throw ArgumentException("Argument couldn't be null or empty string.", "newName");
    return Send<api::SuccessResponse>({"profile", "POST", "UpdateName", Require({{"newName", newName}})}, timeout);
}

Promise<api::SuccessResponse> PlayerApi::ActivatePromoCode(const Text& promoCode, TimeSpan timeout) {
    const auto parameters = Require({{"promoCode", promoCode}});
    return Send<api::SuccessResponse>({"Marketing", "POST", "ActivatePromoCode", parameters}, timeout);
}

Promise<api::SuccessResponse> PlayerApi::SetCustomAccountState(Shared<ValueMap> customState, TimeSpan timeout) {
    RequireNotNull(customState, "customState");
    // The state is the content of the request. The empty braces hold the place of the parameters,
    // which come before it in Call.
    return Send<api::SuccessResponse>({"CustomAccountState", "POST", "Post", {}, std::move(customState)}, timeout);
}

}  // namespace scorvex
