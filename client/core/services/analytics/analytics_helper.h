#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/services/analytics/analytics_events.h"
#include "client/core/services/analytics/engine_analytics_helper.h"
#include "client/core/services/analytics/product_analytics_helper.h"
#include "client/core/ui_helper.h"

namespace scorvex {

namespace engine {
class Node;
}

enum class CustomStateKey : std::int32_t;
struct InAppPurchase;
struct UiAccountLoadedEvent;

/// Queues what the player does and, once a second, hands it to the analytics services, newest first.
/// Nothing is delivered before the game is initialised.
class AnalyticsHelper final : public UiHelper {
public:
    /// Gives the start-up object the adapters that are components, and starts the attribution service.
    static void StartServices(engine::Node& startupObject);

    explicit AnalyticsHelper(scorvex::UiService& uiService);

    static std::string GetPlatform();
    /// The id by which the attribution service knows this device.
    std::string AttributionId() const;

    void EachSecondUpdate() { CheckEventToSend(); }
    void CheckEventToSend();
    void Add(AnalyticsEvents::AnalyticsEvent event) { eventsToSend_.push_back(std::move(event)); }

    void CompleteAchievementAdd(const std::string& achievementTemplateId);
    void DailyQuestCompletedAdd(const std::string& questId, int money, int activeQuestCount);
    void CasinoWheelRewardAdd(AnalyticsEvents::CasinoWheelReward reward);
    void SoftSpentAdd(const std::string& itemId, const std::string& itemType, int amount);
    void SoftReceivedAdd(const std::string& source, int amount);
    void HardReceivedAdd(const std::string& source, int amount);
    void HardSpentAdd(const std::string& itemId, const std::string& itemType, int amount);
    void PlaycardUnlockedAdd(const std::string& playcardTemplateId);
    void TutorialStepAdd(const std::string& tutorialStep);
    void TutorialStepStarted(const std::string& stepId) { TutorialStepAdd(stepId); }
    void TrackInAppPurchaseAdd(const std::string& id, const std::string& currency, const std::string& revenue,
                               const std::string& quantity);
    void TrackInAppPurchaseStartAdd(const std::string& id);
    void TrackInAppPurchaseFailedAdd(const std::string& id, const std::string& reason);
    void FirstPvEFinishedAdd();
    void FirstPvpFinishedAdd();
    void LocationUnlockedAdd(const std::string& locationTemplateId);
    void GangLevelUppedAdd(int gangLevel);
    void PromoBuyAdd(const InAppPurchase& lot);
    void PromoBuyStart(const InAppPurchase& lot);
    void PromoBuyFailed(const InAppPurchase& lot);
    void RaidStartAdd(const std::string& raidType, const std::string& locationId);
    void RaidCompletedAdd(const std::string& raidType, const std::string& locationId);

    /// Remembers a spin, or a completed daily quest, for the rewards that are shown next.
    void CasinoSpin(const std::string& betId, bool free, bool ads);
    std::string CompletedDailyQuestId;
    int ActiveDailyQuestCount = -1;
    void RewardsToShow(const std::vector<std::pair<std::string, std::int32_t>>& rewards);

    /// `endType` is "Win" or "Lose". The battle's own report goes out at once.
    void BattleFinished(const std::string& endType, const std::string& mapId, int turnsNumber);
    /// Only the account's first value stays.
    void SetFirstBattleTypeOfPlayer(const std::string& battleType);

private:
    void Init();
    void SetAccountId();
    std::vector<UserProperty> DescribePlayer() const;
    void OnUiAccountLoadedEventAdd(const UiAccountLoadedEvent& event);

    // Delivery, in analytics_delivery.cpp.
    void Deliver(const AnalyticsEvents::AnalyticsEvent& event);
    void SendDailyQuestChange(const AnalyticsEvents::DailyQuestChange& event);
    void SendDailyQuestCompleted(const AnalyticsEvents::DailyQuestCompleted& event);
    void SendCasinoWheelReward(const AnalyticsEvents::CasinoWheelReward& event);
    void SendTutorialStep(const AnalyticsEvents::TutorialStep& event);
    void SendInAppPurchase(const AnalyticsEvents::InAppPurchase& event);
    void SendFirstBattleFinished(CustomStateKey key, void (SocialAppEventsHelper::*tellSocial)(),
                                 const char* eventName);
    bool ReportsPurchases() const;
    int GangLevel() const;

    /// Tells the product-analytics adapter, and then the mobile one if there is one.
    template <class... Parameters>
    void Track(void (EventTracker::*operation)(Parameters...), std::type_identity_t<Parameters>... arguments) {
        (productAnalytics_.*operation)(arguments...);
        if (mobileAnalytics_) (*mobileAnalytics_.*operation)(arguments...);
    }

    GameLog& log_;
    EngineAnalyticsHelper engineAnalytics_;
    ProductAnalyticsHelper productAnalytics_;
    engine::Handle<EventTracker> mobileAnalytics_;

    std::string currentBetId_;
    bool freeSpin_ = false;
    bool adsSpin_ = false;
    bool initialised_ = false;
    std::vector<AnalyticsEvents::AnalyticsEvent> eventsToSend_;
    std::optional<std::string> lastTutorialEvent_;
};

}  // namespace scorvex
