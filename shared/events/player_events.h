#pragma once

// The player's progress: levels, leagues and seasons, quests, achievements and split tests.

#include "base/date_time.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"

namespace scorvex {

/// The player rose a level; a new account goes from 0 to 1.
struct PlayerLeveledUpEvent final : IEvent {
    std::int32_t OriginalLevel = 0;
    std::int32_t NewLevel = 0;
    std::int32_t ExperienceCost = 0;
    static const RecordType& Table();
};

/// The sum of the levels of the player's playcards changed.
struct GangLevelChangedEvent final : ITrackedEvent {
    std::int32_t PreviousGangLevel = 0;
    std::int32_t GangLevel = 0;
    static const RecordType& Table();
};

/// A reward waits for the player to collect it.
struct PlayerAwardedEvent final : IEvent {
    Text PendingRewardId;
    ItemOrigin Origin{};
    Shared<ItemsWithQuantity> Items;
    DateTime ExpirationTime;
    static const RecordType& Table();
};

/// The player entered a league, or left it with its season: then `SeasonId` and `LeagueId` are absent.
struct PlayerLeagueChangedEvent final : ITrackedEvent {
    Text SeasonId;
    Text LeagueId;
    Text PreviousLeagueId;
    Shared<ItemsWithQuantity> FirstEntryReward;
    static const RecordType& Table();
};

/// A season began.
struct PlayerSeasonStartedEvent final : IEvent {
    Text SeasonId;
    static const RecordType& Table();
};

/// The player's season was called off.
struct PlayerSeasonCanceledEvent final : IEvent {
    Text SeasonId;
    static const RecordType& Table();
};

/// The player's season ended and paid its reward.
struct PlayerSeasonFinishedEvent final : IEvent {
    Text SeasonId;
    Text LeagueId;
    std::int32_t Place = 0;
    Shared<ItemsWithQuantity> Reward;
    static const RecordType& Table();
};

/// The rewards of a season, as parallel lists.
struct PlayerSeasonRewardsEvent final : IEvent {
    SharedList<std::string> ItemTemplates;
    SharedList<std::int32_t> ItemQuantity;
    Text Season;
    Text League;
    static const RecordType& Table();
};

/// The player joined a group of a split test.
struct PlayerJoinToSplitTestEvent final : IEvent {
    Text TestId;
    Text GroupId;
    static const RecordType& Table();
};

/// The player left a split test.
struct PlayerLeaveSplitTestEvent final : IEvent {
    Text TestId;
    static const RecordType& Table();
};

/// A tracked event moved one of the player's counters.
struct EventTrackerCounterChangedEvent final : IEvent {
    Text EventTrackerId;
    std::int64_t OldValue = 0;
    std::int64_t NewValue = 0;
    static const RecordType& Table();
};

/// An achievement's counter moved; `Progress` runs from 0 to 1.
struct AchievementProgressChangedEvent final : IEvent {
    Text AchievementId;
    float Progress = 0;
    std::int32_t CounterValue = 0;
    std::int32_t CountToComplete = 0;
    static const RecordType& Table();
};

/// The player claimed an achievement.
struct AchievementCompleteEvent final : IEvent {
    Text AchievementId;
    std::int32_t Counter = 0;
    std::int32_t CountToComplete = 0;
    static const RecordType& Table();
};

/// A refresh offered a quest.
struct DailyQuestBecameAvailableEvent final : IEvent {
    Text DailyQuestId;
    static const RecordType& Table();
};

/// A refresh withdrew a quest.
struct DailyQuestDiscardedEvent final : IEvent {
    Text DailyQuestId;
    static const RecordType& Table();
};

/// A quest's counter moved; `Progress` runs from 0 to 1.
struct DailyQuestProgressChangedEvent final : IEvent {
    Text DailyQuestId;
    float Progress = 0;
    std::int32_t Counter = 0;
    std::int32_t CountToComplete = 0;
    static const RecordType& Table();
};

/// The player claimed a quest. `Counter` is its value before the reset.
struct DailyQuestCompleteEvent final : ITrackedEvent {
    Text DailyQuestId;
    std::int32_t Counter = 0;
    std::int32_t CountToComplete = 0;
    static const RecordType& Table();
};

/// The server allowed or forbade cheats. A room client publishes this; no command raises it.
struct CheatModeChangedEvent final : IEvent {
    bool CheatModeEnabled = false;
    static const RecordType& Table();
};

}  // namespace scorvex
