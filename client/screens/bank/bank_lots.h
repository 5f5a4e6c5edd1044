#pragma once

#include <string_view>
#include <vector>

#include "client/ui/framework/screen_modes.h"

namespace scorvex {

class GameData;
struct InAppPurchase;
struct ShopLot;

/// One entry of a tab: a lot bought with game currency, or one bought in the store.
struct DataLot {
    const ShopLot* Lot = nullptr;
    const InAppPurchase* Purchase = nullptr;
};

/// What the four tabs with cards list; the offer tab reads the running offers at each refresh instead.
struct BankLots {
    std::vector<DataLot> Gold;
    std::vector<DataLot> Bucks;
    std::vector<DataLot> Vip;
    std::vector<DataLot> Drones;

    /// Null for the offer tab and for a value that names no tab.
    const std::vector<DataLot>* Of(BankMode mode) const;
};

/// Sorts the lots on sale, in their order, into the tabs. Lots without an item, and store lots without items, are
/// left out.
BankLots BuildBankLots(const std::vector<const ShopLot*>& onSale, const GameData& gameData);

/// Whether a special offer sells that store lot.
bool CheckIfPurchaseIsForSpecialOffer(std::string_view inAppPurchaseId, const GameData& gameData);

}  // namespace scorvex
