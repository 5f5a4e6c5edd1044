/*
 * Declares the data of the clan feature: result codes, the records that describe a clan and its
 * chat, and the messages that carry them. A request derives from `IRequestFor<Reply>`, which ties
 * it to its reply type, while news of a change comes as an `IEvent`. Chat entries join the two
 * worlds, since a `ClanMessageInfo` can hold an event as its content. Each record has a static
 * `Table()` that describes its members to the wire code, so a change to a member has to be matched
 * there. `RegisterClanMessages` makes the types known to a registry.
 */
#pragma once

#include "shared/server_api/message.h"

// Clans: what travels in the room "Clan_<id>", and the answers of the clan calls.
namespace scorvex::api {

// The numbers follow the order of the names, from `Free` as 0 to `InvitationFromOfficer` as 3. A
// name put in the middle would shift those after it, so both ends would have to change together.
enum class ClanMembershipConditions : std::int32_t { Free, Request, InvitationFromMember, InvitationFromOfficer };
// The enumerators are repeated for the macro, here and below, so a new one has to be added to both
// lists.
SCORVEX_ENUM(ClanMembershipConditions, Free, Request, InvitationFromMember, InvitationFromOfficer)

enum class ClanMessageType : std::int32_t {
    // The plain case, and the value of a fresh `ClanMessageInfo`: the content is a text, not an
    // event.
    Text,
    MessageOfTheDay,
    MemberInvited,
    MemberJoined,
    RequestRejected,
    MemberKicked,
    MemberPromoted,
    MemberDemoted,
    JoinRequest,
    MemberUpdated,
    // The event for this kind is `ClanPlaycardAskedEvent`; the two names differ.
    PlaycardRequest,
    PlaycardDonated,
    ChatJoin,
    ChatPart
};
SCORVEX_ENUM(ClanMessageType, Text, MessageOfTheDay, MemberInvited, MemberJoined, RequestRejected, MemberKicked,
             MemberPromoted, MemberDemoted, JoinRequest, MemberUpdated, PlaycardRequest, PlaycardDonated, ChatJoin,
             ChatPart)

enum class ClanPostMessageResult : std::int32_t { Success, Error, NoRights, InvalidMessage };
SCORVEX_ENUM(ClanPostMessageResult, Success, Error, NoRights, InvalidMessage)

enum class ClanUpdateResult : std::int32_t {
    // Being 0, this is also what a `ClanUpdateResponse` holds before anything is read into it.
    Success,
    Error,
    NameIsNotUnique,
    NameIsInvalid,
    DescriptionIsInvalid,
    ParametersAreInvalid,
    NoRights,
    NoEnoughMoney
};
SCORVEX_ENUM(ClanUpdateResult, Success, Error, NameIsNotUnique, NameIsInvalid, DescriptionIsInvalid,
             ParametersAreInvalid, NoRights, NoEnoughMoney)

/// Here 0 is the error.
enum class ClanInviteResult : std::int32_t { Error, AlreadyInClan, NoRights, NoRoom, Joined, Invited };
SCORVEX_ENUM(ClanInviteResult, Error, AlreadyInClan, NoRights, NoRoom, Joined, Invited)

enum class ClanPromoteResult : std::int32_t { Success, Error, MemberGone, NoRights, WrongRank };
SCORVEX_ENUM(ClanPromoteResult, Success, Error, MemberGone, NoRights, WrongRank)

enum class ClanDonationResult : std::int32_t {
    Success,
    Error,
    AlreadyFulfilledOrExpired,
    AskerNotInClan,
    NotEnoughCards
};
SCORVEX_ENUM(ClanDonationResult, Success, Error, AlreadyFulfilledOrExpired, AskerNotInClan, NotEnoughCards)

enum class ClanJoinResult : std::int32_t {
    Success,
    Error,
    // Separate from `Success`: a request went out, but the player isn't a member yet.
    RequestSent,
    AlreadyInClan,
    InviteRequired,
    RequirementFailed,
    NoRoom,
    NoClan
};
SCORVEX_ENUM(ClanJoinResult, Success, Error, RequestSent, AlreadyInClan, InviteRequired, RequirementFailed, NoRoom,
             NoClan)

enum class ClanCreationResult : std::int32_t {
    Success,
    Error,
    NameIsNotUnique,
    NameIsInvalid,
    DescriptionIsInvalid,
    ParametersAreInvalid,
    AlreadyInClan,
    NotEnoughMoney
};
SCORVEX_ENUM(ClanCreationResult, Success, Error, NameIsNotUnique, NameIsInvalid, DescriptionIsInvalid,
             ParametersAreInvalid, AlreadyInClan, NotEnoughMoney)

struct ClanMembershipInfo {
    Text Id;
    Text Name;
    Text Picture;
    // Compares with the `RANK_` constants of `ClanInfo`.
    std::int32_t Rank = 0;
    std::int32_t Score = 0;
    std::int32_t Rating = 0;
    std::int32_t RatingDelta = 0;
    std::int32_t DonatedClanPoints = 0;
    std::int32_t Level = 0;
    DateTime MembershipDate;
    bool IsOnline = false;

    std::string ToString() const;
    static const RecordType& Table();
};

struct ClanInvitationInfo {
    Text Id;
    Text Name;
    Text Picture;
    std::int32_t Rank = 0;
    std::int32_t Score = 0;
    std::int32_t Level = 0;
    DateTime InvitationDate;

    std::string ToString() const;
    static const RecordType& Table();
};

/// The public face of a clan.
struct ClanInfo {
    Text Id;
    Text Name;
    Text Description;
    Text Picture;
    Text Country;
    // Starts as `Free`, the enumerator with the value 0.
    ClanMembershipConditions MembershipConditions{};
    std::int32_t MembershipScoreRequirement = 0;
    std::int32_t Score = 0;
    SharedList<ClanMembershipInfo> Members;

    // The ranks are numbered in ascending order but not without gaps: 0, 3 and 4 have names here,
    // 1 and 2 have none. Code that steps from one rank to the next can't assume that each number
    // has a constant.
    static constexpr std::int32_t RANK_MEMBER = 0;
    static constexpr std::int32_t RANK_OFFICER = 3;
    static constexpr std::int32_t RANK_OWNER = 4;
    std::string ToString() const;
    static const RecordType& Table();
};

// Adds to the public record what only the private answers and `PrivateClanInfoUpdatedEvent` carry.
// `PublicClanResponse` and `ClansResponse` hold the base type instead.
struct PrivateClanInfo : ClanInfo {
    // A set of ids, so that a lookup needs no walk through `Members`; the same goes for
    // `Officers`.
    Shared<HashSet<std::string>> Owners;
    Shared<HashSet<std::string>> Officers;
    SharedList<ClanInvitationInfo> Invitations;
    static const RecordType& Table();
};

/// One entry of the chat. `Content` is a text, or the event that `Type` names.
struct ClanMessageInfo {
    Text Id;
    Text MemberId;
    // `Type` has to be looked at first, because it decides how this is to be read. With
    // `ChatPart`, for example, it is a `ClanChatPartEvent`, and with `Text` it is a string.
    Value Content;
    ClanMessageType Type{};
    DateTime CreationDate;

    std::string ToString() const;
    static const RecordType& Table();
};

// Replies.

struct PrivateClanResponse : IResponse {
    Shared<PrivateClanInfo> Clan;
    static const RecordType& Table();
};

struct ClanMessageFeedResponse : IResponse {
    SharedList<ClanMessageInfo> Messages;
    static const RecordType& Table();
};

struct ClanPostMessageResponse : IResponse {
    ClanPostMessageResult Result{};
    static const RecordType& Table();
};

struct ClanUpdateResponse : IResponse {
    ClanUpdateResult UpdateResult{};
    static const RecordType& Table();
};

struct ClanInviteResponse : IResponse {
    ClanInviteResult InviteResult{};
    static const RecordType& Table();
};

/// The member is named so on the wire.
struct ClanPromoteResponse : IResponse {
    // Holds a `ClanPromoteResult`, not a `ClanInviteResult`, whatever the name suggests. The
    // numbers mean different things: 0 is `Success` here and `Error` there.
    ClanPromoteResult InviteResult{};
    static const RecordType& Table();
};

struct ClanDonationResponse : IResponse {
    ClanDonationResult DonationResult{};
    static const RecordType& Table();
};

// Requests.

struct GetPrivateClanInfoRequest : IRequestFor<PrivateClanResponse> {
    Text ClanId;
    static const RecordType& Table();
};

struct ClanJoinChatRequest : IRequestFor<SuccessResponse> {
    bool Silent = false;
    static const RecordType& Table();
};

struct ClanMessageFeedRequest : IRequestFor<ClanMessageFeedResponse> {
    // Each of the three limits may be left out on its own; an empty optional differs from a limit
    // of 0 or a default date.
    std::optional<DateTime> FromTime;
    std::optional<DateTime> ToTime;
    std::optional<std::int32_t> LimitCount;
    static const RecordType& Table();
};

struct ClanPostMessageRequest : IRequestFor<ClanPostMessageResponse> {
    Text Content;
    bool IsMessageOfTheDay = false;
    // A span of time, whereas `ClanMessageOfTheDayEvent` gives the moment of expiry.
    TimeSpan MessageOfTheDayExpiration;
    static const RecordType& Table();
};

struct ClanUpdateRequest : IRequestFor<ClanUpdateResponse> {
    Text NewName;
    Text NewPicture;
    Text NewDescription;
    // Optional because `Free` and a requirement of 0 are real settings: without it, leaving the
    // setting out couldn't be told from choosing them.
    std::optional<ClanMembershipConditions> NewMembershipConditions;
    std::optional<std::int32_t> NewMembershipScoreRequirement;
    // `ClanUpdatedEvent` has no counterpart for this member, so that event can't tell the room of
    // a new location.
    Text NewLocation;
    static const RecordType& Table();
};

struct ClanInviteRequest : IRequestFor<ClanInviteResponse> {
    Text ProfileIdToInvite;
    static const RecordType& Table();
};

struct ClanAcceptCandidateRequest : IRequestFor<SuccessResponse> {
    Text ProfileIdToAccept;
    static const RecordType& Table();
};

struct ClanRejectCandidateRequest : IRequestFor<SuccessResponse> {
    Text ProfileIdToReject;
    static const RecordType& Table();
};

struct ClanKickRequest : IRequestFor<SuccessResponse> {
    Text MemberIdToKick;
    static const RecordType& Table();
};

struct ClanPromoteRequest : IRequestFor<ClanPromoteResponse> {
    Text MemberIdToPromote;
    // The rank to start from. The request names no target rank; the outcome comes with `NewRank`
    // in `ClanMemberPromotedEvent`.
    std::int32_t FromRank = 0;
    static const RecordType& Table();
};

// Shares its reply type with `ClanPromoteRequest`, so the result alone doesn't say which of the
// two was answered.
struct ClanDemoteRequest : IRequestFor<ClanPromoteResponse> {
    Text MemberIdToDemote;
    std::int32_t FromRank = 0;
    static const RecordType& Table();
};

struct ClanLeaveRequest : IRequestFor<SuccessResponse> {
    Text LeaveMessage;
    static const RecordType& Table();
};

struct ClanDismissRequest : IRequestFor<SuccessResponse> {
    Text LeaveMessage;
    static const RecordType& Table();
};

struct ClanAskPlaycardsRequest : IRequestFor<SuccessResponse> {
    Text PlaycardTemplateId;
    std::int32_t Quantity = 0;
    static const RecordType& Table();
};

struct ClanDonatePlaycardsRequest : IRequestFor<SuccessResponse> {
    Text AskingPlayerId;
    Text PlaycardTemplateId;
    std::int32_t Quantity = 0;
    static const RecordType& Table();
};

// Events.

struct PrivateClanInfoUpdatedEvent : IEvent {
    // The whole private record, where `ClanUpdatedEvent` carries single settings.
    Shared<PrivateClanInfo> NewClanInfo;
    static const RecordType& Table();
};

struct ClanUpdatedEvent : IEvent {
    Text UpdatedByMemberId;
    Text NewName;
    Text NewPicture;
    Text NewDescription;
    std::optional<ClanMembershipConditions> NewMembershipConditions;
    std::optional<std::int32_t> NewMembershipScoreRequirement;
    static const RecordType& Table();
};

struct ClanChatMessagePostedEvent : IEvent {
    Shared<ClanMessageInfo> Message;
    static const RecordType& Table();
};

struct ClanChatMessageOfTheDayChangedEvent : IEvent {
    Shared<ClanMessageInfo> Message;
    static const RecordType& Table();
};

struct ClanMessageOfTheDayEvent : IEvent {
    // The type is qualified because the member has the same name and hides it within the struct.
    scorvex::Text Text;
    DateTime ExpirationTime;
    static const RecordType& Table();
};

struct ClanMemberInvitedEvent : IEvent {
    Text InvitedByMemberId;
    Text InvitedProfileId;
    static const RecordType& Table();
};

struct ClanMemberJoinedEvent : IEvent {
    Text AddedByMemberId;
    Text JoinedProfileId;
    static const RecordType& Table();
};

struct ClanRequestRejectedEvent : IEvent {
    Text RejectedByMemberId;
    Text RejectedProfileId;
    static const RecordType& Table();
};

struct ClanMemberKickedEvent : IEvent {
    Text KickedByMemberId;
    Text KickedMemberId;
    static const RecordType& Table();
};

struct ClanMemberPromotedEvent : IEvent {
    Text PromotedByMemberId;
    Text PromotedMemberId;
    std::int32_t NewRank = 0;
    static const RecordType& Table();
};

struct ClanMemberDemotedEvent : IEvent {
    Text DemotedByMemberId;
    Text DemotedMemberId;
    std::int32_t NewRank = 0;
    static const RecordType& Table();
};

struct ClanJoinRequestEvent : IEvent {
    Text RequestingMemberId;
    static const RecordType& Table();
};

struct ClanMemberUpdatedEvent : IEvent {
    Text MemberId;
    Text NewName;
    Text NewPicture;
    static const RecordType& Table();
};

struct ClanPlaycardAskedEvent : IEvent {
    Text AskingMemberId;
    Text PlaycardTemplateId;
    std::int32_t Quantity = 0;
    // A moment in time, while `ClanPlaycardRequestCooldownEvent` gives a length of time.
    DateTime ExpirationTime;
    static const RecordType& Table();
};

struct ClanPlaycardDonatedEvent : IEvent {
    Text DonatingMemberId;
    Text AskingPlayerId;
    std::int32_t Quantity = 0;
    std::int32_t QuantityRemaining = 0;
    static const RecordType& Table();
};

struct ClanPlaycardRequestCooldownEvent : IEvent {
    TimeSpan Cooldown;
    static const RecordType& Table();
};

struct ClanChatJoinEvent : IEvent {
    Text MemberId;
    static const RecordType& Table();
};

struct ClanChatPartEvent : IEvent {
    Text MemberId;
    static const RecordType& Table();
};

// Answers of the web API.

struct PublicClanResponse : IResponse {
    // The base record, so owners, officers and invitations aren't part of this answer.
    Shared<ClanInfo> Clan;
    static const RecordType& Table();
};

struct ClansResponse : IResponse {
    SharedList<ClanInfo> Clans;
    static const RecordType& Table();
};

struct ClanCreateResponse : IResponse {
    ClanCreationResult CreationResult{};
    static const RecordType& Table();
};

struct ClanJoinResponse : IResponse {
    ClanJoinResult JoinResult{};
    static const RecordType& Table();
};

// Adds the records of this header to `types`; the enumerations aren't among them.
void RegisterClanMessages(WireTypes& types);

}  // namespace scorvex::api
