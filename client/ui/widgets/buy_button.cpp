/*
 * Shows a price on a buy button and decides what a click does. Setting a price stores the items
 * and redraws them: the currency picks the button's style, each item fills a pooled entry, and a
 * flag records whether the player can pay for all of them. A click reads that flag: it either goes
 * through to the normal click handling or leads to a notice, an exchange offer or the bank. Two
 * variants add a level requirement and a process time.
 */
#include "client/ui/widgets/buy_button.h"

#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/exchange.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiButtonPriceComponent, engine::Component, textComponent_, backImage_, iconImage_)

void UiButtonPriceComponent::Show(std::int64_t count, const UiPriceComponentStyle& style, UiBuyButtonStatus status) {
    textComponent_->Text = std::to_string(count);
    style.TextStyle.UpdateStatus(*textComponent_, status);
    style.BackStyle.UpdateStatus(*backImage_, status);
    iconImage_->Picture = UiResourcesHelper::LoadFlatIcon(style.IconSprite);
    // The icon keeps its normal colour in every status; only the text and the back react to a
    // shortage.
    iconImage_->Color = style.IconStyle.NormalColor;
}

SCORVEX_COMPONENT(UiBuyButtonComponent, UiButtonComponent, priceComponent_, keepStyle_)

UiPool<UiButtonPriceComponent>& UiBuyButtonComponent::PricePool() {
    // Built on first use, because a price may be set before the first frame.
    return pricePool_ ? *pricePool_ : pricePool_.emplace(*priceComponent_, false);
}

void UiBuyButtonComponent::OnFirstFrame() {
    UiButtonComponent::OnFirstFrame();
    PricePool();  // hides the layout's sample entry if no price has been set
}

void UiBuyButtonComponent::SetPrice(ItemsWithQuantity items) {
    priceItems_ = std::move(items);
    UpdatePrice();
}

void UiBuyButtonComponent::SetPrice(const ItemWithQuantity& cost, std::int32_t lotsCount) {
    // Makes a single entry for all lots: 3 lots at 50 each give 150. The checked multiplication
    // guards against a total that overflows.
    SetPrice(ItemsWithQuantity{{cost.Item->Id, CheckedMultiply(lotsCount, cost.Quantity)}});
}

bool UiBuyButtonComponent::IsItemsEnough(std::string_view itemTemplateId, std::int32_t needCount) {
    // The sign of the need is ignored, so -5 asks for 5. Widening to 64 bits comes before `abs`,
    // as the lowest 32-bit value has no positive counterpart.
    return GameWorld().Strategy().Items.GetQuantity(itemTemplateId) >= std::abs(std::int64_t{needCount});
}

void UiBuyButtonComponent::StyleByCurrency() {
    // The order is the priority: a price in both `RealMoney` and `Money` turns the button yellow.
    // With none of these currencies the button keeps the style it had.
    static constexpr std::pair<const char*, UiButtonStyleEnum> byPriority[] = {
        {ItemIds::RealMoney, UiButtonStyleEnum::Yellow},
        {ItemIds::Money, UiButtonStyleEnum::Green},
        {ItemIds::WeaponParts, UiButtonStyleEnum::Red},
        {ItemIds::TournamentMoney, UiButtonStyleEnum::Pink},
    };
    if (keepStyle_) return;
    for (const auto& [currency, style] : byPriority) {
        if (priceItems_.Contains(currency)) return SetStyle(style);
    }
}

void UiBuyButtonComponent::UpdatePrice() {
    // Must come first, since the entries below take their colours from the button's style. With
    // `keepStyle_` set, the layout's own style must therefore be one that has a price row.
    StyleByCurrency();
    auto& entries = PricePool();
    entries.ResetEnumerator();
    // An empty price leaves this true, so the click goes straight through.
    isEnoughMoney_ = true;
    for (const auto& [id, count] : priceItems_) {
        const bool isEnough = IsItemsEnough(id, count);
        auto status = isEnough ? UiBuyButtonStatus::Ok : UiBuyButtonStatus::NotEnoughMoney;
        // Disabled overrides the look of a shortage, but `isEnoughMoney_` still records the
        // shortage itself.
        if (!Interactable()) status = UiBuyButtonStatus::Disabled;
        const auto style = UiPriceComponentStyle::GetStyle(ButtonStyle(), id);
        entries.GetNextElement().Show(std::abs(std::int64_t{count}), style, status);
        isEnoughMoney_ &= isEnough;
    }
    // Hides entries left from a longer price: going from three items to one switches off the other
    // two.
    entries.DisableAllNext();
}

void UiBuyButtonComponent::SetStatus(UiBuyButtonStatus newStatus) {
    UiButtonComponent::SetStatus(newStatus);
    // The entries do not take `newStatus`; their status is worked out again from the player's
    // items and `Interactable()`.
    UpdatePrice();
}

void UiBuyButtonComponent::OnInteractableUpdated() {
    UiButtonComponent::OnInteractableUpdated();
    UpdatePrice();
}

void UiBuyButtonComponent::OnButtonClicked() {
    // This is the result of the last `UpdatePrice`, not a fresh count, so the price must be
    // updated after the player's items change.
    if (isEnoughMoney_) {
        UiButtonComponent::OnButtonClicked();
    } else if (priceItems_.Contains(ItemIds::TournamentMoney)) {
        const auto texts = Localization();
        UiHelper<UiPopUpHelper>().ShowNotification(texts.NotEnoughTournamentMoneyPopUpTitle(),
                                                   texts.NotEnoughTournamentMoneyPopUpDescription());
    } else {
        ExchangeAndSpent(priceItems_).Forget();
    }
}

engine::Task<> UiBuyButtonComponent::ExchangeAndSpent(ItemsWithQuantity items) {
    // There is at least one entry here, because an empty price counts as affordable. The pair is
    // copied, so `id` stays valid when `items` is moved. This first entry alone chooses the offer.
    const auto [id, count] = *items.begin();
    if (id == ItemIds::Money) return OfferExchange(std::move(items));
    if (id == ItemIds::RealMoney || id == ItemIds::DroneCharge) return OfferBank(id, count);
    // For other items nothing is offered, and the click ends here without reaching the base
    // handler.
    return {};
}

// Owns its items, so a new price set while the popup is open does not touch this offer.
engine::Task<> UiBuyButtonComponent::OfferExchange(ItemsWithQuantity items) {
    // Worked out before the popup, so the price the player confirms belongs to the same plan that
    // is then purchased.
    const auto plan = UiExtensions::ExchangeIfNecessary(items, GameWorld(), GameData());
    const auto texts = Localization();
    const auto answer = co_await UiHelper<UiPopUpHelper>().ShowBuyConfirm(
        texts.PopUpNotEnoughMoneyToTitle(), texts.UiClanCreateNotEnoughMoney(), plan.Price);
    if (answer.IsAccepted) plan.PurchaseEach(StrategyGameService());
    // Accepted or not, the screen hears the click after the exchange; its own purchase meets the rules as it stands.
    UiButtonComponent::OnButtonClicked();
}

engine::Task<> UiBuyButtonComponent::OfferBank(std::string itemTemplateId, std::int32_t count) {
    auto& popups = UiHelper<UiPopUpHelper>();
    // Only the shortfall is shown: a need of 10 with 4 in stock gives 6.
    const auto missing = WrappingSubtract(count, GameWorld().Strategy().Items.GetQuantity(itemTemplateId));

    UiPopupData page;
    page.AddPopupMode(UiPopupMode::ShowImmediately);
    page.AddTitle(Localization().PopUpNotEnoughMoneyToTitle());
    if (itemTemplateId == ItemIds::RealMoney) {
        page.AddCurrency(ToUiSpriteData(popups.PopupIcons().GoldSprite), missing);
    } else {
        page.AddDescription(ToUiSpriteData(popups.PopupIcons().DronesSprite), std::to_string(missing));
    }
    page.AddOkButtonText(Localization().PopUpNotEnoughMoneyToBank());
    page.AddOkButtonStyle(UiButtonStyleEnum::Blue);

    const auto answer = co_await popups.ShowPopup(page);
    // Accepting only opens the bank. The click is not passed on, so the player has to press the
    // button again to buy.
    if (answer.IsAccepted) StateMachine().MoveToUiBankState(BankMode::Gold);
}

SCORVEX_COMPONENT(UiBuyButtonWithLevelLockComponent, UiBuyButtonComponent, levelRequirements_)

void UiBuyButtonWithLevelLockComponent::UpdatePrice() {
    UiBuyButtonComponent::UpdatePrice();
    // A price and a level requirement take turns: each price update hides the requirement.
    UiExtensions::Disable(levelRequirements_);
}

void UiBuyButtonWithLevelLockComponent::SetLevelRequirements(std::int32_t level) {
    // The price goes first and the requirement is enabled last, because a price update would hide
    // it again.
    RemovePrice();
    levelRequirements_->SetText(std::to_string(level));
    UiExtensions::Enable(levelRequirements_);
}

SCORVEX_COMPONENT(UiBuyProcessButtonComponent, UiBuyButtonComponent, timeRequirements_)

void UiBuyProcessButtonComponent::SetTime(TimeSpan time) {
    timeRequirements_->SetText(UiTimeHelper::ParseProcessTime(time, GameData()));
    // The price update does not touch this label, so it stays until `RemoveTime`.
    UiExtensions::Enable(timeRequirements_);
}

void UiBuyProcessButtonComponent::RemoveTime() { UiExtensions::Disable(timeRequirements_); }

}  // namespace scorvex
