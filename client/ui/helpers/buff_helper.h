/*
 * Pairs kinds of cost and reward with the coefficient that buffs change them by, so that UI code
 * need not choose it; achievements take a separate way through the world's buff helper.
 */
#pragma once

#include <vector>

#include "client/core/ui_helper.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

struct Achievement;

/// Costs and rewards as the player's buffs change them. Each answers a changed copy.
class UiBuffHelper final : public UiHelper {
    using Items = ItemsWithQuantity;
    using enum CoefficientId;

public:
    using UiHelper::UiHelper;

    // Takes the items by value and returns that changed copy, so the caller's list stays as it was
    // and a discarded result has no effect.
    [[nodiscard]] Items GetModifiedCostOrReward(Items cost, CoefficientId coefficientId) const;

    [[nodiscard]] Items GetCaseOpenBoostCost(const Items& cost) const {
        return GetModifiedCostOrReward(cost, BoostCaseOpenCost);
    }
    [[nodiscard]] Items GetCasinoRollCost(const Items& cost) const {
        return GetModifiedCostOrReward(cost, RouletteRollCost);
    }
    [[nodiscard]] Items GetPlaycardUpgradeCost(const Items& cost) const {
        return GetModifiedCostOrReward(cost, PlaycardUpgradeCost);
    }
    [[nodiscard]] Items GetCaseCost(const Items& cost) const { return GetModifiedCostOrReward(cost, CaseCost); }
    [[nodiscard]] Items GetVipCost(const Items& cost) const { return GetModifiedCostOrReward(cost, VipCost); }
    // A reward goes the same way as a cost; only the coefficient tells them apart.
    [[nodiscard]] Items GetInAppReward(const Items& reward) const {
        return GetModifiedCostOrReward(reward, InAppMultiplier);
    }

    std::vector<BuffedReward> GetAchievementReward(const Achievement& achievement) const;
};

}  // namespace scorvex
