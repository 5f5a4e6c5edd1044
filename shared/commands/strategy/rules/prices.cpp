/*
 * Works out what a player owes for four kinds of spending, reading base costs from the game data
 * or the shop helper. Shop lots of certain kinds, weapon modifications and talent training then
 * pass through the buff helper, while equipping takes its cost straight from the settings. The
 * functions charge nothing themselves: a caller such as the purchase command subtracts the
 * returned cost.
 */
#include "shared/commands/strategy/rules/prices.h"

#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/training.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::strategy::Prices {

ItemsWithQuantity OfShopLot(const IServiceProvider& services, const ShopLot& lot, std::int32_t count) {
    const auto& buffs = services.Get<BuffHelper>();
    auto cost = services.Get<ShopHelper>().GetCost(lot.Id, count);
    // Cases are told by item type and the one-day premium by its item id. Any other lot costs what
    // the shop helper answered, with no buff applied here.
    if (lot.Item->Type == ItemType::Case) return buffs.GetCaseCost(std::move(cost));
    if (lot.Item->Id == ItemIds::Premium1Day) return buffs.GetVipCost(std::move(cost));
    return cost;
}

ItemsWithQuantity OfNextModification(const IServiceProvider& services, const WeaponComponent& weapon) {
    const auto& settings = services.Get<GameData>().WeaponModificationsSettings();
    // The formula gets the number of modifications already fitted, not counting the new one: a
    // weapon with two is priced by `Invoke(2)`, a bare one by `Invoke(0)`.
    const auto installed = static_cast<std::int32_t>(weapon.WeaponModificationTemplateIds.size());
    const auto price = settings.InstallationCostFormula.Invoke(installed);
    return services.Get<BuffHelper>().GetWeaponModificationInstallCost({{settings.InstallationCurrency->Id, price}});
}

ItemsWithQuantity OfTalentTraining(const IServiceProvider& services, const TalentTrainingTemplate& training) {
    return services.Get<BuffHelper>().GetTalentTrainingCost(ToItems(training.CostOfTraining));
}

ItemsWithQuantity OfEquipping(const IServiceProvider& services, const PlaycardEquipment& equipment, bool isPaid) {
    const auto& settings = services.Get<GameData>().PlaycardEquipmentSettings();
    return ToItems(isPaid ? settings.GetCostOfInstantEquip(equipment.Rarity)
                          : settings.GetCostOfEquip(equipment.Rarity));
}

}  // namespace scorvex::strategy::Prices
