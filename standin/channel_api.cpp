/*
 * Answers what a client sends over its session. Receive checks the account's lock, hands the
 * message to Route, and turns the record that comes back, or the exception, into the response.
 * Route passes room traffic to the handler of that room and web requests to OnService, which works
 * for the session's own account. Rooms must be joined first, and session.Rooms keeps a seat for
 * each, which decides whether a client needs a full state. Handlers refuse by throwing.
 */
#include "standin/channel_api.h"

#include "base/wire.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "standin/rest_api.h"
#include "standin/storage/shown_text.h"

namespace scorvex::standin {
namespace {

using api::SuccessResponse;

constexpr std::size_t LongestName = 32;
/// The client keeps a few short values in an account's custom state. The state is stored for good, and a few kilobytes
/// of compressed message would otherwise make megabytes of it for every account that a peer registers.
constexpr std::size_t LargestCustomState = 64 << 10;  // in its wire form
// AttachKey counts before it adds: with 15 keys a new one still goes in, with 16 it is refused.
constexpr std::size_t MostKeysOfAccount = 16;

// It never returns, so a handler that yields a record can end with this call.
[[noreturn]] void RefuseUnknown(const AnyRecord& message) {
    throw RefusalException(fmt::format("{} is not understood here.", message.GetTable().Name()));
}

// A request with no parameters, a name that is not among them and a value that is not a string end
// in the same refusal. An empty string counts as present.
std::string ParameterOf(const api::WebApiRequest& request, std::string_view name) {
    const auto* value = request.Parameters ? request.Parameters->Find(name) : nullptr;
    const auto* text = value ? value->If<std::string>() : nullptr;
    if (!text) throw RefusalException(fmt::format("The parameter '{}' is missing.", name));
    return *text;
}

// Receive lets this one request through for a locked account. The method is not looked at here: a
// POST to account/Get passes this test and is then refused in OnService.
bool ReadsAccount(const std::string& destination, const AnyRecord& message) {
    const auto* request = message.As<api::WebApiRequest>();
    return request && destination == "account" && request->Action == "Get";
}

// The record returned only confirms the request; states go out as events. When an update is
// refused, Battle::Accept may send the battle's state before the error is answered.
AnyRecord OnBattleRoom(Session& session, Battle& battle, const AnyRecord& message) {
    if (const auto* state = message.As<api::battle_room::GameWorldStateRequest>()) {
        battle.SendState(session, *state);
    } else if (const auto* update = message.As<api::battle_room::GameWorldUpdateRequest>()) {
        battle.Accept(session, *update);
    } else {
        RefuseUnknown(message);
    }
    return SuccessResponse::Successful;
}

}  // namespace

// A message that is not a request is carried out as well, but its result or failure is not sent
// back.
void ChannelApi::Receive(Session& session, const api::MessageEnvelope& envelope) {
    if (envelope.Type == api::MessageType::Response) return;  // we ask nothing
    AnyRecord reply;
    try {
        const auto& destination = OrEmpty(envelope.Destination);
        const auto& message = envelope.Content.Get<AnyRecord>();
        // The lock is tested before Route, so no other message of a locked account takes effect.
        // The session closes without an answer, even to a request.
        if (realm_.Storage.IsLocked(session.AccountId) && !ReadsAccount(destination, message)) return session.Close();
        reply = Route(session, destination, message);
    } catch (const std::exception& failure) {
        realm_.Log.Warn(fmt::format("A message of account {} is refused.", session.AccountId), failure);
        reply = api::ErrorResponse{.Message = failure.what()};
    }
    if (envelope.Type == api::MessageType::Request) session.Send(envelope.CreateResponse(reply));
}

AnyRecord ChannelApi::Route(Session& session, const std::string& destination, const AnyRecord& message) {
    if (destination == "Rooms") return OnRooms(session, message);
    if (const auto* request = message.As<api::WebApiRequest>())
        return OnService(session.AccountId, destination, *request);

    // OnRooms asks MayJoin before it gives a seat, so that right is not tested again here. A
    // joined battle room whose battle has been removed falls through to the refusal.
    if (session.Rooms.contains(destination)) {
        if (destination == Player::RoomIdOf(session.AccountId)) return OnPlayerRoom(session, message);
        if (destination == Matchmaker::RoomId) return OnMatchmaker(session.AccountId, message);
        if (auto* battle = battles_.Find(destination)) return OnBattleRoom(session, *battle, message);
    }
    throw RefusalException("The session has not joined that room.");
}

AnyRecord ChannelApi::OnRooms(Session& session, const AnyRecord& message) {
    if (const auto* join = message.As<api::JoinRoomRequest>()) {
        if (!MayJoin(session.AccountId, OrEmpty(join->RoomId)))
            return api::JoinRoomResponse{.Result = api::RoomJoinResult::NotFound};
        // Joining again sets a Following seat back to Joined. The next state request then brings a
        // full state even if the client names the current revision, as that is skipped only for a
        // Following seat.
        session.Rooms[*join->RoomId] = Session::Seat::Joined;
        return api::JoinRoomResponse{.Result = api::RoomJoinResult::Successful};
    }
    if (const auto* leave = message.As<api::LeaveRoomRequest>()) {
        return api::LeaveRoomResponse{.IsSuccessful = session.Rooms.erase(OrEmpty(leave->RoomId)) > 0};
    }
    if (const auto* status = message.As<api::RoomStatusRequest>()) {
        return SuccessResponse{.Success = session.Rooms.contains(OrEmpty(status->RoomId))};
    }
    RefuseUnknown(message);
}

// Another player's room and a battle in which the account has no side are answered like a room
// that does not exist. A battle that is over can be joined until Battles::Tick removes it.
bool ChannelApi::MayJoin(const std::string& accountId, const std::string& roomId) const {
    const auto* battle = battles_.Find(roomId);
    return roomId == Player::RoomIdOf(accountId) || roomId == Matchmaker::RoomId ||
           (battle && battle->Includes(accountId));
}

AnyRecord ChannelApi::OnPlayerRoom(Session& session, const AnyRecord& message) {
    const auto& accountId = session.AccountId;
    auto& player = players_.Get(accountId);

    if (const auto* state = message.As<api::player_room::GameWorldStateRequest>()) {
        LoadWorld(session, state->LastKnownRevision);
        return SuccessResponse::Successful;
    }
    if (const auto* update = message.As<api::player_room::GameWorldUpdateRequest>()) {
        player.Accept(session, {update, 1});
        return SuccessResponse::Successful;
    }
    if (const auto* batch = message.As<api::player_room::BatchGameWorldUpdatesRequest>()) {
        player.Accept(session, *batch->Updates);
        return SuccessResponse::Successful;
    }
    if (const auto* start = message.As<api::StartCampaignMissionRequest>()) {
        // The search ends before the mission's battle opens. If the start then throws, the search
        // stays stopped.
        matchmaker_.Stop(accountId, api::DropReason::GameStarted);
        const Lineup lineup{*start->PlaycardItemIds, start->CarItemId};
        return api::BattleRoomResponse{
            .BattleRoomId = battles_.StartCampaignMission(accountId, OrEmpty(start->CampaignMissionId), lineup).RoomId};
    }
    if (message.Is<api::BattleRoomRequest>()) {
        // A battle that its player comes back for after a restart is over: the world's update tells the client how.
        battles_.ForfeitStranded(player);
        // ForfeitStranded leaves a running battle alone, so it is found here; without one the
        // answer holds no room id.
        const auto* battle = battles_.FindRunningFor(accountId);
        return api::BattleRoomResponse{.BattleRoomId = battle ? Text(battle->RoomId) : std::nullopt};
    }
    if (const auto* feed = message.As<api::NotificationFeedRequest>()) {
        return api::NotificationFeedResponse{.Messages = realm_.Storage.Notifications(accountId, *feed)};
    }

    // Of the rewards that wait, only tournament prizes are given here.
    if (message.Is<api::PendingRewardsRequest>())
        return api::PendingRewardsResponse{.Rewards = tournaments_.PendingRewards(accountId)};
    if (const auto* claim = message.As<api::ClaimRewardRequest>())
        return SuccessResponse{.Success = tournaments_.Claim(accountId, OrEmpty(claim->PendingRewardId))};
    if (message.Is<api::TournamentRatingRequest>()) {
        // Entering comes before the rating is read, so a player who joins a group by asking is
        // already in it.
        EnterTournament(realm_, player);
        return tournaments_.Rating(player);
    }
    RefuseUnknown(message);
}

// The revision is only tested for being there; its value is not compared. A first load, a rejoin
// or a request without a revision takes the full path, which ends with the state.
void ChannelApi::LoadWorld(Session& session, const Text& lastKnownRevision) {
    auto& player = players_.Get(session.AccountId);
    auto& seat = session.Rooms[player.RoomId];
    // The channel loses nothing, so a client that is back has missed nothing. It may well be ahead of us by commands
    // that it has yet to send, and a snapshot would take those away. It sends those before it asks, though, and waits
    // for the answer: a league that its commands have opened can be given now as an update that follows them.
    if (lastKnownRevision && seat == Session::Seat::Following) return player.UpdateSeason();

    seat = Session::Seat::Joined;
    player.UpdateSeason();
    EnterTournament(realm_, player);
    // The state goes last, so that it includes what the season and the tournament entry have
    // changed.
    player.SendState(session);
}

AnyRecord ChannelApi::OnMatchmaker(const std::string& accountId, const AnyRecord& message) {
    if (const auto* find = message.As<api::FindMatchRequest>()) {
        matchmaker_.Search(accountId, *find);
    } else if (const auto* accept = message.As<api::AcceptMatchRequest>()) {
        matchmaker_.Accept(accountId, *accept);
    } else if (const auto* ready = message.As<api::SetReadyRequest>()) {
        // Readiness belongs to the battle, which starts once its human players are ready, or when
        // the loading time is up and at least one is. With no running battle the message is
        // ignored and still answered as successful.
        if (auto* battle = battles_.FindRunningFor(accountId)) battle->SetReady(accountId, ready->IsReady);
    } else if (message.Is<api::GetMatchingStatusRequest>()) {
        matchmaker_.SendStatus(accountId);
    } else if (message.Is<api::StopSearchingMatchRequest>()) {
        matchmaker_.Stop(accountId);
    } else {
        RefuseUnknown(message);
    }
    return SuccessResponse::Successful;
}

AnyRecord ChannelApi::OnService(const std::string& accountId, const std::string& service,
                                const api::WebApiRequest& request) {
    // The three parts make one key, such as "POST profile/UpdateName". It is matched exactly, case
    // included, so a known action with another method is refused.
    const auto call = fmt::format("{} {}/{}", OrEmpty(request.Method), service, OrEmpty(request.Action));

    if (call == "GET account/Get") return api::AccountResponse{.Account = realm_.Storage.Account(accountId)};
    if (call == "DELETE account/Delete") return Delete(accountId);
    if (call == "GET profile/Get") return api::ProfileResponse{.Profile = players_.Get(accountId).Profile()};
    if (call == "POST profile/UpdateName") return Rename(accountId, Trim(ParameterOf(request, "newName")));
    if (call == "POST Marketing/ActivatePromoCode")
        return ActivatePromoCode(accountId, ParameterOf(request, "promoCode"));
    if (call == "POST CustomAccountState/Post") {
        SetCustomState(accountId, request.Content.Get<ValueMap>());
        return SuccessResponse::Successful;
    }
    if (call == "POST auth/AttachRsaCredentials") {
        // The account id comes from the session and not from the request, so the key can go only
        // to the sender's own account.
        return AttachKey({ParameterOf(request, "keyId"), accountId, ParameterOf(request, "rsaPublicKey")});
    }
    throw RefusalException(service == "auth" ? NoSocialSignIn : "The server has no such action.");
}

/// A refused name is told as a failure, which the client logs and takes for a name that has not changed.
AnyRecord ChannelApi::Rename(const std::string& accountId, const std::string& name) {
    const auto check = CheckName(name, LongestName);
    // Padded to at least four digits: a zero-width space reads U+200B.
    const auto code = fmt::format("U+{:04X}", static_cast<std::uint32_t>(check.Character));
    switch (check.Fault) {
        case NameFault::None: break;
        case NameFault::NotText: throw RefusalException("The name is not text.");
        case NameFault::ShowsNothing: throw RefusalException("The name shows nothing: it has only blanks and fillers.");
        case NameFault::TooLong: {
            const auto max = std::to_string(LongestName);
            const bool hasText = realm_.GameData.HasLocalizationString("UiClanNameError");
            throw RefusalException(hasText ? realm_.GameData.LocalizationStrings().UiClanNameError("1", max)
                                           : fmt::format("A name has 1 to {} characters.", max));
        }
        case NameFault::Unseen:
            throw RefusalException(
                fmt::format("The name has a character that shows nothing or changes the text around it: {}.", code));
        case NameFault::Unknown:
            throw RefusalException(fmt::format("The name has a character that this server does not know: {}.", code));
        case NameFault::Stacked:
            throw RefusalException(fmt::format("The name has a character with too many marks on it: {}.", code));
    }
    realm_.Storage.SetName(accountId, name);
    return SuccessResponse::Successful;
}

void ChannelApi::SetCustomState(const std::string& accountId, const ValueMap& customState) {
    // The size is that of the map packed anew, not of the message as it came. The limit is 65536
    // bytes: a state of just that size is stored, one byte more is refused.
    const auto size = ToMessagePack(customState).size();
    if (size > LargestCustomState) {
        throw RefusalException(
            fmt::format("The custom state is too large: {} bytes, where {} are allowed.", size, LargestCustomState));
    }
    realm_.Storage.SetCustomState(accountId, customState);
}

/// Without its keys the account is out of reach, and the device registers anew.
AnyRecord ChannelApi::Delete(const std::string& accountId) {
    auto& storage = realm_.Storage;
    // The transaction keeps both steps together, so that an account is not left without keys but
    // unlocked, or locked with its keys still there.
    storage.Transact([&] {
        storage.RemoveKeys(accountId);
        storage.SetLockState(accountId, {.Status = api::AccountLockStatus::Deleted,
                                         .LockedAt = Clock::UtcNow(),
                                         .LockedTill = DateTime::MaxValue,
                                         .Reason = api::AccountLockReason::UserRequest});
    });
    return api::AccountResponse{.Account = storage.Account(accountId)};
}

// A new key is added, one that this account has already is a success with nothing written, and one
// of another account is reported in the result, not thrown. Only a new key is held to the limit.
AnyRecord ChannelApi::AttachKey(const DeviceKey& key) {
    RequireUsable(key);
    const auto known = realm_.Storage.FindKey(key.Id);
    if (!known) {
        // Every key is read with its account, and a device attaches one now and then.
        if (realm_.Storage.KeyCount(key.AccountId) >= MostKeysOfAccount)
            throw RefusalException(
                fmt::format("The account has {} keys, the most that it may have.", MostKeysOfAccount));
        realm_.Storage.AddKey(key);
    }
    // The lookup was made before the key was added, so for a new key it is still empty and the
    // result is Success.
    const bool isTaken = known && known->AccountId != key.AccountId;
    return api::AttachCredentialsResponse{
        .Result = isTaken ? api::AttachCredentialsResult::UsedInAnotherAccount : api::AttachCredentialsResult::Success,
        .Credentials = realm_.Storage.Account(key.AccountId).Credentials};
}

AnyRecord ChannelApi::ActivatePromoCode(const std::string& accountId, const std::string& code) {
    auto& player = players_.Get(accountId);
    const auto command = promoCodes_.Redeem(code);
    // An unknown code and one that the player cannot use both answer Failed. The command is tested
    // first, since Redeem may give none.
    if (!command || !player.CanExecute(*command)) return SuccessResponse::Failed;
    player.Execute(Share(*command));
    return SuccessResponse::Successful;
}

}  // namespace scorvex::standin
