/*
 * Turns a cost that the player cannot meet into purchases of exchange lots, and runs those
 * purchases. Planning only reads the world and the shop's data; the plan then holds pointers to
 * lots in that data, which must outlive it.
 */
#include "client/ui/widgets/exchange.h"

#include "client/core/collections.h"
#include "client/core/game_services.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

const ShopLot* FindExchangeLot(const GameData& gameData, std::string_view itemTemplateId) {
    for (const auto& lot : gameData.GetShopLots()) {
        // A lot of no quantity buys nothing towards the cost, and the count of lots would divide by it.
        if (lot.Shop == ShopType::Exchange && lot.Item->Id == itemTemplateId && lot.Quantity > 0) return &lot;
    }
    return nullptr;
}

// Whole lots within the count, plus one if what is held does not cover the rest. For 250 with lots
// of 100, holding 30 gives 3 lots, as 30 < 50, and holding 60 gives 2. Zero is possible: a count
// of 30 with 40 held.
std::int32_t LotsFor(std::int32_t count, std::int32_t held, const ShopLot& lot) {
    return count / lot.Quantity + (held < count % lot.Quantity ? 1 : 0);
}

}  // namespace

bool ExchangePlan::TryPurchase(StrategyGameService& service) const {
    // Stops at the first purchase that fails, and nothing here takes back the earlier ones. A plan
    // without purchases succeeds.
    return std::ranges::all_of(Purchases, [&](const ExchangePurchase& purchase) {
        PurchaseItemCommand command;
        command.ShopLotId = purchase.Lot->Id;
        command.Count = purchase.Count;
        return service.TryExecute(std::move(command)).has_value();
    });
}

void ExchangePlan::PurchaseEach(StrategyGameService& service) const {
    for (const ExchangePurchase& purchase : Purchases) {
        PurchaseItemCommand command;
        command.ShopLotId = purchase.Lot->Id;
        command.Count = purchase.Count;
        (void)service.TryExecute(std::move(command));
    }
}

ExchangePlan UiExtensions::ExchangeIfNecessary(const ItemsWithQuantity& baseCost, const GameWorld& gameWorld,
                                               const GameData& gameData) {
    const auto& items = gameWorld.Strategy().Items;
    const auto isShort = [&](const auto& entry) { return items.GetQuantity(entry.first) < entry.second; };
    if (std::none_of(baseCost.begin(), baseCost.end(), isShort)) return {.Price = baseCost};

    ExchangePlan plan;
    for (const auto& [id, count] : baseCost) {
        const auto* lot = FindExchangeLot(gameData, id);
        const auto lots = lot ? LotsFor(count, items.GetQuantity(id), *lot) : 0;
        if (lots > 0) {
            plan.Purchases.push_back({lot, lots});
            // Adds up by currency: two items whose lots cost the same item share one entry in the
            // price.
            AddOrIncrement(plan.Price, lot->Cost->Item->Id, CheckedMultiply(lots, lot->Cost->Quantity));
        } else {
            // Reached when the exchange does not sell the item, or when no lot is needed; the item
            // itself then stays in the price.
            AddOrIncrement(plan.Price, id, count);
        }
    }
    return plan;
}

}  // namespace scorvex
