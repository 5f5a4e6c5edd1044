#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/commands/strategy_command.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

/// Buys a lot of the shop `Count` times, or takes a cycle reward.
struct PurchaseItemCommand final : StrategyCommand {
    Text ShopLotId;
    std::int32_t Count = 0;

    SCORVEX_COMMAND(PurchaseItemCommand, ShopLotId, Count)
    std::string ToString() const override;
};

/// Buys an active special offer for game currency.
struct AcceptSpecialOfferCommand final : StrategyCommand {
    Text SpecialOfferId;

    SCORVEX_COMMAND(AcceptSpecialOfferCommand, SpecialOfferId)
    std::string ToString() const override;
};

/// Drops the special offers that have ended and activates those that have become due.
struct RefreshSpecialOfferCommand final : StrategyCommand {
    SCORVEX_COMMAND(RefreshSpecialOfferCommand)

    /// What the command does, for migrations to share.
    static void RefreshOffers(ExecutionContext& context);
};

/// Grants what the player paid real money for, and completes the special offer that sold it.
struct CompleteInAppPurchaseCommand final : strategy::ServerSideCommand {
    Text InAppPurchaseId;

    SCORVEX_COMMAND(CompleteInAppPurchaseCommand, InAppPurchaseId)
    std::string ToString() const override;
};

/// Grants the reward that the server attached to a promo code. An account can use each code once.
struct ActivatePromoCodeCommand final : strategy::ServerSideCommand {
    Text PromoCode;
    Shared<ItemsWithQuantity> Reward;

    SCORVEX_COMMAND(ActivatePromoCodeCommand, PromoCode, Reward)
    std::string ToString() const override;
};

}  // namespace scorvex
