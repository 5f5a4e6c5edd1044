/*
 * Declares the messages for finding, accepting and entering a match. The client asks for a search,
 * and the server's events report the state, a match that was found, the battle room, or the
 * removal from the queue. Two of those events carry a time limit as a span beside the `Time` of
 * the event. The tables and the registration have to follow any change to a member.
 */
#pragma once

#include "shared/server_api/message.h"

// What travels in the room "Matchmaker". The client sends its requests as events and waits for the server's events.
namespace scorvex::api {

// Numbered from 0 in this order, so a new name belongs at the end if the old numbers are to keep
// their meaning.
enum class MatchType : std::int32_t { None, TwoPlayers, Duel };
SCORVEX_ENUM(MatchType, None, TwoPlayers, Duel)

enum class MatchmakingStatus : std::int32_t { None, Searching, AcceptingMatch, PreGame };
SCORVEX_ENUM(MatchmakingStatus, None, Searching, AcceptingMatch, PreGame)

enum class DropReason : std::int32_t { UserRequest, NotAcceptedMatch, NotConnectedToGame, GameStarted, ServerRequest };
SCORVEX_ENUM(DropReason, UserRequest, NotAcceptedMatch, NotConnectedToGame, GameStarted, ServerRequest)

enum class ChallengeResult : std::int32_t {
    // The value 0, which a fresh `ChallengeResponse` also holds.
    Ok,
    InvalidMatchmakingState,
    InvalidOpponentId,
    Failed,
    OpponentIsNotAcceptingChallenges,
    OpponentIsBusy
};
SCORVEX_ENUM(ChallengeResult, Ok, InvalidMatchmakingState, InvalidOpponentId, Failed, OpponentIsNotAcceptingChallenges,
             OpponentIsBusy)

struct FindMatchRequest : IRequestFor<SuccessResponse> {
    MatchType Type{};
    Text MissionTemplateId;
    Text BotTemplateId;
    static const RecordType& Table();
};

struct StopSearchingMatchRequest : IRequestFor<SuccessResponse> {
    // Carries no information; the type of the message is the whole request.
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

struct GetMatchingStatusRequest : IRequestFor<SuccessResponse> {
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

struct SetReadyRequest : IRequestFor<SuccessResponse> {
    bool IsReady = false;
    static const RecordType& Table();
};

/// The ids are those of the squad's items.
struct AcceptMatchRequest : IRequestFor<SuccessResponse> {
    bool IsAccepted = false;
    // Numbers, unlike the text ids of templates in `FindMatchRequest`.
    SharedList<std::int32_t> PlaycardIds;
    std::int32_t CarId = 0;
    static const RecordType& Table();
};

struct ChallengeResponse : IResponse {
    ChallengeResult Result{};
    static const RecordType& Table();
};

struct ChallengeRequest : IRequestFor<ChallengeResponse> {
    Text OpponentId;
    static const RecordType& Table();
};

struct MatchmakerStatusEvent : IEvent {
    DateTime Time;
    // Qualified because the member hides the enumeration of the same name.
    api::MatchType MatchType{};
    MatchmakingStatus Status{};
    std::int32_t QueueSize = 0;
    static const RecordType& Table();
};

struct MatchmakerMatchFoundEvent : IEvent {
    DateTime Time;
    Text MatchId;
    Text MissionTemplateId;
    TimeSpan TimeToAccept;
    static const RecordType& Table();
};

struct MatchmakerBattleIsCreatedEvent : IEvent {
    DateTime Time;
    Text BattleRoomId;
    TimeSpan TimeToConnect;
    static const RecordType& Table();
};

struct MatchmakerDroppedFromQueueEvent : IEvent {
    DateTime Time;
    // Starts as `UserRequest`, the enumerator with the value 0.
    api::DropReason DropReason{};
    static const RecordType& Table();
};

void RegisterMatchmakerMessages(WireTypes& types);

}  // namespace scorvex::api
