/*
 * Does the bookkeeping that follows a strategy command, working from the events that the command
 * raised. It first refreshes the stored gang level, which may add an event, and then walks the
 * event list and feeds the tracked ones to the player's tracker.
 */
#include "shared/commands/strategy_command.h"

#include <algorithm>
#include <optional>

#include "shared/commands/execution_context.h"
#include "shared/events/playcard_events.h"
#include "shared/events/player_events.h"
#include "shared/events/tracked_events.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"

namespace scorvex {

void StrategyCommand::AfterCommit(ExecutionContext& context) {
    auto& playerHelper = context.Get<PlayerHelper>();
    // Goes first, so that a gang level event is already in the list when the loop below runs
    // through it.
    TrackGangLevelChange(context, playerHelper);

    auto& tracker = playerHelper.EventsTracker();
    // One view shows each tracked event in turn. By index: the tracker appends events of its own.
    std::optional<TrackedEvents> view;
    for (std::size_t i = 0; i < context.Events.size(); ++i) {
        if (!context.Events[i].Is<ITrackedEvent>()) continue;
        AnyOf<ITrackedEvent> tracked(AnyRecord(context.Events[i]));
        if (view) {
            view->Update(std::move(tracked));
        } else {
            view = TrackedEvents::Create(std::move(tracked));
        }
        tracker.HandleEvent(*view, context, context.Events);
    }
}

void StrategyCommand::TrackGangLevelChange(ExecutionContext& context, PlayerHelper& playerHelper) {
    const auto changesGang = [](const AnyOf<IEvent>& event) {
        return event.Is<PlaycardUpgradedEvent>() || event.Is<PlaycardAddedEvent>();
    };
    // Computing the level is skipped unless a playcard was added or upgraded.
    if (std::ranges::none_of(context.Events, changesGang)) return;

    const auto current = context.Get<ItemsHelper>().GetGangLevel();
    // Stores the new level and keeps the old one for comparison: 4 to 5 raises an event, 5 to 5
    // does not.
    const auto previous = std::exchange(playerHelper.GetPlayer().GangLevel, current);
    if (previous != current) context.Raise(GangLevelChangedEvent{.PreviousGangLevel = previous, .GangLevel = current});
}

}  // namespace scorvex
