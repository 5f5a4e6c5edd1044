/*
 * Runs each tracked event through the formulas of the enabled trackers and keeps their counters.
 * The constructor makes a tracker for every tracker record, achievement and daily quest;
 * HandleEvent then updates the counters and appends the resulting events to the caller's list. The
 * counters live in a dictionary owned elsewhere, to which trackers keep a pointer, so it must
 * outlive them. Daily quest trackers move between an enabled and a disabled map, and just the
 * enabled ones see events, though both can be read and changed.
 */
#include "shared/world/strategy/events_tracker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/events/player_events.h"
#include "shared/events/tracked_events.h"
#include "shared/world/service_provider.h"

namespace scorvex {
namespace {

// The prefix keeps an achievement and a daily quest with the same id apart, since they share the
// counters and the maps.
std::string Key(std::string_view prefix, std::string_view id) { return std::string(prefix).append(id); }

template <class Record>
EventsTracker::Tracker MakeTracker(const Record& record, std::string_view prefix, EventsTracker::Counters& values,
                                   bool useValue = false) {
    if (!record.EventHandler) {
        throw InvalidOperationException(
            fmt::format("{} '{}' has no EventHandler.", record.EventHandler.Signature().Owner, record.Id));
    }
    auto key = Key(prefix, record.Id);
    if constexpr (requires { record.InitialCounter; }) {
        // Seeds a new counter from another one, looked up by its bare id. TryAdd leaves an
        // existing counter alone, so a counter seeded with 40 that has grown to 45 stays at 45
        // when the trackers are built again.
        if (record.InitialCounter) values.TryAdd(key, values.GetValueOrDefault(record.InitialCounter->Id));
    }
    // The tracker points at the record's formula, so the record must outlive it.
    return {std::move(key), record.Id, &record.EventHandler, record.EventHandler.CompileAot(), values, useValue};
}

template <class Event, class Goal>
Event ProgressEvent(const Goal& goal, std::int64_t value) {
    // The floor of 1 prevents division by zero for a goal of 0. A count of 3 out of 12 gives 0.25,
    // as does -3, and 7 out of 5 is capped at 1.
    const float share = static_cast<float>(value) / std::max(1.0f, static_cast<float>(goal.CountToComplete));
    return {{}, goal.Id, std::min(1.0f, std::abs(share)), static_cast<std::int32_t>(value), goal.CountToComplete};
}

// One failing formula must not keep the other trackers from the event. The 0 tells HandleEvent
// that nothing changed; without a log manager the failure leaves no trace.
std::int64_t HandleOrLog(EventsTracker::Tracker& tracker, const TrackedEvents& eventObj,
                         const IServiceProvider& services) {
    try {
        return tracker.Handle(eventObj);
    } catch (const std::exception& failure) {
        if (auto* logs = services.Find<ILogManager>()) {
            logs->GetLogger(typeid(EventsTracker))
                .ErrorFormat(
                    "An error occurred while handling '{0}' event with '{1}' tracker:{2}{3}{2}Expression:{2}{4}",
                    eventObj, tracker.Id, "\n", failure, tracker.Expression);
        }
        return 0;
    }
}

}  // namespace

EventsTracker::Tracker::Tracker(std::string id, std::string templateId, const FormulaBase* expression, Handler handler,
                                Counters& values, bool useValue)
    : Id(std::move(id)),
      TemplateId(std::move(templateId)),
      Expression(expression),
      handler_(std::move(handler)),
      values_(&values),
      useValue_(useValue) {
    // Checks the member, as the parameter has been moved from by now.
    RequireNotNull(handler_, "handler");
}

// An answer of 0 means that the event does not concern this tracker, so in value mode too it
// leaves the counter as it was. With a counter of 10 and an answer of 15, adding gives 25 and
// value mode gives 15.
std::int64_t EventsTracker::Tracker::Handle(const TrackedEvents& eventObj) {
    const std::int64_t answer = handler_(eventObj);
    if (answer == 0 || !useValue_) return AddDelta(answer);
    return values_->Set(Id, answer);
}

std::int64_t EventsTracker::Tracker::AddDelta(std::int64_t delta) {
    // A delta of 0 is not passed on, so it creates no entry for a counter that has none.
    if (delta != 0) Increment(*values_, Id, delta);
    return delta;
}

EventsTracker::EventsTracker(const GameData& gameData, Counters& values,
                             const HashSet<std::string>& enabledDailyQuests) {
    const auto add = [](auto& trackers, Tracker tracker) {
        // Copied first, because the tracker is moved in the same call and keeps its own Id.
        auto key = tracker.Id;
        trackers.Add(std::move(key), std::move(tracker));
    };
    for (const auto& record : gameData.GetTrackers()) add(enabledEventTrackers_, MakeTracker(record, "", values));
    for (const auto& achievement : gameData.GetAchievements()) {
        add(enabledEventTrackers_,
            MakeTracker(achievement, TRACKER_ACHIEVEMENT_PREFIX, values, achievement.UseValueToCount));
    }
    for (const auto& quest : gameData.GetDailyQuests()) {
        // Quests that are not enabled get a tracker as well, so their counters stay readable and
        // they can be enabled later without rebuilding.
        add(enabledDailyQuests.Contains(quest.Id) ? enabledEventTrackers_ : disabledEventTrackers_,
            MakeTracker(quest, TRACKER_DAILY_QUEST_PREFIX, values));
    }
}

void EventsTracker::HandleEvent(const TrackedEvents& eventObj, const IServiceProvider& services,
                                std::vector<AnyOf<IEvent>>& events) {
    const auto& gameData = services.Get<GameData>();
    for (auto& [key, tracker] : enabledEventTrackers_) {
        // The counter as it stood, read first: a counter that takes the answer in place of its value would
        // otherwise report that it came from 0 (its value less the answer).
        const auto before = tracker.Value();
        const auto delta = HandleOrLog(tracker, eventObj, services);
        if (delta == 0) continue;

        const auto value = tracker.Value();
        // This event carries the full key with its prefix, while the progress events below carry
        // the plain id of the goal. Trackers of plain records send this one alone.
        events.push_back(EventTrackerCounterChangedEvent{.EventTrackerId = key, .OldValue = before, .NewValue = value});
        if (tracker.IsDailyQuest()) {
            const auto& quest = gameData.GetDailyQuest(tracker.TemplateId);
            events.push_back(ProgressEvent<DailyQuestProgressChangedEvent>(quest, value));
        } else if (tracker.IsAchievement()) {
            const auto& achievement = gameData.GetAchievement(tracker.TemplateId);
            events.push_back(ProgressEvent<AchievementProgressChangedEvent>(achievement, value));
        }
    }
}

void EventsTracker::EnableDailyQuestTracker(std::string_view dailyQuestId) {
    const auto key = Key(TRACKER_DAILY_QUEST_PREFIX, dailyQuestId);
    // Does nothing when the quest is already enabled or unknown. The counter goes on from where it
    // stood.
    if (auto tracker = disabledEventTrackers_.Take(key)) enabledEventTrackers_.Add(key, std::move(*tracker));
}

void EventsTracker::DisableAndResetDailyQuestTracker(std::string_view dailyQuestId) {
    const auto key = Key(TRACKER_DAILY_QUEST_PREFIX, dailyQuestId);
    // The reset is tied to the move, so a quest that is already disabled keeps its counter.
    if (auto tracker = enabledEventTrackers_.Take(key)) disabledEventTrackers_.Add(key, std::move(*tracker)).Reset();
}

std::int64_t EventsTracker::GetDailyQuestCounterValue(std::string_view dailyQuestId) const {
    return GetCounterValue(Key(TRACKER_DAILY_QUEST_PREFIX, dailyQuestId));
}

std::int64_t EventsTracker::GetAchievementCounterValue(std::string_view achievementId) const {
    return GetCounterValue(Key(TRACKER_ACHIEVEMENT_PREFIX, achievementId));
}

// Expects the full key, prefix included. An unknown key reads as 0, the same as a counter that
// stands at 0.
std::int64_t EventsTracker::GetCounterValue(std::string_view trackerId) const {
    const auto* tracker = disabledEventTrackers_.Find(trackerId);
    if (!tracker) tracker = enabledEventTrackers_.Find(trackerId);
    return tracker ? tracker->Value() : 0;
}

void EventsTracker::ChangeCounterValue(std::string_view trackerId, std::int32_t newValue) {
    if (auto* tracker = FindTracker(trackerId)) {
        // Sets the value by way of the difference: from 12 to 5 it adds -7, and an equal value
        // changes nothing. The subtraction wraps, since signed overflow is undefined. No event is
        // reported for the change.
        tracker->AddDelta(WrappingSubtract<std::int64_t>(newValue, tracker->Value()));
    }
}

void EventsTracker::ResetCounterValue(std::string_view trackerId) {
    if (auto* tracker = FindTracker(trackerId)) tracker->Reset();
}

EventsTracker::Tracker* EventsTracker::FindTracker(std::string_view trackerId) {
    auto* tracker = disabledEventTrackers_.Find(trackerId);
    return tracker ? tracker : enabledEventTrackers_.Find(trackerId);
}

}  // namespace scorvex
