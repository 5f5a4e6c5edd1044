#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/hash_set.h"
#include "base/ordered_set.h"
#include "base/text.h"
#include "base/value.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/process_type.h"
#include "shared/world/store/component.h"

// The state of a player's world. The members are the wire form, so their names and order are fixed. A 64-bit time is
// in ticks of the world's clock. The three names that a battle uses as well are in namespace `strategy`.
namespace scorvex {

class GameTime;
class WireTypes;

struct PlayerComponent : IComponent {
    static constexpr std::string_view TRACKER_IN_APP_PURCHASES = "InAppPurchases";

    std::int32_t Level = 0;
    std::int32_t CaseSequenceNumber = 0;                   ///< The next case that a multiplayer match drops.
    std::int64_t LastRouletteFreeRollsUpdateTime = 0;      ///< The start of the free-roll period; 0 = never rolled.
    std::int64_t LastAdvertisementRouletteUpdateTime = 0;  ///< What the refill counts from; 0 = never.
    std::int32_t RouletteFreeAttemptNumber = 0;            ///< Free rolls used in this period.
    std::int64_t LastDailyQuestRefreshTime = 0;
    std::int64_t LastDailyQuestDiscardTime = 0;
    std::int32_t LastDailyQuestCircleEntryId = 0;
    std::int64_t PremiumExpirationTime = 0;
    std::int64_t LastStarCaseReceiveTime = 0;  ///< 0 = never.
    Text TournamentId;
    std::int64_t TournamentPassExpirationTime = 0;
    Text Season;
    Text League;
    Text BestLeagueId;
    std::int64_t LastBattleTime = 0;
    HashSet<std::string> UsedPromoCodes;
    Dictionary<std::string, DateTime> AchievementCompletionDates;
    Dictionary<std::string, std::int64_t> Trackers;  ///< The event tracker counts in this very map.
    DayOfWeek CreationDayOfWeek{};
    DateTime CreationDate;                   ///< Midnight UTC; the calendar time is this plus the game time.
    std::int64_t LastInAppPurchaseTime = 0;  ///< 0 = never.
    Text LastInAppPurchaseId;
    bool MultiplayerBonusRewardIsAvailable = false;
    UserMarkerId UserMarkers{};
    Dictionary<std::string, std::string> SplitTests;  ///< The player's group in each test.
    Dictionary<std::string, std::int32_t> RaidCounterByType;
    std::int32_t GangLevel = 0;
    std::int32_t TrainingSlots = 0;
    std::int64_t LastAdvertisementTrainingTime = 0;  ///< What the refill counts from; 0 = never.

    static const RecordType& Table();
};

struct ShopComponent : IComponent {
    std::int32_t LevelScaledItemsInShop = 0;
    std::int64_t LastPurchaseGameTime = 0;
    std::int64_t LastFreeUtilityItemUpdateTime = 0;
    Text LastFreeUtilityItemId;
    std::int32_t WeaponShopSeed = 0;
    std::int32_t PlaycardShopSeed = 0;
    std::int32_t CarShopSeed = 0;
    std::int32_t TalentShopSeed = 0;
    OrderedSet<std::string> UnlockedItems;  ///< For sale whatever their unlock conditions.
    Dictionary<std::string, std::int32_t> BoughtItems;
    Dictionary<std::string, std::int32_t> FreeItems;
    Dictionary<std::string, std::int64_t> CycleRewardTimers;  ///< When each lot's reward comes next.
    Shared<OrderedSet<std::string>> PendingSpecialOfferIds;   ///< With the next two, the older single-offer state.
    Text CurrentSpecialOfferId;
    std::int64_t CurrentSpecialOfferExpiration = 0;
    Shared<OrderedSet<std::string>> CompletedSpecialOfferIds;   ///< Absent counts as empty.
    Dictionary<std::string, std::int64_t> ActiveSpecialOffers;  ///< When each running offer expires.

    static const RecordType& Table();
};

/// One stack of an item, or one playcard, car or weapon.
struct ItemComponent : IComponent {
    std::int32_t Id = 0;
    std::string TemplateId;
    ItemFlags Flags{};
    std::int32_t Quantity = 0;  ///< -1 is an unlimited amount.

    static const RecordType& Table();
};

struct CarComponent : IComponent {
    std::int32_t Id = 0;
    bool IsInSquad = false;
    std::string TemplateId;

    static const RecordType& Table();
};

namespace strategy {

struct PlaycardComponent : IComponent {
    static constexpr std::int32_t NoSquadId = 0;

    std::int32_t Id = 0;  ///< The same as its item's.
    std::string TemplateId;
    std::int32_t SquadOrdinalNumber = NoSquadId;
    float Evasion = 0;
    float Speed = 0;
    std::int32_t ActionPoints = 0;
    float RangedAccuracyBonus = 0;
    float MeleeAccuracyBonus = 0;
    std::int32_t MeleeDamageBonus = 0;
    float RangedCriticalStrikeChanceBonus = 0;
    float MeleeCriticalStrikeChanceBonus = 0;
    // The items in the slots; 0 is an empty slot.
    std::int32_t RangeWeaponItemId = 0;
    std::int32_t MeleeWeaponItemId = 0;
    std::int32_t UtilityItemId = 0;
    std::int32_t SkinItemId = 0;
    std::int32_t ArmorItemId = 0;
    std::int32_t AmmoItemId = 0;
    std::int32_t Level = 0;
    OrderedSet<std::string> TalentTemplateIds;
    HashSet<std::string> EquippedItems;  ///< Playcard-equipment template ids.

    static const RecordType& Table();
};

struct WeaponComponent : IComponent {
    std::string TemplateId;
    std::int32_t Level = 0;
    OrderedSet<std::string> WeaponModificationTemplateIds;

    static const RecordType& Table();
};

}  // namespace strategy

/// On an item that is fitted into a playcard's slot.
struct EquipedItemComponent : IComponent {
    std::int32_t OwnerId = 0;

    static const RecordType& Table();
};

/// On an item only while it is busy.
struct OccupationComponent : IComponent {
    scorvex::Occupation Occupation{};

    std::string ToString() const { return EnumName(Occupation); }
    static const RecordType& Table();
};

/// Something that takes time: opening a case, a training, a raid, a buff.
struct ProcessComponent : IComponent {
    std::int32_t Id = 0;
    ProcessType Type{};
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    bool IsBoosted = false;  ///< The player paid to finish it early.
    OrderedSet<std::int32_t> InvolvedItemIds;
    ValueMap Parameters;  ///< By the keys of `EntityWorldUtils::ProcessParams`.

    TimeSpan GetDuration() const;
    bool IsStarted(const GameTime& gameTime) const;
    bool IsFinished(const GameTime& gameTime) const;
    /// From 0 before the start to 1 from the end on.
    float GetProgress(const GameTime& gameTime) const;

    static const RecordType& Table();
};

struct DailyQuestComponent : IComponent {
    std::string Id;

    static const RecordType& Table();
};

/// When a daily quest was given or a battle began.
struct StartedComponent : IComponent {
    std::int64_t StartedAt = 0;

    void Set(TimeSpan time) { StartedAt = time.Ticks; }
    void Set(const GameTime& gameTime);
    TimeSpan AsTimeSpan() const { return TimeSpan::FromTicks(StartedAt); }

    static const RecordType& Table();
};

struct CampaignComponent : IComponent {
    Text LastCompletedMissionId;
    Text LastAwardedMissionId;
    HashSet<std::string> CompletedMissionIds;

    static const RecordType& Table();
};

/// The battle that the player has started and not yet completed.
struct BattleComponent : IComponent {
    std::string MapId;  ///< A campaign mission's id or a map's.
    std::string BattleRoomId;
    std::vector<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;
    std::vector<std::int32_t> ItemIds;

    static const RecordType& Table();
};

// No rule uses the records from here on, but a stored world may still carry them.

struct TimerComponent : IComponent {
    std::int64_t Ticks = 0;

    bool IsExpired(const GameTime& gameTime) const;
    void Set(TimeSpan time) { Ticks = time.Ticks; }
    void Set(const GameTime& gameTime);
    void Add(TimeSpan timeToAdd);
    TimeSpan AsTimeSpan() const { return TimeSpan::FromTicks(Ticks); }

    static const RecordType& Table();
};

struct CashPointComponent : IComponent {
    std::int32_t Id = 0;
    Text TemplateId;

    static const RecordType& Table();
};

struct MissionChapterComponent : IComponent {
    Text ChapterId;
    Text PreviousChapter;
    SharedList<std::int32_t> MissionsIds;
    SharedList<std::string> MissionTemplateIds;
    bool Complete = false;

    static const RecordType& Table();
};

struct SingleMissionComponent : IComponent {
    Text ChapterId;
    Text TemplateMissionId;
    SharedList<std::int32_t> RequredMissions;
    SharedList<std::string> RequiredMissionTemplateIds;
    std::int32_t PassedCount = 0;

    static const RecordType& Table();
};

namespace strategy {

struct MissionComponent : IComponent {
    static const RecordType& Table();
};

}  // namespace strategy

struct RaidMissionComponent : IComponent {
    static const RecordType& Table();
};

/// A piece of equipment that a playcard wears. Only the template counts for equality.
struct EquippedPlaycardItemInfo {
    Text EquipmentTemplateId;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};

    bool operator==(const EquippedPlaycardItemInfo& other) const {
        return EquipmentTemplateId == other.EquipmentTemplateId;
    }
    std::int32_t GetHashCode() const;

    static const RecordType& Table();
};

void RegisterStrategyComponents(WireTypes& types);

}  // namespace scorvex
