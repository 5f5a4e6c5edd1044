#pragma once

#include <vector>

#include "shared/data/values/items_with_quantity.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

struct ShopLot;
struct SpecialOffer;

/// What the shop offers, at what price, and when its free rewards come back. It only reads.
class ShopHelper final : public StrategyHelperBase {
public:
    static constexpr std::string_view SHOP_TAG = EntityWorldUtils::Tags::SHOP;

    using StrategyHelperBase::StrategyHelperBase;

    Entity& Get() const;
    ShopComponent& GetShop() const { return Get().RequireComponent<ShopComponent>(); }

    /// The lots that the player may buy, ordered by id.
    std::vector<const ShopLot*> GetItemsOnSale() const;
    bool IsOnSale(const ShopLot& lot) const;
    /// Before buffs. Empty for a cycle reward and for an unknown lot. The product wraps around.
    ItemsWithQuantity GetCost(std::string_view shopLotId, std::int32_t count) const;

    /// The offers that should start now, ordered by id.
    std::vector<const SpecialOffer*> GetPendingSpecialOffers() const;

    /// Never negative; all but endless for a lot without a timer.
    TimeSpan GetTimeToCycleRewardGeneration(std::string_view shopLotId) const;

    // The answers are ticks of the world's clock. Each fails for a period that is not positive.

    /// The first generation at or after now, or `gameTime`.
    std::int64_t CalculateNextGenerationCycleRewardTime(std::int64_t previousGenerationTime,
                                                        TimeSpan updatePeriod) const;
    static std::int64_t CalculateNextGenerationCycleRewardTime(std::int64_t previousGenerationTime, TimeSpan gameTime,
                                                               TimeSpan updatePeriod);
    /// A generation in the past that is in phase with the daily renewal time.
    std::int64_t CalculatePreviousGenerationCycleRewardTime(DateTime serverTime, TimeSpan gameTime,
                                                            TimeSpan updatePeriod) const;
    /// The first generation at or after `serverTime`, at which the world's clock shows `gameTime`.
    std::int64_t GetInitCycleRewardTimer(DateTime serverTime, TimeSpan gameTime, TimeSpan updatePeriod) const;

private:
    bool MayStart(const SpecialOffer& offer) const;
};

}  // namespace scorvex
