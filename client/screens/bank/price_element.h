#pragma once

#include <cstdint>
#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct BankData;
struct InAppPurchase;
struct ShopLot;
class UiBuffHelper;

/// What a bank card charges for a lot of game currency, after the player's buffs on case and VIP prices: the count of
/// the one currency, which `PurchaseItemCommand` then takes.
std::int32_t BankLotPrice(const ShopLot& lot, const UiBuffHelper& buffs);

/// The price line of a bank card: a currency icon and a count, or the store's price.
class UiItemPriceElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// A random car case, a store lot, or a lot of game currency, in that order.
    void SetBankData(const BankData& bankData, scorvex::CoreService& service);
    void SetRandomCarCase();
    void SetInAppPurchase(const InAppPurchase& inAppPurchase);
    void SetShopLot(const ShopLot& shopLot);

    void SetPrice(std::int32_t price) { SetPrice(std::to_string(price)); }
    void SetPrice(const std::string& price) { priceLabel_->Text = price; }
    void SetIcon(std::string_view itemTemplateId);
    void SetIcon(UiFlatIcon icon);
    void SetColor(engine::Color color) { priceIcon_->Color = color; }

    const std::string& PriceText() const { return priceLabel_->Text; }

private:
    void ShowParts(bool shown);

    engine::Handle<engine::Image> priceIcon_;
    engine::Handle<engine::Label> priceLabel_;
    engine::Handle<scorvex::CoreService> coreService_;
};

}  // namespace scorvex
