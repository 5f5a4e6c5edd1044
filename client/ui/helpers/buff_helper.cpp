/*
 * Passes costs and rewards to the buff helper of the player's current world, which is looked up
 * anew at each call.
 */
#include "client/ui/helpers/buff_helper.h"

#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

ItemsWithQuantity UiBuffHelper::GetModifiedCostOrReward(ItemsWithQuantity cost, CoefficientId coefficientId) const {
    // An empty list never touches the world.
    if (!cost.empty()) GameWorld().Strategy().BuffHelper.ApplyTo(cost, coefficientId);
    return cost;
}

std::vector<BuffedReward> UiBuffHelper::GetAchievementReward(const Achievement& achievement) const {
    return GameWorld().Strategy().BuffHelper.GetAchievementReward(achievement);
}

}  // namespace scorvex
