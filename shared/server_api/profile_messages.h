/*
 * Declares a player's profile in a full and a brief form, the rating rows built around players,
 * and the notification record that the player room's feed and its event share. Responses wrap
 * these records by shared pointer or shared list, and each record's static Table describes its
 * fields for the wire. The full profile and the rating row hold their own copies of name, picture
 * and clan, while a tournament row points to a brief profile.
 */
#pragma once

#include "shared/server_api/clan_messages.h"
#include "shared/server_api/message.h"
#include "shared/world/strategy/strategy_components.h"

// Players as others see them, their ratings and their notifications.
namespace scorvex::api {

// Each permission is one bit, and All is their union: 1 + 2 = 3. A further permission would take
// the value 4, and All would then have to become 7.
enum class ProfileNotificationPermissions : std::int32_t { None = 0, ClanInvite = 1, DuelChallenge = 2, All = 3 };
SCORVEX_FLAGS(ProfileNotificationPermissions, None, ClanInvite, DuelChallenge, All)

struct ProfileInfo {
    Text Id;
    Text Name;
    Text Picture;
    Text ClanId;
    Text ClanName;
    Text ClanPicture;
    // Starts as None, which is 0, so a profile built without this field grants neither permission.
    ProfileNotificationPermissions NotificationPermissions{};
    std::int32_t Level = 0;
    float LevelProgress = 0;
    std::int32_t Score = 0;
    std::int32_t Money = 0;
    std::int32_t RealMoney = 0;
    std::int32_t Victories = 0;
    std::int32_t Defeats = 0;
    std::int32_t GiftedCards = 0;
    // Maps each achievement's key to a date, so one key can hold only one date.
    Shared<Dictionary<std::string, DateTime>> Achievements;
    Shared<HashSet<std::string>> FollowingProfileIds;
    Shared<HashSet<std::string>> FollowerProfileIds;
    Shared<HashSet<std::string>> AppliedToClanIds;
    std::optional<DateTime> PremiumExpirationDate;
    Shared<HashSet<std::string>> UnlockedPlaycardTemplateIds;
    SharedList<CarComponent> ShowcaseCars;
    SharedList<strategy::PlaycardComponent> ShowcasePlaycards;
    Text League;
    Text Season;

    std::string ToString() const;
    static const RecordType& Table();
};

struct BriefProfileInfo {
    Text Id;
    Text Name;
    Text Picture;
    Text ClanId;
    Text ClanName;
    Text ClanPicture;
    std::int32_t Level = 0;
    std::int32_t GangLevel = 0;
    static const RecordType& Table();
};

struct ProfileResponse : IResponse {
    Shared<ProfileInfo> Profile;
    Shared<ClanInfo> Clan;
    static const RecordType& Table();
};

struct ProfilesResponse : IResponse {
    SharedList<ProfileInfo> Profiles;
    // Held apart from the list, and nothing here ties it to the number of profiles in it.
    std::int64_t Total = 0;
    static const RecordType& Table();
};

// The values follow from the order: Running is 0, Rewarding 1 and Finished 2. A RatingsResponse
// whose Status was not set therefore reads as Running.
enum class SeasonStatus : std::int32_t { Running, Rewarding, Finished };
SCORVEX_ENUM(SeasonStatus, Running, Rewarding, Finished)

/// One row of a league's table.
struct ProfileRatingInfo {
    Text AccountId;
    Text Name;
    Text Picture;
    Text ClanId;
    Text ClanName;
    Text ClanPicture;
    Text RaterId;
    std::int32_t Level = 0;
    std::int32_t Rank = 0;
    std::int64_t Value = 0;
    std::int32_t SampleCount = 0;
    std::int32_t Wins = 0;
    std::int32_t Defeats = 0;
    Text League;
    Text Season;
    static const RecordType& Table();
};

struct RatingsResponse : IResponse {
    Text SeasonId;
    Text LeagueId;
    SeasonStatus Status{};
    bool IsSnapshot = false;
    bool IsFound = false;
    SharedList<ProfileRatingInfo> Ratings;
    static const RecordType& Table();
};

struct TournamentRatingInfo {
    Shared<BriefProfileInfo> Profile;
    std::int32_t Rank = 0;
    std::int64_t Score = 0;
    static const RecordType& Table();
};

// Numbered by position, from BattleCompleted at 0 to SeasonFinished at 13. Inserting a name in the
// middle shifts all the later ones, and a new name also has to go into the SCORVEX_ENUM list
// below.
enum class NotificationMessageType : std::int32_t {
    BattleCompleted,
    InvitedToClan,
    AppliedToClan,
    RejectedByClan,
    JoinedToClan,
    KickedFromClan,
    ClanRankChanged,
    Challenged,
    ServerMessage,
    ServerShutdownMessage,
    RewardAwarded,
    LeagueChanged,
    SeasonCanceled,
    SeasonFinished
};
SCORVEX_ENUM(NotificationMessageType, BattleCompleted, InvitedToClan, AppliedToClan, RejectedByClan, JoinedToClan,
             KickedFromClan, ClanRankChanged, Challenged, ServerMessage, ServerShutdownMessage, RewardAwarded,
             LeagueChanged, SeasonCanceled, SeasonFinished)

/// Known by its id and date alone.
struct NotificationMessageInfo {
    Text Id;
    Value Content;
    NotificationMessageType Type{};
    DateTime CreationDate;

    // A message with the same id and date but another Content or Type still compares equal, so
    // code that looks for changes must compare those fields itself.
    bool operator==(const NotificationMessageInfo& other) const {
        return Id == other.Id && CreationDate == other.CreationDate;
    }
    // Built from the same two fields as operator==, so equal messages get equal hashes. If
    // equality takes in another field or drops one, this has to be checked with it. The two hashes
    // are joined by WrappingAdd, since a plain signed sum could overflow, which C++ leaves
    // undefined.
    std::int32_t GetHashCode() const;
    std::string ToString() const;
    static const RecordType& Table();
};

void RegisterProfileMessages(WireTypes& types);

}  // namespace scorvex::api
