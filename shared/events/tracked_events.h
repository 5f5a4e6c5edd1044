#pragma once

#include <string>
#include <string_view>

#include "shared/events/event.h"

/// The tracked events, each without the "Event" that ends its class name.
#define SCORVEX_TRACKED_EVENTS(X) \
    X(CampaignMissionCompleted)   \
    X(MultiplayerMatchCompleted)  \
    X(BattleCompleted)            \
    X(StarsEarned)                \
    X(BattleKill)                 \
    X(BattleUtilityItemUsed)      \
    X(CasinoRouletteRoll)         \
    X(PlaycardUpgraded)           \
    X(PlaycardAdded)              \
    X(CarAdded)                   \
    X(CaseWasOpened)              \
    X(DailyQuestComplete)         \
    X(InAppPurchaseCompleted)     \
    X(PlayerLeagueChanged)        \
    X(RaidStarted)                \
    X(RaidCompleted)              \
    X(GangLevelChanged)

namespace scorvex {

namespace expression {
class TypeRegistry;
}

#define SCORVEX_DECLARE_EVENT(Name) struct Name##Event;
SCORVEX_TRACKED_EVENTS(SCORVEX_DECLARE_EVENT)
#undef SCORVEX_DECLARE_EVENT

/// One tracked event as the formulas of trackers, achievements and quests see it: their parameter `events`.
class TrackedEvents {
public:
    static TrackedEvents Create(AnyOf<ITrackedEvent> eventObj);

    /// Shows another event, so that one view serves all the events of a command.
    void Update(AnyOf<ITrackedEvent> eventObj);

    /// The event's class name, such as "BattleKillEvent".
    std::string_view Type() const { return event_.GetTable().Name(); }
    std::string ToString() const { return event_.ToString(); }

    // One getter per class, such as BattleKill(): the event when it is of that class, else null.
#define SCORVEX_DECLARE_GETTER(Name) const Name##Event* Name() const;
    SCORVEX_TRACKED_EVENTS(SCORVEX_DECLARE_GETTER)
#undef SCORVEX_DECLARE_GETTER

private:
    TrackedEvents() = default;

    AnyOf<ITrackedEvent> event_;
};

/// Lets formulas read `TrackedEvents` and the events behind it, and name the enumerations that those hold.
void RegisterTrackedEvents(expression::TypeRegistry& registry);

}  // namespace scorvex
