/*
 * Describes every clan record of the header to the wire code and registers it. The info records
 * take short keys through `OnWire`, while the messages hand their members to `SCORVEX_MESSAGE` by
 * name alone. Each table also fixes a namespace: `ClanRoom` for what travels in the room, `Rest`
 * for the answers of the web API. `RegisterClanMessages` then adds the same types to the
 * `WireTypes` that it is given. A record therefore has to agree in three places: its struct, its
 * table here and the list at the end.
 */
#include "shared/server_api/clan_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// A short key has a meaning only inside its own record, so a key can't be carried from one table
// to another. `Name` is "n" for a member or an invitation but "nm" for a clan; "ct" is `Country`
// in `ClanInfo` and `Content` in `ClanMessageInfo`; "dt" is the joining, the invitation or the
// creation date. The two conditions differ by one letter, "mc" for the kind and "mcs" for the
// score. `PrivateClanInfo` derives its table from that of `ClanInfo`, so it lists just its three
// added members. Changing a key changes the format that the other end has to read.
SCORVEX_INFO_RECORD(wire_namespace::ClanRoom, ClanMembershipInfo, SCORVEX_FIELD(Id).OnWire("id"),
                    SCORVEX_FIELD(Name).OnWire("n"), SCORVEX_FIELD(Picture).OnWire("pic"),
                    SCORVEX_FIELD(Rank).OnWire("rk"), SCORVEX_FIELD(Score).OnWire("sc"),
                    SCORVEX_FIELD(Rating).OnWire("rt"), SCORVEX_FIELD(RatingDelta).OnWire("rd"),
                    SCORVEX_FIELD(DonatedClanPoints).OnWire("dcp"), SCORVEX_FIELD(Level).OnWire("lv"),
                    SCORVEX_FIELD(MembershipDate).OnWire("dt"), SCORVEX_FIELD(IsOnline).OnWire("on"))
SCORVEX_INFO_RECORD(wire_namespace::ClanRoom, ClanInvitationInfo, SCORVEX_FIELD(Id).OnWire("id"),
                    SCORVEX_FIELD(Name).OnWire("n"), SCORVEX_FIELD(Picture).OnWire("pic"),
                    SCORVEX_FIELD(Rank).OnWire("rk"), SCORVEX_FIELD(Score).OnWire("sc"),
                    SCORVEX_FIELD(Level).OnWire("lv"), SCORVEX_FIELD(InvitationDate).OnWire("dt"))
SCORVEX_INFO_RECORD(wire_namespace::ClanRoom, ClanInfo, SCORVEX_FIELD(Id).OnWire("id"),
                    SCORVEX_FIELD(Name).OnWire("nm"), SCORVEX_FIELD(Description).OnWire("dsc"),
                    SCORVEX_FIELD(Picture).OnWire("pic"), SCORVEX_FIELD(Country).OnWire("ct"),
                    SCORVEX_FIELD(MembershipConditions).OnWire("mc"),
                    SCORVEX_FIELD(MembershipScoreRequirement).OnWire("mcs"), SCORVEX_FIELD(Score).OnWire("sc"),
                    SCORVEX_FIELD(Members).OnWire("membs"))
SCORVEX_TABLE(PrivateClanInfo, .DerivedFrom<Self, ClanInfo>()
                                   .InNamespace(wire_namespace::ClanRoom)
                                   .With({SCORVEX_FIELD(Owners).OnWire("owns"), SCORVEX_FIELD(Officers).OnWire("offs"),
                                          SCORVEX_FIELD(Invitations).OnWire("invs")}))
SCORVEX_INFO_RECORD(wire_namespace::ClanRoom, ClanMessageInfo, SCORVEX_FIELD(Id).OnWire("id"),
                    SCORVEX_FIELD(MemberId).OnWire("mid"), SCORVEX_FIELD(Content).OnWire("ct"),
                    SCORVEX_FIELD(Type).OnWire("t"), SCORVEX_FIELD(CreationDate).OnWire("dt"))

std::string ClanMembershipInfo::ToString() const { return Format("{0} ({1})", Name, Id); }

// Gives the name and then the id in brackets, as for a member: the name "Ann" with the id "42"
// becomes "Ann (42)". The rank, score and date are left out.
std::string ClanInvitationInfo::ToString() const { return Format("{0} ({1})", Name, Id); }

// `PrivateClanInfo` inherits this, so its text doesn't show the owners, officers or invitations
// that it adds.
std::string ClanInfo::ToString() const { return Format("{0} ({1})", Name, Id); }

// The author appears as an id, since the record carries no name for the member. `Content` goes
// through `ContentText` because it is a `Value` that may hold an event as well as a plain text,
// and can't be taken for a string.
std::string ClanMessageInfo::ToString() const { return Format("{0}: {1}", MemberId, ContentText(Content)); }

// These tables give no separate wire names, so renaming a member in the header also renames it on
// the wire. That is why `ClanPromoteResponse` keeps a member called `InviteResult`. A member that
// is added to a struct but not to its line here stays out of the table. Most lines use the
// namespace of the clan room; the last four, for the public clan, the clan list, creation and
// joining, use `Rest`, because they answer calls of the web API and not requests in the room.
SCORVEX_MESSAGE(wire_namespace::ClanRoom, PrivateClanResponse, Clan)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMessageFeedResponse, Messages)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPostMessageResponse, Result)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanUpdateResponse, UpdateResult)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanInviteResponse, InviteResult)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPromoteResponse, InviteResult)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanDonationResponse, DonationResult)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, GetPrivateClanInfoRequest, ClanId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanJoinChatRequest, Silent)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMessageFeedRequest, FromTime, ToTime, LimitCount)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPostMessageRequest, Content, IsMessageOfTheDay, MessageOfTheDayExpiration)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanUpdateRequest, NewName, NewPicture, NewDescription,
                NewMembershipConditions, NewMembershipScoreRequirement, NewLocation)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanInviteRequest, ProfileIdToInvite)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanAcceptCandidateRequest, ProfileIdToAccept)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanRejectCandidateRequest, ProfileIdToReject)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanKickRequest, MemberIdToKick)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPromoteRequest, MemberIdToPromote, FromRank)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanDemoteRequest, MemberIdToDemote, FromRank)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanLeaveRequest, LeaveMessage)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanDismissRequest, LeaveMessage)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanAskPlaycardsRequest, PlaycardTemplateId, Quantity)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanDonatePlaycardsRequest, AskingPlayerId, PlaycardTemplateId, Quantity)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, PrivateClanInfoUpdatedEvent, NewClanInfo)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanUpdatedEvent, UpdatedByMemberId, NewName, NewPicture, NewDescription,
                NewMembershipConditions, NewMembershipScoreRequirement)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanChatMessagePostedEvent, Message)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanChatMessageOfTheDayChangedEvent, Message)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMessageOfTheDayEvent, Text, ExpirationTime)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberInvitedEvent, InvitedByMemberId, InvitedProfileId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberJoinedEvent, AddedByMemberId, JoinedProfileId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanRequestRejectedEvent, RejectedByMemberId, RejectedProfileId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberKickedEvent, KickedByMemberId, KickedMemberId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberPromotedEvent, PromotedByMemberId, PromotedMemberId, NewRank)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberDemotedEvent, DemotedByMemberId, DemotedMemberId, NewRank)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanJoinRequestEvent, RequestingMemberId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanMemberUpdatedEvent, MemberId, NewName, NewPicture)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPlaycardAskedEvent, AskingMemberId, PlaycardTemplateId, Quantity,
                ExpirationTime)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPlaycardDonatedEvent, DonatingMemberId, AskingPlayerId, Quantity,
                QuantityRemaining)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanPlaycardRequestCooldownEvent, Cooldown)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanChatJoinEvent, MemberId)
SCORVEX_MESSAGE(wire_namespace::ClanRoom, ClanChatPartEvent, MemberId)
SCORVEX_MESSAGE(wire_namespace::Rest, PublicClanResponse, Clan)
SCORVEX_MESSAGE(wire_namespace::Rest, ClansResponse, Clans)
SCORVEX_MESSAGE(wire_namespace::Rest, ClanCreateResponse, CreationResult)
SCORVEX_MESSAGE(wire_namespace::Rest, ClanJoinResponse, JoinResult)

void RegisterClanMessages(WireTypes& types) {
    // The list is written by hand and nothing derives it from the tables above, so a new record
    // needs an entry here as well as a table. The info records stand beside the messages that
    // contain them, and `PrivateClanInfo` stands beside its base, as each is a record type with a
    // table of its own. Enumerations aren't listed; `SCORVEX_ENUM` in the header deals with those.
    types.Add<ClanMembershipInfo, ClanInvitationInfo, ClanInfo, PrivateClanInfo, ClanMessageInfo, PrivateClanResponse,
              ClanMessageFeedResponse, ClanPostMessageResponse, ClanUpdateResponse, ClanInviteResponse,
              ClanPromoteResponse, ClanDonationResponse, GetPrivateClanInfoRequest, ClanJoinChatRequest,
              ClanMessageFeedRequest, ClanPostMessageRequest, ClanUpdateRequest, ClanInviteRequest,
              ClanAcceptCandidateRequest, ClanRejectCandidateRequest, ClanKickRequest, ClanPromoteRequest,
              ClanDemoteRequest, ClanLeaveRequest, ClanDismissRequest, ClanAskPlaycardsRequest,
              ClanDonatePlaycardsRequest, PrivateClanInfoUpdatedEvent, ClanUpdatedEvent, ClanChatMessagePostedEvent,
              ClanChatMessageOfTheDayChangedEvent, ClanMessageOfTheDayEvent, ClanMemberInvitedEvent,
              ClanMemberJoinedEvent, ClanRequestRejectedEvent, ClanMemberKickedEvent, ClanMemberPromotedEvent,
              ClanMemberDemotedEvent, ClanJoinRequestEvent, ClanMemberUpdatedEvent, ClanPlaycardAskedEvent,
              ClanPlaycardDonatedEvent, ClanPlaycardRequestCooldownEvent, ClanChatJoinEvent, ClanChatPartEvent,
              PublicClanResponse, ClansResponse, ClanCreateResponse, ClanJoinResponse>();
}

}  // namespace scorvex::api
