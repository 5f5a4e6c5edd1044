/*
 * Collects what happens in the game and hands it to the analytics services. Subscriptions and the
 * Add methods build events; CheckEventToSend passes them to Deliver, but not before Init has run.
 * Init runs once, on the first game initialised event: it sets the account, then the player's
 * groups and properties, and asks for the advertising id and attribution data, which may arrive
 * later. Rewards are sorted into quest or casino events by the state that CasinoSpin and
 * CompletedDailyQuestId hold.
 */
#include "client/core/services/analytics/analytics_helper.h"

#include <algorithm>

#include "base/clock.h"
#include "base/number_text.h"
#include "client/core/accounts/account_info.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/attribution.h"
#include "client/core/services/analytics/mobile_analytics_helper.h"
#include "client/core/services/analytics/social_app_events_helper.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/events/process_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

namespace events = AnalyticsEvents;

namespace {

// Fields that the attribution service left out go through OrEmpty, so the same set of properties
// is sent whatever was known.
std::vector<UserProperty> DescribeConversion(const AttributionConversionData& data) {
    return {{"af_status", OrEmpty(data.Status), true},         {"is_first_launch", BooleanText(data.IsFirstLaunch)},
            {"af_message", OrEmpty(data.Message), true},       {"media_source", OrEmpty(data.MediaSource), true},
            {"campaign", OrEmpty(data.Campaign), true},        {"country_code", OrEmpty(data.Country), true},
            {"install_time", OrEmpty(data.InstallTime), true}, {"click_time", OrEmpty(data.ClickTime), true}};
}

}  // namespace

// Belongs before the constructor, which reads MobileAnalyticsHelper::Instance() once and keeps the
// result; a helper that appears later would not be picked up.
void AnalyticsHelper::StartServices(engine::Node& startupObject) {
    startupObject.AddComponent<MobileAnalyticsHelper>();
    startupObject.AddComponent<SocialAppEventsHelper>();
    AttributionHelper::Instance().Start();
}

// Subscribes to the session and raid events with this object as the owner. The account isn't known
// yet, so user data waits for Init.
AnalyticsHelper::AnalyticsHelper(scorvex::UiService& uiService)
    : UiHelper(uiService),
      log_(GameLogManager::Default().GetLogger<AnalyticsHelper>(LogGroup::Analytic)),
      engineAnalytics_(AnalyticsServices::Current().IsTestBuild),
      productAnalytics_(AnalyticsServices::Current().IsTestBuild),
      mobileAnalytics_(MobileAnalyticsHelper::Instance()) {
    if (auto* mobile = MobileAnalyticsHelper::Instance()) mobile->SetTestMode(AnalyticsServices::Current().IsTestBuild);
    engineAnalytics_.SendApplicationStart(GetPlatform());

    MessageBroker::Ui.Receive<UiAccountLoadedEvent>().Subscribe(
        *this, [this](const auto& event) { OnUiAccountLoadedEventAdd(event); });
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this, [this](const auto&) { Init(); });
    // The ids of a raid may be absent, and the events hold plain strings, hence OrEmpty.
    MessageBroker::Strategy.Receive<RaidStartedEvent>().Subscribe(
        *this, [this](const auto& raid) { RaidStartAdd(OrEmpty(raid.RaidTypeId), OrEmpty(raid.LocationId)); });
    MessageBroker::Strategy.Receive<RaidCompletedEvent>().Subscribe(
        *this, [this](const auto& raid) { RaidCompletedAdd(OrEmpty(raid.RaidTypeId), OrEmpty(raid.LocationId)); });
}

std::string AnalyticsHelper::GetPlatform() { return std::string(Platform::CurrentPlatform); }

std::string AnalyticsHelper::AttributionId() const { return AnalyticsServices::Current().Attribution->DeviceId(); }

// A repeated initialised event does nothing, since the flag is exchanged and tested in one step.
void AnalyticsHelper::Init() {
    if (std::exchange(initialised_, true)) return;
    // Comes first, so that the groups and properties below are set on a product analytics client
    // that already has its account.
    SetAccountId();

    std::vector<std::string> groups;
    for (const auto& [test, group] : GameWorld().Strategy().Player.SplitTests()) groups.push_back(group);
    productAnalytics_.SetUserGroups(groups);
    productAnalytics_.SetUserProperties(DescribePlayer());

    // The answer may come after this object is gone; WhileAlive ties the callback, which captures
    // this, to the object's life.
    AnalyticsServices::Current().RequestAdvertisingIdentifier(
        engine::WhileAlive(*this, [this](const AdvertisingIdentifier& answer) {
            // The id is passed on only if the player allows tracking and the request brought no
            // error.
            if (answer.TrackingEnabled && answer.Error.empty()) productAnalytics_.SetUserProperty({"ad_id", answer.Id});
        }));
    AttributionHelper::Instance().RequestConversionData(
        engine::WhileAlive(*this, [this](const AttributionConversionData& data) {
            productAnalytics_.SetUserProperties(DescribeConversion(data));
        }));
}

// Gives the three services the same account id, so that their records can be matched.
void AnalyticsHelper::SetAccountId() {
    const std::string& accountId = CoreService.AccountId();
    productAnalytics_.Init(accountId);
    // The cast holds because the constructor fills mobileAnalytics_ from
    // MobileAnalyticsHelper::Instance().
    if (mobileAnalytics_) static_cast<MobileAnalyticsHelper&>(*mobileAnalytics_).SetUserId(accountId);
    AnalyticsServices::Current().Attribution->SetCustomerUserId(accountId);
}

// Builds the player's properties from the saved custom state and the loaded world. If the first
// start is missing or can't be parsed, the date and the days in game are sent as empty texts.
std::vector<UserProperty> AnalyticsHelper::DescribePlayer() const {
    std::string firstStartText;
    std::string daysInGame;
    if (CoreService.CustomState.ContainsKey(CustomStateKey::AppFirstStart)) {
        if (const auto firstStart =
                DateTime::TryParse(CoreService.CustomState.GetString(CustomStateKey::AppFirstStart))) {
            // Year, month and day joined by dots.
            firstStartText = Format("{0}.{1}.{2}", firstStart->Year(), firstStart->Month(), firstStart->Day());
            // Measured against the server's time, so a wrong device clock doesn't distort it.
            const double days = (CoreService.ConnectionService.ServerTime - *firstStart).TotalDays();
            // Less than a full day gives "0", as does a first start later than the server's time:
            // 0.4 days and -2 days both end there.
            daysInGame = days >= 1 ? NumberText(days) : "0";
        }
    }

    const PlayerHelper& player = GameWorld().Strategy().Player;
    // Reads a lifetime counter of the player by name and turns it into text.
    const auto counter = [&](std::string_view id) { return NumberText(player.EventsTracker().GetCounterValue(id)); };
    return {{"release_build", BooleanText(!AnalyticsServices::Current().IsTestBuild), true},
            {"player_power", NumberText(player.GangLevel())},
            {"player_level", NumberText(player.Level())},
            {"player_rating", NumberText(player.Score())},
            {"balance_hard", NumberText(player.RealMoney())},
            {"balance_soft", NumberText(player.Money())},
            {"app_first_start", firstStartText, true},
            {"days_in_game", daysInGame},
            {"num_purchases", counter("InAppPurchases")},
            {"sum_purchases", counter("InAppPurchaseSpentCurrency")},
            {"raids_completed", counter("RaidsCompleted")}};
}

// Goes straight to the social helper instead of through the queue, so it doesn't wait for Init.
void AnalyticsHelper::OnUiAccountLoadedEventAdd(const UiAccountLoadedEvent& event) {
    if (auto* social = SocialAppEventsHelper::Instance())
        social->ReLaunch(event.accountInfo->CreatedAt, Clock::UtcNow());
}

// Before Init the events stay in the queue; afterwards this runs until it is empty, taking them
// from the back.
void AnalyticsHelper::CheckEventToSend() {
    while (initialised_ && !eventsToSend_.empty()) {
        // Moved out and removed before delivery, so an event added while a handler runs can't
        // disturb the one being sent.
        const events::AnalyticsEvent event = std::move(eventsToSend_.back());
        eventsToSend_.pop_back();
        log_.InfoFormat("Event to send {0}", events::KindOf(event));
        Deliver(event);
    }
}

void AnalyticsHelper::CompleteAchievementAdd(const std::string& achievementTemplateId) {
    Add(events::CompleteAchievement{achievementTemplateId});
}

// RewardsToShow calls this with the quest's id and the money found among the rewards.
void AnalyticsHelper::DailyQuestCompletedAdd(const std::string& questId, int money, int activeQuestCount) {
    Add(events::DailyQuestCompleted{questId, money, activeQuestCount});
}

void AnalyticsHelper::CasinoWheelRewardAdd(events::CasinoWheelReward reward) { Add(std::move(reward)); }

void AnalyticsHelper::SoftSpentAdd(const std::string& itemId, const std::string& itemType, int amount) {
    Add(events::SoftSpent{itemId, itemType, amount});
}

void AnalyticsHelper::SoftReceivedAdd(const std::string& source, int amount) {
    Add(events::SoftReceived{source, amount});
}

void AnalyticsHelper::HardReceivedAdd(const std::string& source, int amount) {
    Add(events::HardReceived{source, amount});
}

void AnalyticsHelper::HardSpentAdd(const std::string& itemId, const std::string& itemType, int amount) {
    Add(events::HardSpent{itemId, itemType, amount});
}

void AnalyticsHelper::PlaycardUnlockedAdd(const std::string& playcardTemplateId) {
    Add(events::PlaycardUnlocked{playcardTemplateId});
}

void AnalyticsHelper::TutorialStepAdd(const std::string& tutorialStep) { Add(events::TutorialStep{tutorialStep}); }

// Purchases are queued here without a check; test builds and cheats are sorted out at delivery.
void AnalyticsHelper::TrackInAppPurchaseAdd(const std::string& id, const std::string& currency,
                                            const std::string& revenue, const std::string& quantity) {
    Add(events::InAppPurchase{id, currency, revenue, quantity});
}

void AnalyticsHelper::TrackInAppPurchaseStartAdd(const std::string& id) { Add(events::InAppPurchaseStart{id}); }

void AnalyticsHelper::TrackInAppPurchaseFailedAdd(const std::string& id, const std::string& reason) {
    Add(events::InAppPurchaseFailed{id, reason});
}

// Called after each campaign battle, not just the first; the custom state tells them apart at
// delivery.
void AnalyticsHelper::FirstPvEFinishedAdd() { Add(events::FirstPvEFinished{}); }

void AnalyticsHelper::FirstPvpFinishedAdd() { Add(events::FirstPvpFinished{}); }

void AnalyticsHelper::LocationUnlockedAdd(const std::string& locationTemplateId) {
    Add(events::LocationUnlocked{locationTemplateId});
}

void AnalyticsHelper::GangLevelUppedAdd(int gangLevel) { Add(events::GangLevelUpped{gangLevel}); }

// The promo events carry just the lot's id, so the lot needn't outlive the call.
void AnalyticsHelper::PromoBuyAdd(const InAppPurchase& lot) { Add(events::PromoBuy{lot.Id}); }

void AnalyticsHelper::PromoBuyStart(const InAppPurchase& lot) { Add(events::PromoBuyStart{lot.Id}); }

void AnalyticsHelper::PromoBuyFailed(const InAppPurchase& lot) { Add(events::PromoBuyFailed{lot.Id}); }

void AnalyticsHelper::RaidStartAdd(const std::string& raidType, const std::string& locationId) {
    Add(events::RaidStartAnalyticsEvent{raidType, locationId});
}

void AnalyticsHelper::RaidCompletedAdd(const std::string& raidType, const std::string& locationId) {
    Add(events::RaidCompletedAnalyticsEvent{raidType, locationId});
}

// Remembers how the wheel was spun until its reward is reported, since the rewards arrive
// separately. Delivery of the casino reward calls this with empty values to reset it.
void AnalyticsHelper::CasinoSpin(const std::string& betId, bool free, bool ads) {
    currentBetId_ = betId;
    freeSpin_ = free;
    adsSpin_ = ads;
}

// Sorts the shown rewards by kind, then reports them as a quest's or a casino spin's. A finished
// quest takes precedence, and with neither a quest nor a bet pending nothing is reported.
void AnalyticsHelper::RewardsToShow(const std::vector<std::pair<std::string, std::int32_t>>& rewards) {
    const scorvex::GameData& gameData = GameData();
    events::CasinoWheelReward reward;
    for (const auto& [itemId, count] : rewards) {
        // The id of the found template is used from here on, not the one passed in.
        const std::string& id = gameData.GetItemTemplate(itemId).Id;
        if (id == "Money") {
            // Assigned, not added up: if money comes twice, the later count stands.
            reward.MoneyCount = count;
        } else if (id == "RealMoney") {
            reward.GoldCount = count;
        } else if (id == "WeaponParts") {
            reward.DetailsCount = count;
        } else {
            // The first matching catalogue wins, in the order talents, playcards, cars; the rest
            // are counted as items.
            events::Counts& counts = gameData.HasTalentTemplate(id)     ? reward.Talants
                                     : gameData.HasPlaycardTemplate(id) ? reward.Playcards
                                     : gameData.HasCarTemplate(id)      ? reward.Cars
                                                                        : reward.Items;
            // Something shown counts as at least one, so a count of 0 is recorded as 1 and 5 stays
            // 5.
            counts.TryAdd(id, std::max(count, 1));
        }
    }
    if (!CompletedDailyQuestId.empty()) {
        // A quest's event carries the money alone; the other rewards are left out of it.
        DailyQuestCompletedAdd(CompletedDailyQuestId, reward.MoneyCount, ActiveDailyQuestCount);
    } else if (!currentBetId_.empty()) {
        CasinoWheelRewardAdd(std::move(reward));
    }
}

// The map's id tells the kind of battle: multiplayer maps are looked up first, then campaign
// missions. A map found in neither reports nothing.
void AnalyticsHelper::BattleFinished(const std::string& endType, const std::string& mapId, int turnsNumber) {
    if (GameData().HasMultiplayerMap(mapId)) {
        FirstPvpFinishedAdd();
        // The battle's end is tracked directly, while the first battle event above goes through
        // the queue.
        Track(&EventTracker::TrackPvpEnd, mapId, turnsNumber, endType);
    } else if (GameData().HasCampaignMission(mapId)) {
        FirstPvEFinishedAdd();
        Track(&EventTracker::TrackSingleEnd, mapId, turnsNumber, endType);
    }
}

// Written once: later calls find the key and leave the first type in place.
void AnalyticsHelper::SetFirstBattleTypeOfPlayer(const std::string& battleType) {
    UiCustomState& state = CoreService.CustomState;
    if (!state.ContainsKey(CustomStateKey::firstBattleType))
        state.SetCustomState(CustomStateKey::firstBattleType, battleType);
}

}  // namespace scorvex
