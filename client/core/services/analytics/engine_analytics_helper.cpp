/*
 * Turns game events into named custom events with a flat map of parameters for the engine's
 * analytics service. The public methods choose the name and keys, and all of them pass through
 * Send, which decides whether a test build lets the event out.
 */
#include "client/core/services/analytics/engine_analytics_helper.h"

namespace scorvex {

void EngineAnalyticsHelper::SendApplicationStart(const std::string& platform) {
    Send("SendApplicationStart", {{"platform", platform}});
}

void EngineAnalyticsHelper::SendDailyQuestChange(const AnalyticsEvents::DailyQuestChange& change, int userLevel) {
    Send("daily_quest_change", {{"daily_quest_change_order", change.Slot},
                                {"daily_quest_change_from", change.QuestChangedFrom},
                                {"daily_quest_change_to", change.QuestChangedTo},
                                {"user_level", userLevel}});
}

void EngineAnalyticsHelper::SendDailyQuestCompleted(const AnalyticsEvents::DailyQuestCompleted& quest, int userLevel) {
    Send("daily_quest_reward", {{"daily_quest_id", quest.QuestId},
                                {"amount", quest.Money},
                                {"daily_quests_active", quest.ActiveQuestCount},
                                {"user_level", userLevel}});
}

// The bet is part of the event's name, so each betId makes an event of its own. The level goes
// under "userLevel" here, but under "user_level" in the daily quest events.
void EngineAnalyticsHelper::SendCasinoWheelReward(const std::string& betId,
                                                  const AnalyticsEvents::CasinoWheelReward& reward, int userLevel) {
    ValueMap parameters{{"userLevel", userLevel},
                        {"money", reward.MoneyCount},
                        {"details", reward.DetailsCount},
                        {"gold", reward.GoldCount}};
    const auto add = [&](const char* prefix, const AnalyticsEvents::Counts& counts) {
        // Each id becomes a key: an item "a" with count 2 gives "item_id_a" = 2. The prefixes keep
        // equal ids of different kinds apart, and an empty list adds no key.
        for (const auto& [id, count] : counts) parameters.Set(prefix + id, count);
    };
    add("item_id_", reward.Items);
    add("unit_id_", reward.Playcards);
    add("talent_id_", reward.Talants);
    add("car_id_", reward.Cars);
    Send("roulette_spin_" + betId, parameters);
}

void EngineAnalyticsHelper::SendTutorialStep(const std::string& tutorialStep, int attempts) {
    // Zero or less counts as no repeat and sends "Tutorial" without a number; attempts of 2 sends
    // "Tutorial_Repeat" with 2.
    if (attempts < 1) {
        Send("Tutorial", {{"tutorial_step", tutorialStep}});
    } else {
        Send("Tutorial_Repeat", {{"tutorial_step", tutorialStep}, {"tutorial_repeat_attemts", attempts}});
    }
}

void EngineAnalyticsHelper::Send(const std::string& name, const ValueMap& parameters) const {
    // Only test mode with SendInTestMode off drops the event, and then the services are not even
    // looked up.
    if (SendInTestMode || !testMode_) AnalyticsServices::Current().Engine->CustomEvent(name, parameters);
}

}  // namespace scorvex
