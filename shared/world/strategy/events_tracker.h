#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "base/hash_set.h"
#include "shared/events/event.h"

namespace scorvex {

class FormulaBase;
class GameData;
class IServiceProvider;
class TrackedEvents;

/// Counts what the player does, for achievements, daily quests and the game data's own counters. Each of those has a
/// formula that turns a tracked event into a number.
class EventsTracker {
public:
    static constexpr std::string_view TRACKER_DAILY_QUEST_PREFIX = "dq::";
    static constexpr std::string_view TRACKER_ACHIEVEMENT_PREFIX = "av::";

    using Counters = Dictionary<std::string, std::int64_t>;
    using Handler = std::function<std::int32_t(const TrackedEvents&)>;

    /// One formula, and its counter in the player's map.
    class Tracker {
    public:
        /// With `useValue` the formula's answer replaces the counter instead of adding to it.
        Tracker(std::string id, std::string templateId, const FormulaBase* expression, Handler handler,
                Counters& values, bool useValue);

        std::int64_t Value() const { return values_->GetValueOrDefault(Id); }
        bool IsDailyQuest() const { return Id.starts_with(TRACKER_DAILY_QUEST_PREFIX); }
        bool IsAchievement() const { return Id.starts_with(TRACKER_ACHIEVEMENT_PREFIX); }

        /// Counts one event and answers the formula's number; 0 changes nothing.
        std::int64_t Handle(const TrackedEvents& eventObj);
        std::int64_t AddDelta(std::int64_t delta);
        void Reset() { values_->Remove(Id); }

        std::string ToString() const { return Id; }

        std::string Id;                 ///< The counter's key.
        std::string TemplateId;         ///< The record's id, without prefix.
        const FormulaBase* Expression;  ///< For failure reports; may be null.

    private:
        Handler handler_;
        Counters* values_;
        bool useValue_;
    };

    /// Counts in `values` itself, and at once seeds the counters that start from another one.
    EventsTracker(const GameData& gameData, Counters& values, const HashSet<std::string>& enabledDailyQuests);

    /// Runs the enabled trackers and appends what moved to `events`. A formula that fails is logged and skipped.
    void HandleEvent(const TrackedEvents& eventObj, const IServiceProvider& services,
                     std::vector<AnyOf<IEvent>>& events);

    void EnableDailyQuestTracker(std::string_view dailyQuestId);
    void DisableAndResetDailyQuestTracker(std::string_view dailyQuestId);

    // An id that names no tracker reads as 0, and changing it does nothing.
    std::int64_t GetDailyQuestCounterValue(std::string_view dailyQuestId) const;
    std::int64_t GetAchievementCounterValue(std::string_view achievementId) const;
    std::int64_t GetCounterValue(std::string_view trackerId) const;
    void ChangeCounterValue(std::string_view trackerId, std::int32_t newValue);
    void ResetCounterValue(std::string_view trackerId);

private:
    Tracker* FindTracker(std::string_view trackerId);

    Dictionary<std::string, Tracker> enabledEventTrackers_;
    Dictionary<std::string, Tracker> disabledEventTrackers_;
};

}  // namespace scorvex
