/*
 * Defines the record tables for the player's progress. Most events use the plain record macro, but
 * three are declared with a wire namespace as well, which is why this file needs the extra
 * include. `PlayerLeagueChangedEvent` is both one of those three and a tracked event.
 */
#include "shared/events/player_events.h"

#include "shared/world/wire_namespaces.h"

namespace scorvex {

// Similar events differ in field names: the achievement's progress event has `CounterValue`, while
// the quest's has `Counter`. Copying one list to the other would name a member that does not
// exist.
SCORVEX_RECORD(PlayerLeveledUpEvent, OriginalLevel, NewLevel, ExperienceCost)
SCORVEX_RECORD(GangLevelChangedEvent, PreviousGangLevel, GangLevel)
SCORVEX_RECORD(PlayerAwardedEvent, PendingRewardId, Origin, Items, ExpirationTime)
SCORVEX_RECORD(PlayerSeasonStartedEvent, SeasonId)
SCORVEX_RECORD(PlayerSeasonRewardsEvent, ItemTemplates, ItemQuantity, Season, League)
SCORVEX_RECORD(PlayerJoinToSplitTestEvent, TestId, GroupId)
SCORVEX_RECORD(PlayerLeaveSplitTestEvent, TestId)
SCORVEX_RECORD(EventTrackerCounterChangedEvent, EventTrackerId, OldValue, NewValue)
SCORVEX_RECORD(AchievementProgressChangedEvent, AchievementId, Progress, CounterValue, CountToComplete)
SCORVEX_RECORD(AchievementCompleteEvent, AchievementId, Counter, CountToComplete)
SCORVEX_RECORD(DailyQuestBecameAvailableEvent, DailyQuestId)
SCORVEX_RECORD(DailyQuestDiscardedEvent, DailyQuestId)
SCORVEX_RECORD(DailyQuestProgressChangedEvent, DailyQuestId, Progress, Counter, CountToComplete)
SCORVEX_RECORD(DailyQuestCompleteEvent, DailyQuestId, Counter, CountToComplete)
SCORVEX_RECORD(CheatModeChangedEvent, CheatModeEnabled)

// These three also arrive from the server, inside its notifications.
SCORVEX_WIRE_RECORD(wire_namespace::Events, PlayerLeagueChangedEvent, SeasonId, LeagueId, PreviousLeagueId,
                    FirstEntryReward)
SCORVEX_WIRE_RECORD(wire_namespace::Events, PlayerSeasonCanceledEvent, SeasonId)
SCORVEX_WIRE_RECORD(wire_namespace::Events, PlayerSeasonFinishedEvent, SeasonId, LeagueId, Place, Reward)

}  // namespace scorvex
