/*
 * Wraps one tracked event at a time and registers that view with the expression types, so formulas
 * can ask for the event by class.
 */
#include "shared/events/tracked_events.h"

#include "base/failures.h"
#include "expression/type_registry.h"
#include "shared/events/events.h"

namespace scorvex {

// Goes through Update, so the null check there covers both ways of setting the event.
TrackedEvents TrackedEvents::Create(AnyOf<ITrackedEvent> eventObj) {
    TrackedEvents view;
    view.Update(std::move(eventObj));
    return view;
}

void TrackedEvents::Update(AnyOf<ITrackedEvent> eventObj) {
    // Checked before the assignment, so a rejected null does not replace the event already held.
    RequireNotNull(eventObj, "eventObj");
    event_ = std::move(eventObj);
}

// As needs the complete event classes, which the header only forward-declares; events.h supplies
// them.
#define SCORVEX_DEFINE_GETTER(Name) \
    const Name##Event* TrackedEvents::Name() const { return event_.As<Name##Event>(); }
SCORVEX_TRACKED_EVENTS(SCORVEX_DEFINE_GETTER)

void RegisterTrackedEvents(expression::TypeRegistry& registry) {
    auto view = registry.Add<TrackedEvents>("TrackedEvents");
    view.Property("Type", &TrackedEvents::Type);
// The formula name is the bare list name: "BattleKill" is the property, while Type gives
// "BattleKillEvent".
#define SCORVEX_REGISTER_GETTER(Name) view.Property(#Name, &TrackedEvents::Name);
    SCORVEX_TRACKED_EVENTS(SCORVEX_REGISTER_GETTER)

    registry.Add<CampaignMissionCompletedEvent>().Property("IsVictory", &CampaignMissionCompletedEvent::IsVictory);
    registry.Add<BattleCompletedEvent>()
        .Property("IsVictory", &BattleCompletedEvent::IsVictory)
        .Property("IsMultiplayerMatch", &BattleCompletedEvent::IsMultiplayerMatch);
}

}  // namespace scorvex
