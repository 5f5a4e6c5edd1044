#pragma once

#include <optional>

#include "base/time_span.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/pool.h"
#include "client/ui/widgets/styled_button.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

struct ItemWithQuantity;

/// One entry of a price: a currency's icon and a count.
class UiButtonPriceComponent final : public engine::Component {
public:
    static const RecordType& Table();

    const std::string& Text() const { return textComponent_->Text; }
    void Show(std::int64_t count, const UiPriceComponentStyle& style, UiBuyButtonStatus status);

private:
    engine::Handle<engine::Label> textComponent_;
    engine::Handle<engine::Graphic> backImage_;
    engine::Handle<engine::Image> iconImage_;
};

/// A styled button with a price, coloured by its currency. `OnClick` is raised only when the player can pay, if need be
/// after buying money for gold; a player who lacks gold or drones is offered the bank.
///
/// It does not follow the player's holdings: set the price again when they change.
class UiBuyButtonComponent : public UiButtonComponent {
public:
    static const RecordType& Table();

    void SetPrice(ItemsWithQuantity items);
    void SetPrice(const ItemWithQuantity& cost, std::int32_t lotsCount = 1);
    void RemovePrice() { SetPrice(ItemsWithQuantity()); }
    const ItemsWithQuantity& Price() const { return priceItems_; }
    virtual void UpdatePrice();

    bool IsEnoughMoney() const { return isEnoughMoney_; }
    /// Lets clicks through until the next update of the price, for what is paid in the store.
    void SetSsEnoughMoneyForInAppPurchases() { isEnoughMoney_ = true; }
    bool IsItemsEnough(std::string_view itemTemplateId, std::int32_t needCount);

    void SetStatus(UiBuyButtonStatus newStatus) override;

protected:
    void OnFirstFrame() override;
    void OnInteractableUpdated() override;
    void OnButtonClicked() override;

private:
    UiPool<UiButtonPriceComponent>& PricePool();
    void StyleByCurrency();
    /// The first item of the price decides what is offered.
    engine::Task<> ExchangeAndSpent(ItemsWithQuantity items);
    engine::Task<> OfferExchange(ItemsWithQuantity items);
    engine::Task<> OfferBank(std::string itemTemplateId, std::int32_t count);

    engine::Handle<UiButtonPriceComponent> priceComponent_;
    std::optional<UiPool<UiButtonPriceComponent>> pricePool_;
    ItemsWithQuantity priceItems_;
    bool isEnoughMoney_ = true;
    /// Keeps the style of the layout whatever the currency, for a screen whose one call to action it is.
    bool keepStyle_ = false;
};

/// Can show a required level in place of the price.
class UiBuyButtonWithLevelLockComponent final : public UiBuyButtonComponent {
public:
    static const RecordType& Table();

    void UpdatePrice() override;
    void SetLevelRequirements(std::int32_t level);

private:
    engine::OptionalHandle<UiLabel> levelRequirements_;
};

/// Can show how long the process that is bought takes.
class UiBuyProcessButtonComponent final : public UiBuyButtonComponent {
public:
    static const RecordType& Table();

    void SetTime(TimeSpan time);
    void RemoveTime();

private:
    engine::Handle<UiLabel> timeRequirements_;
};

}  // namespace scorvex
