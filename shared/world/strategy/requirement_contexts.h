#pragma once

#include <cstdint>
#include <string_view>

#include "base/text.h"
#include "shared/data/strategy/strategy_enums.h"

// The player as the game data's conditions see them. Formulas name these members, so none may be renamed. Data members
// keep their value from the moment the context was made; functions read the world anew.
namespace scorvex {

class CampaignHelper;
class EventsTracker;
class IServiceProvider;
class ItemsHelper;
class PlayerHelper;
class ShopHelper;

/// For the conditions of special offers, split tests and user groups.
class SpecialOfferRequirementContext {
public:
    explicit SpecialOfferRequirementContext(const IServiceProvider& serviceProvider);

    std::int32_t PlayerLevel = 0;
    std::int32_t GangLevel = 0;
    std::int32_t GameDay = 0;
    std::int32_t DaysSinceLastInAppPurchase = -1;  ///< -1 when there has been none.
    float InAppPurchaseLastSpentCurrency = 0;

    std::int32_t PvpLoseSteak() const { return ShortCounter("PvpLoseSteak"); }
    std::int32_t PveLoseSteak() const { return ShortCounter("PveLoseSteak"); }
    std::int32_t PvpVictorySteak() const { return ShortCounter("PvpVictorySteak"); }
    std::int32_t PveVictorySteak() const { return ShortCounter("PveVictorySteak"); }
    std::int32_t InAppPurchaseSpentCurrency() const { return ShortCounter("InAppPurchaseSpentCurrency"); }
    std::int32_t InAppPurchasesCount() const { return ShortCounter("InAppPurchases"); }
    bool HasInAppPurchases() const { return InAppPurchasesCount() > 0; }
    float InAppPurchaseAverageSpentCurrency() const;
    std::int32_t Score() const;
    /// Of the first campaign; absent without one.
    Text LastCampaignMissionId() const;

    std::int64_t GetAchievementCounterValue(std::string_view achievementId) const;
    std::int64_t GetDailyQuestCounterValue(std::string_view dailyQuestId) const;
    std::int64_t GetCounterValue(std::string_view trackerId) const;
    bool HasUserMarker(std::string_view markerTicker) const;
    bool HasUserMarker(UserMarkerId markerId) const;
    bool IsMissionCompleted(const Text& missionId) const;
    /// 0 for a playcard that the player does not own.
    std::int32_t GetPlaycardLevel(const Text& playcardTemplateId) const;
    /// Exactly that level.
    bool HasPlaycardWithLevel(std::int32_t level) const;
    /// 0 without playcards, not a failure: offer conditions are run unguarded, and a player may have sold them all.
    std::int32_t GetMaxPlaycardLevel() const;
    bool IsSpecialOfferCompleted(const Text& specialOfferId) const;

private:
    std::int32_t ShortCounter(std::string_view id) const { return static_cast<std::int32_t>(GetCounterValue(id)); }

    const PlayerHelper& player_;
    const CampaignHelper& campaigns_;
    const ItemsHelper& items_;
    const EventsTracker& tracker_;
    const ShopHelper& shop_;
};

/// For the conditions of daily-quest sets.
class DailyQuestRequirementContext {
public:
    explicit DailyQuestRequirementContext(const IServiceProvider& serviceProvider);

    std::int32_t PlayerLevel = 0;
    std::int32_t GangLevel = 0;

    /// Of the first campaign; absent without one.
    Text LastCampaignMissionId() const;
    bool WithoutSplitTests() const;
    /// By the stored ids, so that a mission which the game data has lost does not fail the daily quests' refresh.
    bool HasCompletedMission(const Text& completedMissionId) const;
    bool InSplitTestGroup(const Text& splitTestGroupId) const;
    bool NotInSplitTest(std::string_view splitTestId) const;

private:
    const PlayerHelper& player_;
    const CampaignHelper& campaigns_;
};

}  // namespace scorvex
