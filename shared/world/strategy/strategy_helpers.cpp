/*
 * Answers a service request from the helper set: the player's events tracker, the set itself or
 * one of its helpers.
 */
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

bool StrategyHelpers::OfferHelpers(ServiceRequest& request) {
    if (request.Wants<EventsTracker>()) return request.Offer(Player.EventsTracker());
    // The fold stops at the first service that the request takes, and gives false if none fits.
    const auto offer = [&](auto&... services) { return (request.Offer(services) || ...); };
    return offer(*this, Player, Shop, Processes, Items, Leagues, DailyQuests, Campaigns, Drone, Battle, BuffHelper,
                 RaidHelper, PlaycardTrainingHelper);
}

}  // namespace scorvex
