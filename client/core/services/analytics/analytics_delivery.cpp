/*
 * Turns a queued analytics event into calls on the services that want it. Deliver picks a handler
 * by the event's type; short ones are written in place and longer ones are the Send methods below
 * it. Some handlers also change state: they clear the finished quest or the casino spin, count
 * tutorial attempts, or mark a first battle as reported. Purchase events are dropped in test
 * builds and with cheats on.
 */
#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/analytics/attribution.h"
#include "client/core/services/analytics/social_app_events_helper.h"
#include "client/core/services/store/purchases.h"
#include "engine/device/device.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

namespace events = AnalyticsEvents;

namespace {

// Joins several lambdas into one object with an overload for each. std::visit then calls the one
// that matches the event, and a kind of event without a handler fails to compile.
template <class... Handlers>
struct ByKind : Handlers... {
    using Handlers::operator()...;
};
// Lets the handler types be deduced from the lambdas in the braces.
template <class... Handlers>
ByKind(Handlers...) -> ByKind<Handlers...>;

std::int32_t CountOf(const events::Counts& counts) { return static_cast<std::int32_t>(counts.size()); }

}  // namespace

// The social helper may be absent, so its calls are guarded while the tracking beside them still
// goes out. Achievements and opened cases have empty handlers: they leave the queue and send
// nothing.
void AnalyticsHelper::Deliver(const events::AnalyticsEvent& event) {
    using Social = SocialAppEventsHelper;
    Social* const social = Social::Instance();
    const auto track = [this](const char* eventName, const ValueMap& data) {
        Track(&EventTracker::OtherEvents, eventName, data);
    };
    const ByKind send{
        [](const events::CompleteAchievement&) {},
        [](const events::CaseOpened&) {},
        [&](const events::DailyQuestChange& e) { SendDailyQuestChange(e); },
        [&](const events::DailyQuestCompleted& e) { SendDailyQuestCompleted(e); },
        [&](const events::CasinoWheelReward& e) { SendCasinoWheelReward(e); },
        [&](const events::SoftSpent& e) { Track(&EventTracker::TrackSoftSpent, e.ItemId, e.ItemType, e.Amount); },
        [&](const events::SoftReceived& e) { Track(&EventTracker::TrackSoftReceived, e.Source, e.Amount); },
        [&](const events::HardReceived& e) { Track(&EventTracker::TrackHardReceived, e.Source, e.Amount); },
        [&](const events::HardSpent& e) { Track(&EventTracker::TrackHardSpent, e.ItemId, e.ItemType, e.Amount); },
        [&](const events::PlaycardUnlocked& e) { Track(&EventTracker::TrackPlaycardUnlocked, e.PlaycardTemplateId); },
        [&](const events::TutorialStep& e) { SendTutorialStep(e); },
        [&](const events::InAppPurchase& e) { SendInAppPurchase(e); },
        [&](const events::InAppPurchaseStart& e) {
            if (ReportsPurchases()) productAnalytics_.TrackInApStart(e.Id);
        },
        [&](const events::InAppPurchaseFailed& e) {
            if (ReportsPurchases()) productAnalytics_.TrackInApFailed(e.Id, e.Reason);
        },
        [&](const events::FirstPvEFinished&) {
            SendFirstBattleFinished(CustomStateKey::FirstPvE_Finished, &Social::FirstPvEFinished, "First_pve");
        },
        [&](const events::FirstPvpFinished&) {
            SendFirstBattleFinished(CustomStateKey::FirstPvp_Finished, &Social::FirstPvpFinished, "First_pvp");
        },
        [&](const events::LocationUnlocked& e) {
            if (social) social->LocationUnlocked(e.LocationTemplateId);
            track("Location_unlocked", {{"location", e.LocationTemplateId}});
        },
        [&](const events::GangLevelUpped& e) {
            if (social) social->GangLevelUpped(e.GangLevel);
            track("Level_up_gang", {{"level", e.GangLevel}});
        },
        [&](const events::LevelUp& e) {
            if (social) social->LevelUp(e.Level);
            track("Level_up", {{"level", e.Level}});
        },
        [&](const events::PromoBuy& e) {
            if (social) social->PromoBuy(e.LotToSetId);
            track("Promo_buy", {{"lot_id", e.LotToSetId}});
        },
        [&](const events::PromoBuyStart& e) { track("Promo_buy_start", {{"lot_id", e.LotToSetId}}); },
        [&](const events::PromoBuyFailed& e) { track("Promo_buy_failed", {{"lot_id", e.LotToSetId}}); },
        [&](const events::RaidCompletedAnalyticsEvent& e) {
            Track(&EventTracker::RaidCompleted, e.RaidType, e.LocationId);
        },
        [&](const events::RaidStartAnalyticsEvent& e) { Track(&EventTracker::RaidStart, e.RaidType, e.LocationId); },
    };
    std::visit(send, event);
}

// GangLevel reads the game world, so this and the other quest and casino reports need a loaded
// one.
void AnalyticsHelper::SendDailyQuestChange(const events::DailyQuestChange& event) {
    engineAnalytics_.SendDailyQuestChange(event, GangLevel());
    Track(
        &EventTracker::OtherEvents, "dailyQuest_change",
        {{"slot", event.Slot}, {"questChangedFrom", event.QuestChangedFrom}, {"questChangedTo", event.QuestChangedTo}});
}

void AnalyticsHelper::SendDailyQuestCompleted(const events::DailyQuestCompleted& event) {
    engineAnalytics_.SendDailyQuestCompleted(event, GangLevel());
    // RewardsToShow takes rewards for a quest's as long as this id is set; clearing it lets later
    // ones count as casino rewards.
    CompletedDailyQuestId.clear();
    productAnalytics_.OtherEvents(
        "dailyQuest_completed",
        {{"questId", event.QuestId}, {"money", event.Money}, {"activeQuestCount", event.ActiveQuestCount}});
}

void AnalyticsHelper::SendCasinoWheelReward(const events::CasinoWheelReward& event) {
    // A free spin outranks an ad spin, and both outrank the bet: with freeSpin_ set and a bet id
    // stored, the label is "free".
    engineAnalytics_.SendCasinoWheelReward(freeSpin_ ? "free" : adsSpin_ ? "ads" : currentBetId_, event, GangLevel());
    // Forgets the spin only after its label has been read. With the bet id empty, RewardsToShow
    // reports no casino reward until the next CasinoSpin.
    CasinoSpin({}, false, false);
    productAnalytics_.OtherEvents("casino_wheel_reward", {{"moneyCount", event.MoneyCount},
                                                          {"goldCount", event.GoldCount},
                                                          {"playcardsCount", CountOf(event.Playcards)},
                                                          {"carsCount", CountOf(event.Cars)},
                                                          {"talantsCount", CountOf(event.Talants)}});
}

// Reports a step with the number of times it was reported before, kept in the device preferences
// under the step's own name. A stored 2 is sent as 2 and then saved as 3.
void AnalyticsHelper::SendTutorialStep(const events::TutorialStep& event) {
    const std::string& step = event.TutorialStepValue;
    // The exchange stores the new step and compares the old one, so a step repeated in a row is
    // dropped. In the sequence A, B, A the second A does go out.
    if (std::exchange(lastTutorialEvent_, step) == step) return;
    engine::Preferences& preferences = engine::Device::Current().GetPreferences();
    const std::int32_t attempts = preferences.GetInt(step);
    engineAnalytics_.SendTutorialStep(step, attempts);
    Track(&EventTracker::SendTutorialStep, step, attempts);
    preferences.SetInt(step, attempts + 1);
}

// The event's id may be the id in the game data or the store's product id; the first is tried
// before the search by the second.
void AnalyticsHelper::SendInAppPurchase(const events::InAppPurchase& event) {
    if (!ReportsPurchases()) return;
    const InAppPurchase* purchase = GameData().FindInAppPurchase(event.Id);
    // The bank tells of a purchase by the store's name for it, which a sign-in service's store may give otherwise.
    if (!purchase) {
        const auto& all = GameData().GetDocuments<InAppPurchase>();
        const auto named = std::ranges::find_if(
            all, [&](const InAppPurchase& lot) { return UiExtensions::GetProductId(lot) == event.Id; });
        if (named != all.end()) purchase = &*named;
    }
    // A purchase found under neither name is an error here, before anything has been sent.
    RequireNotNull(purchase, "purchase");
    // The revenue trackers get the approximate cost from the game data, while attribution and the
    // social helper get the currency and revenue that came with the event.
    const auto price = static_cast<float>(purchase->ApproximateCost);
    if (Platform::IsMobileDevice) {
        AttributionHelper::Instance().TrackInAppPurchase(event.Currency, event.Revenue, event.Quantity);
        if (auto* social = SocialAppEventsHelper::Instance()) social->TrackInAppPurchase(event.Currency, event.Revenue);
        if (mobileAnalytics_) mobileAnalytics_->TrackRevenue(event.Id, price);
    }
    productAnalytics_.TrackRevenue(event.Id, price);
}

// BattleFinished queues this event for each campaign or multiplayer battle, and the custom state
// key decides here whether it is the first. Before the tutorial is completed, or without the
// social helper, it returns without setting the key, so a later battle can still be reported as
// the first.
void AnalyticsHelper::SendFirstBattleFinished(CustomStateKey key, void (SocialAppEventsHelper::*tellSocial)(),
                                              const char* eventName) {
    SocialAppEventsHelper* social = SocialAppEventsHelper::Instance();
    // The world is checked first because the tutorial test reads from it.
    if (!StrategyGameService().GameWorld || !GameWorld().Strategy().Player.IsTutorialCompleted() || !social) return;
    if (CoreService.CustomState.ContainsKey(key)) return;
    // Marked before sending, so that the next battle of this kind stops at the check above.
    CoreService.CustomState.SetCustomState(key, 1);
    (social->*tellSocial)();
    Track(&EventTracker::OtherEvents, eventName, {});
}

// Keeps purchases made in test builds or with cheats out of the revenue figures.
bool AnalyticsHelper::ReportsPurchases() const {
    return !AnalyticsServices::Current().IsTestBuild && !StrategyGameService().IsCheatsEnabled;
}

int AnalyticsHelper::GangLevel() const { return GameWorld().Strategy().Player.GangLevel(); }

}  // namespace scorvex
