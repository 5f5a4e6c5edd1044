/*
 * Gives profiles, rating rows and notifications their field tables in the REST namespace,
 * registers them, and supplies their text forms and the notification hash. Some records list plain
 * members, while BriefProfileInfo, TournamentRatingInfo and NotificationMessageInfo give a short
 * wire name for each field. Player room responses carry some of these records too, and they keep
 * the REST namespace there.
 */
#include "shared/server_api/profile_messages.h"

#include "base/composite_format.h"
#include "base/numerics.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// No field here has a separate wire name, unlike in the brief form below.
SCORVEX_INFO_RECORD(wire_namespace::Rest, ProfileInfo,
                    SCORVEX_FIELDS(Id, Name, Picture, ClanId, ClanName, ClanPicture, NotificationPermissions, Level,
                                   LevelProgress, Score, Money, RealMoney, Victories, Defeats, GiftedCards,
                                   Achievements, FollowingProfileIds, FollowerProfileIds, AppliedToClanIds,
                                   PremiumExpirationDate, UnlockedPlaycardTemplateIds, ShowcaseCars, ShowcasePlaycards,
                                   League, Season))

std::string ProfileInfo::ToString() const { return Format("{0} ({1})", Name, Id); }

// The wire name stands apart from the member's name: ClanId travels as "cid" and GangLevel as
// "gl". A member can be renamed here without changing the exchange, but a changed string breaks it
// with the other side.
SCORVEX_INFO_RECORD(wire_namespace::Rest, BriefProfileInfo, SCORVEX_FIELD(Id).OnWire("id"),
                    SCORVEX_FIELD(Name).OnWire("n"), SCORVEX_FIELD(Picture).OnWire("pic"),
                    SCORVEX_FIELD(ClanId).OnWire("cid"), SCORVEX_FIELD(ClanName).OnWire("cn"),
                    SCORVEX_FIELD(ClanPicture).OnWire("cp"), SCORVEX_FIELD(Level).OnWire("l"),
                    SCORVEX_FIELD(GangLevel).OnWire("gl"))
SCORVEX_MESSAGE(wire_namespace::Rest, ProfileResponse, Profile, Clan)
SCORVEX_MESSAGE(wire_namespace::Rest, ProfilesResponse, Profiles, Total)
SCORVEX_INFO_RECORD(wire_namespace::Rest, ProfileRatingInfo,
                    SCORVEX_FIELDS(AccountId, Name, Picture, ClanId, ClanName, ClanPicture, RaterId, Level, Rank, Value,
                                   SampleCount, Wins, Defeats, League, Season))
SCORVEX_MESSAGE(wire_namespace::Rest, RatingsResponse, SeasonId, LeagueId, Status, IsSnapshot, IsFound, Ratings)
SCORVEX_INFO_RECORD(wire_namespace::Rest, TournamentRatingInfo, SCORVEX_FIELD(Profile).OnWire("p"),
                    SCORVEX_FIELD(Rank).OnWire("rk"), SCORVEX_FIELD(Score).OnWire("sc"))
SCORVEX_TABLE(NotificationMessageInfo,
              .InNamespace(wire_namespace::Rest)
                  .With({SCORVEX_FIELD(Id).OnWire("id"), SCORVEX_FIELD(Content).OnWire("ct"),
                         SCORVEX_FIELD(Type).OnWire("t"), SCORVEX_FIELD(CreationDate).OnWire("dt")}))

std::int32_t NotificationMessageInfo::GetHashCode() const { return WrappingAdd(HashOf(Id), HashOf(CreationDate)); }

// Type and content are shown although neither counts for equality, so two equal notifications can
// print differently.
std::string NotificationMessageInfo::ToString() const { return Format("{0} {1}: {2}", Id, Type, ContentText(Content)); }

// Adds the nested rows along with the responses that hold them, such as ProfileRatingInfo with
// RatingsResponse.
void RegisterProfileMessages(WireTypes& types) {
    types.Add<ProfileInfo, BriefProfileInfo, ProfileResponse, ProfilesResponse, ProfileRatingInfo, RatingsResponse,
              TournamentRatingInfo, NotificationMessageInfo>();
}

}  // namespace scorvex::api
