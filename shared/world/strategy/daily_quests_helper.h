#pragma once

#include <concepts>

#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

/// The player's daily quests and their progress.
class DailyQuestsHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    Entity* Find(std::string_view dailyQuestId) const;
    Entity& Get(std::string_view dailyQuestId) const;
    DailyQuestComponent& GetDailyQuest(const Entity& dailyQuestEntity) const;
    DailyQuestComponent& GetDailyQuest(std::string_view dailyQuestId) const { return GetDailyQuest(Get(dailyQuestId)); }
    /// Null when the entity has none.
    StartedComponent* GetStarted(const Entity& dailyQuestEntity) const;

    template <std::predicate<const Entity&>... Predicates>
    EntityList List(Predicates... predicates) const {
        return EntityList(World(), EntityWorldUtils::Groups::DAILY_QUEST).Where(std::move(predicates)...);
    }

    std::int64_t GetCounterValue(std::string_view dailyQuestId) const;
    /// From 0 to 1.
    float GetProgress(std::string_view dailyQuestId) const;

    /// A last refresh, in ticks of the world's clock, that is on schedule and makes the next one due at once.
    std::int64_t GetInitLastDailyQuestRefreshTime(DateTime serverTime, TimeSpan gameTime) const;
};

}  // namespace scorvex
