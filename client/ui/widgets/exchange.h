#pragma once

#include <cstdint>
#include <vector>

#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class GameData;
class GameWorld;
class StrategyGameService;
struct ShopLot;

/// So many lots of the shop's exchange, and never none.
struct ExchangePurchase {
    const ShopLot* Lot = nullptr;
    std::int32_t Count = 0;
};

/// A cost, and the purchases that make it payable.
struct ExchangePlan {
    /// What to show the player: the price of the lots, and whatever else the cost asks for.
    ItemsWithQuantity Price;
    std::vector<ExchangePurchase> Purchases;

    /// Buys the lots in turn, and says whether all of them were bought.
    bool TryPurchase(StrategyGameService& service) const;
    /// Runs the purchase of each lot in turn, whatever each run gives.
    void PurchaseEach(StrategyGameService& service) const;
};

namespace UiExtensions {

/// A cost that the player can pay stays as it is. Once anything is short, each item that the exchange sells is bought
/// in the whole lots that fit into its count, and in one more if the player would still be short.
ExchangePlan ExchangeIfNecessary(const ItemsWithQuantity& baseCost, const GameWorld& gameWorld,
                                 const GameData& gameData);

}  // namespace UiExtensions
}  // namespace scorvex
