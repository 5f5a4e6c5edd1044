/*
 * Finds daily quest entities by the id in their component and reports how far each quest has come.
 * The entity does not hold the count: that comes from the player's events tracker, while the goal
 * and the refresh schedule come from the game data.
 */
#include "shared/world/strategy/daily_quests_helper.h"

#include <fmt/format.h>

#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"
#include "shared/world/strategy/player_helper.h"

namespace scorvex {

using EntityWorldUtils::Groups::DAILY_QUEST;

Entity* DailyQuestsHelper::Find(std::string_view dailyQuestId) const {
    // Walks the group and takes the first match, so the cost grows with the number of quests.
    return List([&](const Entity& entity) { return GetDailyQuest(entity).Id == dailyQuestId; }).FirstOrNull();
}

Entity& DailyQuestsHelper::Get(std::string_view dailyQuestId) const {
    if (auto* entity = Find(dailyQuestId)) return *entity;
    throw InvalidOperationException(fmt::format("Unable to find daily quest with id '{}'.", dailyQuestId));
}

DailyQuestComponent& DailyQuestsHelper::GetDailyQuest(const Entity& dailyQuestEntity) const {
    return GetComponentInGroup<DailyQuestComponent>(dailyQuestEntity, DAILY_QUEST, "dailyQuestEntity");
}

StartedComponent* DailyQuestsHelper::GetStarted(const Entity& dailyQuestEntity) const {
    return FindComponentInGroup<StartedComponent>(dailyQuestEntity, DAILY_QUEST, "dailyQuestEntity").get();
}

std::int64_t DailyQuestsHelper::GetCounterValue(std::string_view dailyQuestId) const {
    // The tracker is made on demand, and a quest that it does not know counts as 0.
    return Services().Get<PlayerHelper>().GetOrCreateEventsTracker().GetDailyQuestCounterValue(dailyQuestId);
}

float DailyQuestsHelper::GetProgress(std::string_view dailyQuestId) const {
    const auto& quest = GameData().GetDailyQuest(dailyQuestId);
    return GoalProgress(GetCounterValue(dailyQuestId), quest.CountToComplete);
}

std::int64_t DailyQuestsHelper::GetInitLastDailyQuestRefreshTime(DateTime serverTime, TimeSpan gameTime) const {
    const auto& settings = GameData().DailyQuestSettings();
    // Renewals that are no time apart, or run backwards, give no schedule to count back on.
    if (settings.UpdatePeriod.Ticks <= 0) {
        throw InvalidOperationException("DailyQuestSettings.UpdatePeriod must be greater than zero.");
    }
    // Takes the renewal before the latest one. With a daily period and a latest renewal at 06:00
    // today, the answer stands for 06:00 yesterday, so the next refresh has already fallen due.
    return PeriodBeforeLastRenewal(serverTime, gameTime, settings.TimeOnDayUpdate, settings.UpdatePeriod);
}

}  // namespace scorvex
