/*
 * Splits the shop's lots into the tabs of the bank and adds the store's gold packs. BuildBankLots
 * walks the lots on sale once, testing item type and id, then takes the matching purchases from
 * the game data and puts the lists in order. The result holds plain pointers, so the shop lots and
 * purchases must outlive it. BankLots::Of then gives the screen the list for one mode.
 */
#include "client/screens/bank/bank_lots.h"

#include <algorithm>

#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"

namespace scorvex {
namespace {

constexpr std::string_view Gold = "RealMoney";
constexpr std::string_view VipDay = "Premium1Day";
constexpr std::string_view DroneCharge = "DroneCharge";
constexpr std::string_view TournamentPass = "TournamentPass";

/// Goods of these kinds are sold on the screens that use them; the gold tab takes what is left.
bool IsSoldElsewhere(ItemType type) {
    using enum ItemType;
    switch (type) {
        case Case:
        case Special:
        case Car:
        case Goods:
        case Playcard:
        case Talent:
        case UtilityItem:
        case ArmorItem:
        case AmmoItem:
        case Weapon:
        case WeaponModification: return true;
        default: return false;
    }
}

// A lot without a cost counts as 0, so it sorts ahead of lots with a positive cost.
std::int32_t CostQuantity(const ShopLot& lot) { return lot.Cost ? lot.Cost->Quantity : 0; }

// The pointer leads into the purchase's own list, and an empty list gives null.
const ItemWithQuantity* FirstItem(const InAppPurchase& purchase) {
    if (purchase.Items.empty()) return nullptr;
    return &purchase.Items.front();
}

}  // namespace

const std::vector<DataLot>* BankLots::Of(BankMode mode) const {
    switch (mode) {
        // Inside this member function Gold is the tab's list, which hides the item id constant of
        // the same name.
        case BankMode::Gold: return &Gold;
        case BankMode::Bucks: return &Bucks;
        case BankMode::Vip: return &Vip;
        case BankMode::Drones: return &Drones;
        default: return nullptr;
    }
}

BankLots BuildBankLots(const std::vector<const ShopLot*>& onSale, const GameData& gameData) {
    BankLots lots;
    std::vector<const ShopLot*> bucks;
    std::vector<const ShopLot*> vip;
    std::vector<const ShopLot*> drones;
    for (const ShopLot* lot : onSale) {
        if (!lot || !lot->Item) continue;
        const ItemTemplate& item = *lot->Item;
        // The tests are independent of each other, so one lot may enter more than one list. Gold
        // keeps the order of onSale, since these lots are not sorted later.
        if (!IsSoldElsewhere(item.Type)) lots.Gold.push_back({.Lot = lot});
        if (item.Id == VipDay) vip.push_back(lot);
        if (item.Id == DroneCharge) drones.push_back(lot);
        if (item.Type == ItemType::Special && item.Id != VipDay && item.Id != DroneCharge &&
            item.Id != TournamentPass && lot->Shop != ShopType::Exchange) {
            bucks.push_back(lot);
        }
    }

    std::vector<const InAppPurchase*> packs;
    for (const InAppPurchase& purchase : gameData.GetInAppPurchases(false)) {
        const ItemWithQuantity* first = FirstItem(purchase);
        // A pack is judged by its first item alone: 2 or more of the gold item qualifies, a single
        // one does not.
        if (!first || !first->Item || first->Item->Id != Gold || first->Quantity <= 1) continue;
        if (CheckIfPurchaseIsForSpecialOffer(purchase.Id, gameData)) continue;
        packs.push_back(&purchase);
    }
    // Packs of the same size may come in either order.
    std::ranges::sort(packs, {}, [](const InAppPurchase* pack) { return FirstItem(*pack)->Quantity; });
    // Appending after the sort puts the packs behind the gold tab's shop lots, smallest first.
    for (const InAppPurchase* pack : packs) lots.Gold.push_back({.Purchase = pack});

    // The stable sort leaves lots of equal quantity in the order of onSale.
    std::ranges::stable_sort(bucks, {}, &ShopLot::Quantity);
    std::ranges::stable_sort(vip, {}, &ShopLot::Quantity);
    // Cost decides first, quantity second: cost 50 for 3, no cost for 5 and cost 50 for 1 come out
    // as 5, 1, 3.
    std::ranges::stable_sort(drones, [](const ShopLot* one, const ShopLot* other) {
        if (CostQuantity(*one) != CostQuantity(*other)) return CostQuantity(*one) < CostQuantity(*other);
        return one->Quantity < other->Quantity;
    });
    for (const ShopLot* lot : bucks) lots.Bucks.push_back({.Lot = lot});
    for (const ShopLot* lot : vip) lots.Vip.push_back({.Lot = lot});
    for (const ShopLot* lot : drones) lots.Drones.push_back({.Lot = lot});
    return lots;
}

bool CheckIfPurchaseIsForSpecialOffer(std::string_view inAppPurchaseId, const GameData& gameData) {
    return std::ranges::any_of(gameData.GetSpecialOffers(false), [&](const SpecialOffer& offer) {
        // An offer may have no store purchase, so the pointer is tested before its id is read.
        return offer.InAppPurchase && offer.InAppPurchase->Id == inAppPurchaseId;
    });
}

}  // namespace scorvex
