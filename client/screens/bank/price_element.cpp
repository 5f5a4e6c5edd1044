/*
 * Works out and draws the price line of a bank card. SetBankData picks one of three sources, and
 * each fills the same icon and label with a price, a tint and a picture. Cards are reused, so each
 * source also sets the visibility of both parts rather than relying on what the previous lot left.
 * BankLotPrice applies the player's buffs to game-currency prices, while store prices are shown as
 * the store gives them.
 */
#include "client/screens/bank/price_element.h"

#include "client/core/core_service.h"
#include "client/core/services/store/purchases.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/colors.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"

namespace scorvex {

SCORVEX_COMPONENT(UiItemPriceElement, UiCanvasElement, priceIcon_, priceLabel_)

std::int32_t BankLotPrice(const ShopLot& lot, const UiBuffHelper& buffs) {
    // A lot without a cost, or whose cost names no item, counts as 0.
    if (!lot.Cost || !lot.Cost->Item) return 0;
    std::int32_t price = lot.Cost->Quantity;
    // Free lots skip the buffs, and the count is returned as it stands.
    if (price < 1) return price;
    ItemsWithQuantity cost;
    cost.Set(lot.Cost->Item->Id, price);
    ItemsWithQuantity buffed;
    if (lot.Item && lot.Item->Type == ItemType::Case) {
        buffed = buffs.GetCaseCost(cost);
    } else if (lot.Item && lot.Item->Id == "Premium1Day") {
        buffed = buffs.GetVipCost(cost);
    }
    // An empty result means that no buff applied and the base price holds. A case at 100 whose
    // buffed cost comes back as 80 returns 80; an item that is neither a case nor the one-day
    // premium stays at 100.
    if (!buffed.empty()) price = buffed.begin()->second;
    return price;
}

void UiItemPriceElement::SetBankData(const BankData& bankData, scorvex::CoreService& service) {
    coreService_ = service;
    if (bankData.IsFakeRandomCarCase) return SetRandomCarCase();
    if (bankData.InAppPurchase) return SetInAppPurchase(*bankData.InAppPurchase);
    if (bankData.ShopLot) SetShopLot(*bankData.ShopLot);
}

void UiItemPriceElement::ShowParts(bool shown) {
    priceIcon_->GetNode().SetActive(shown);
    priceLabel_->GetNode().SetActive(shown);
}

void UiItemPriceElement::SetRandomCarCase() {
    // A recycled card of a free lot had its parts switched off.
    ShowParts(true);
    const auto& cost = *GameData().TournamentSettings().TournamentCaseCost;
    SetPrice(cost.Quantity);
    // Replaces the tint that a store lot may have left on the icon of a reused card.
    SetColor(engine::Color::White());
    SetIcon(cost.Item ? std::string_view(cost.Item->Id) : std::string_view());
}

void UiItemPriceElement::SetInAppPurchase(const InAppPurchase& inAppPurchase) {
    ShowParts(true);
    const auto& store = Purchases::Instance();
    SetPrice(store.GetValue(inAppPurchase) + " " + store.GetCurrency(inAppPurchase));
    SetColor(UiColor::BuyButtonMoneyBackColor);
    SetIcon(UiFlatIcon::RealMoney);
}

void UiItemPriceElement::SetShopLot(const ShopLot& shopLot) {
    const std::int32_t cost = shopLot.Cost ? shopLot.Cost->Quantity : 0;
    // Visibility follows the base cost, not the buffed one. A free lot hides both parts and
    // returns, leaving the old text and picture in place but out of sight.
    ShowParts(cost > 0);
    if (cost < 1) return;
    SetPrice(BankLotPrice(shopLot, UiHelper<UiBuffHelper>()));
    SetColor(engine::Color::White());
    SetIcon(shopLot.Cost->Item ? std::string_view(shopLot.Cost->Item->Id) : std::string_view());
}

void UiItemPriceElement::SetIcon(std::string_view itemTemplateId) {
    ShowPicture(*priceIcon_, UiResourcesHelper::LoadFlatIcon(itemTemplateId, false));
}

void UiItemPriceElement::SetIcon(UiFlatIcon icon) { ShowPicture(*priceIcon_, UiResourcesHelper::LoadFlatIcon(icon)); }

}  // namespace scorvex
