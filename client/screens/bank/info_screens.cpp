/*
 * Sells one bank lot at a time and shows what it brings. A state's parameters hand over a store
 * lot or a game-currency lot, which a screen keeps as a borrowed pointer and draws from in
 * UpdateUi. The base screen carries both ways of paying: BuyShopLot runs a command, while
 * OnPurchasePressed asks the store and finishes in OnPurchaseAnswered. The bank screen adds the
 * item card, a gold alternative and a free lot's countdown, polled each second. The two small
 * panels draw a name, an amount and an icon, and hide when the lot is not theirs.
 */
#include "client/screens/bank/info_screens.h"

#include <fmt/ranges.h>

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view Gold = "RealMoney";
// Longest time the top panel ignores input after a store purchase is started; the store's answer
// can end the lock earlier.
constexpr float TopPanelLockSeconds = 5;

// Cost and its item may both be null, so they are tested in this order before the id is read.
bool IsPricedInGold(const ShopLot& lot) { return lot.Cost && lot.Cost->Item && lot.Cost->Item->Id == Gold; }

/// The items of a store lot, in their order.
ItemsWithQuantity ItemsOf(const InAppPurchase& lot) {
    // Entries without an item are skipped, and repeated items add up: 50 and then 20 of the same
    // item give one entry of 70.
    ItemsWithQuantity items;
    for (const ItemWithQuantity& item : lot.Items) {
        if (item.Item) items[item.Item->Id] += item.Quantity;
    }
    return items;
}

// Takes the first entry of the map alone; a reward of several items still yields one number, and
// an empty one yields 0.
std::int32_t FirstQuantity(const ItemsWithQuantity& items) { return items.empty() ? 0 : items.begin()->second; }

}  // namespace

// Buying

SCORVEX_COMPONENT(UiInfoScreenCanvas, UiCanvas, freeBuyButton_, shopLotBuyButton_, InAppBuyButton_,
                  InAppBuyButtonPrice_)

void UiInfoScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    shopLotBuyButton_->OnClick.Connect(*this, [this] { OnBuyPressed().Forget(); });
    InAppBuyButton_->OnClick.Connect(*this, [this] { OnPurchasePressed(); });
}

// Never answers CycleReady: the lot's type says that it is a cycle lot, but not whether its wait
// is over. The bank screen works that out from the countdown.
CycleMode UiInfoScreenCanvas::ModeOf(const ShopLot* lot) {
    return lot && lot->Shop == ShopType::CycleReward ? CycleMode::CycleWaiting : CycleMode::NotCycle;
}

// The lot is read at the moment of the press. With none shown, BuyShopLot gets null and returns
// false.
engine::Task<> UiInfoScreenCanvas::OnBuyPressed() { co_await BuyShopLot(shopLot_); }

// Forgets the lots without freeing them, as the screen does not own them.
void UiInfoScreenCanvas::Reset() {
    purchase_ = nullptr;
    shopLot_ = nullptr;
}

// A cycle lot shows neither paid button; it has the free button, and that just in CycleReady.
// Outside a cycle, a button appears when its own pointer is set, so passing both a lot and a
// purchase shows both buttons.
void UiInfoScreenCanvas::UpdateButtonsState(CycleMode cycleMode, const ShopLot* lot, const InAppPurchase* inAppPurchase,
                                            bool state) {
    const bool cycle = cycleMode != CycleMode::NotCycle;
    InAppBuyButton_->GetNode().SetActive(!cycle && state && inAppPurchase);
    shopLotBuyButton_->GetNode().SetActive(!cycle && state && lot);
    if (freeBuyButton_) freeBuyButton_->GetNode().SetActive(cycleMode == CycleMode::CycleReady && state);
}

// A store purchase takes precedence over a lot when the price is filled in. Visibility is set last
// and goes through the virtual UpdateButtonsState.
void UiInfoScreenCanvas::UpdateUi() {
    if (purchase_) {
        const auto& store = Purchases::Instance();
        const std::string value = store.GetValue(*purchase_);
        const std::string currency = store.GetCurrency(*purchase_);
        InAppBuyButton_->SetSsEnoughMoneyForInAppPurchases();
        InAppBuyButtonPrice_->Text = value + " " + currency;
        // The block two levels above the price label stays hidden until the store gives both a
        // value and a currency, so a half-filled price is not shown.
        if (auto* parent = InAppBuyButtonPrice_->GetNode().Parent()) {
            if (auto* block = parent->Parent()) block->SetActive(!value.empty() && !currency.empty());
        }
    } else if (shopLot_ && shopLot_->Cost) {
        shopLotBuyButton_->SetStyle(UiButtonStyleEnum::Yellow);
        shopLotBuyButton_->SetPrice(*shopLot_->Cost, 1);
    }
    UpdateButtonsState(ModeOf(shopLot_), shopLot_, purchase_, true);
}

// Runs as a coroutine that may wait for the player's answer, and goes on reading the lot
// afterwards, so the lot must outlive the dialog. It returns false for a null lot, a declined
// confirmation or a refused command.
engine::Task<bool> UiInfoScreenCanvas::BuyShopLot(const ShopLot* lot) {
    if (!lot) co_return false;
    PurchaseItemCommand command;
    command.ShopLotId = lot->Id;
    command.Count = 1;
    // Gold at a count of 0 needs no confirmation: a lot for 5 gold opens the dialog, while one for
    // 0 gold, or for another currency, runs its command at once.
    const bool asksForGold = IsPricedInGold(*lot) && lot->Cost->Quantity >= 1;
    bool ran = false;
    const auto price = std::make_shared<ItemsWithQuantity>();
    if (asksForGold) price->Add(lot->Cost->Item->Id, lot->Cost->Quantity);
    if (!asksForGold || (co_await UiHelper<UiPopUpHelper>().ShowGoldSpendConfirm(price)).IsAccepted) {
        // Taken before the command is moved into TryExecute, so that a refusal can still be
        // explained by the checks that failed.
        const auto condition = command.GetCondition();
        ran = StrategyGameService().TryExecute(std::move(command)).has_value();
        if (ran && !asksForGold)
            NewSoundManager::Instance().PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully);
        // Also reached after a refusal with no dialog before it. A player who declines the dialog
        // never gets here, so declining brings no error message.
        if (!ran) {
            std::vector<std::string> failed;
            for (const auto& check : condition.Check(StrategyGameService())) failed.emplace_back(check.CheckMethod);
            Log().Warn(fmt::format("PurchaseItemCommand {} was refused: {}", lot->Id, fmt::join(failed, ", ")));
            const auto texts = Localization();
            UiHelper<UiPopUpHelper>().ShowNotification(texts.ErrorPopUpPurchaseFailed(),
                                                       texts.ShopPurchaseRefusedDescription());
        }
    }
    // A refused purchase leaves a free lot on offer.
    if (ran || ModeOf(lot) == CycleMode::NotCycle) UpdateButtonsState(ModeOf(lot), lot, nullptr, true);
    co_return ran;
}

void UiInfoScreenCanvas::OnPurchasePressed() {
    if (!purchase_) return;
    UiCanvasHelper().TryDisableRaycastCanvas<UiTopPanelCanvas>();
    // Gives the panel its input back if the store is slow to answer; OnPurchaseAnswered does the
    // same as soon as an answer comes.
    engine::After(*this, TopPanelLockSeconds, [this] {
        UiCanvasHelper().TryEnableRaycastCanvas<UiTopPanelCanvas>();
    }).Forget();
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    // Kept apart from purchase_, which Reset may clear or another lot may replace before the store
    // answers.
    const InAppPurchase* lot = purchase_;
    UiHelper<AnalyticsHelper>().TrackInAppPurchaseStartAdd(lot->Id);
    // The answer may come after the screen is gone, so the callback holds a handle and tests it
    // instead of capturing a bare this.
    const engine::Handle<UiInfoScreenCanvas> self(*this);
    Purchases::Instance().BuyProduct(*lot, [self, lot](const std::string&, bool isSuccess, const std::string& error) {
        if (self) self->OnPurchaseAnswered(*lot, isSuccess, error);
    });
}

void UiInfoScreenCanvas::OnPurchaseAnswered(const InAppPurchase& lot, bool isSuccess, const std::string& error) {
    UiCanvasHelper().TryEnableRaycastCanvas<UiTopPanelCanvas>();
    auto& analytics = UiHelper<AnalyticsHelper>();
    auto& sounds = NewSoundManager::Instance();
    if (isSuccess) {
        sounds.PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully);
        const auto& store = Purchases::Instance();
        analytics.TrackInAppPurchaseAdd(UiExtensions::GetProductId(lot), store.GetCurrency(lot), store.GetValue(lot),
                                        "1");
        // Reports the first item's quantity as the lot states it, without the buffs that the small
        // panel applies; a lot without items reports 0.
        analytics.HardReceivedAdd("in-app", lot.Items.empty() ? 0 : lot.Items.front().Quantity);
    } else {
        analytics.TrackInAppPurchaseFailedAdd(lot.Id, error);
        // A failure marked Ignored is still tracked above, but the player hears and sees nothing
        // of it.
        if (error != Purchases::Ignored) {
            Log().Debug("BuyProductById=False");
            sounds.PlaySound(sound::SoundEventUi::Click_BuyFail);
            const auto texts = Localization();
            UiHelper<UiPopUpHelper>().ShowNotification(texts.ErrorPopUpPurchaseFailed(),
                                                       texts.PurchasesErrorDescription());
        }
    }
    UpdateButtonsState(ModeOf(shopLot_), shopLot_, purchase_, true);
}

// The bank's lot

SCORVEX_COMPONENT(UiBankItemInfoScreenCanvas, UiInfoScreenCanvas, alternativeBuyButton_, alternativeAmount_,
                  placeForCard_, timerContainer_, timerLabel_)

void UiBankItemInfoScreenCanvas::Initialize() {
    UiInfoScreenCanvas::Initialize();
    alternativeBuyButton_->OnClick.Connect(*this, [this] { OnAlternativeBuyPressed(); });
    // The free button is optional in the base but needed here: both paid buttons are hidden for a
    // cycle lot, so this is how a ready one is taken. It follows the same path as the paid button.
    Dereference(freeBuyButton_.Get()).Clicked.Connect(*this, [this] { OnBuyPressed().Forget(); });
}

TimeSpan UiBankItemInfoScreenCanvas::Remaining() const {
    if (!shopLot_ || shopLot_->Shop != ShopType::CycleReward) return {};
    // A moment already past is clamped to zero, so callers need just one comparison: minus 3
    // seconds counts as ready, 3 seconds as waiting.
    return std::max(GameWorld().Strategy().Shop.GetTimeToCycleRewardGeneration(shopLot_->Id), TimeSpan());
}

void UiBankItemInfoScreenCanvas::EnterToState(UiState& state) {
    // The card is built on the first entry and reused by later ones, which refill it through
    // ShowCard.
    if (!itemCardElement_) {
        const auto* owner = state.As<UiBankItemInfoState>();
        auto& card = UiItemCardElement::CreateBig(*placeForCard_, owner ? owner->GetDragonPosition() : engine::Vec3{});
        itemCardElement_ = card;
    }
    currentCycleMode_ = CycleMode::NotCycle;
    const auto* purchase = StateParameters().InAppPurchase.Value();
    const auto* lot = StateParameters().ShopLot.Value();
    if (purchase) UpdateStateParameter(purchase);
    bool countdown = false;
    if (lot) {
        if (lot->Shop == ShopType::CycleReward) {
            // Must be set before Remaining is called, since that reads shopLot_ and would return
            // zero without it, making a waiting lot look ready.
            shopLot_ = lot;
            const TimeSpan remaining = Remaining();
            countdown = remaining > TimeSpan();
            currentCycleMode_ = countdown ? CycleMode::CycleWaiting : CycleMode::CycleReady;
        }
        // Comes after the mode is settled, because UpdateStateParameter redraws the buttons from
        // currentCycleMode_.
        UpdateStateParameter(lot);
    }
    timerContainer_->SetActive(countdown);
    UpdateButtonsState(currentCycleMode_, lot, purchase, true);
}

void UiBankItemInfoScreenCanvas::ExitFromState(UiState&) { Reset(); }

// Runs the whole update again instead of changing labels, since the card was given its name as
// finished text. Nothing is redrawn while the screen is not the current state.
void UiBankItemInfoScreenCanvas::UpdateLocalization() {
    UiInfoScreenCanvas::UpdateLocalization();
    if (!IsInCurrentState()) return;
    if (purchase_) {
        UpdateStateParameter(purchase_);
    } else if (shopLot_) {
        UpdateStateParameter(shopLot_);
    }
}

void UiBankItemInfoScreenCanvas::Reset() {
    UiInfoScreenCanvas::Reset();
    // Else the next lot would show this one's gold button, and a press would buy it.
    alternativeShopLot_ = nullptr;
    currentCycleMode_ = CycleMode::NotCycle;
}

void UiBankItemInfoScreenCanvas::UpdateStateParameter(const InAppPurchase* inAppPurchase) {
    purchase_ = inAppPurchase;
    // The gold alternative belongs to a game-currency lot; clearing it before UpdateUi hides its
    // button and amount.
    alternativeShopLot_ = nullptr;
    if (inAppPurchase) {
        const auto& items = inAppPurchase->Items;
        // The first item stands for the whole lot on the card, while the lot's own name and big
        // icon replace that item's.
        const ItemTemplate* item = items.empty() ? nullptr : items.front().Item.Get();
        const auto* icons = inAppPurchase->IconSet.Get();
        ShowCard(item ? item->Id : std::string(), inAppPurchase->Name.Value(),
                 icons && icons->Big ? OrEmpty(icons->Big->Path) : std::string());
    }
    UpdateUi();
}

void UiBankItemInfoScreenCanvas::UpdateStateParameter(const ShopLot* lot) {
    // Stored first because CheckForAlternativeGoldLot compares against shopLot_, not against the
    // argument.
    shopLot_ = lot;
    alternativeShopLot_ = CheckForAlternativeGoldLot();
    if (lot && lot->Item) {
        const std::string& name = lot->NameOverride.Value();
        // An empty override falls back to the item's own display name.
        ShowCard(lot->Item->Id, name.empty() ? lot->Item->DisplayName.Value() : name, std::string());
    }
    UpdateUi();
}

void UiBankItemInfoScreenCanvas::ShowCard(const std::string& itemId, const std::string& name, std::string iconPath) {
    if (!itemCardElement_) return;
    UiItemCardElement& card = *itemCardElement_;
    const auto* data = Dereference(CoreService().ItemsCache).ItemCardsData.Find(itemId);
    // Without card data the missing item is logged and the card is left untouched.
    if (!data || !*data) {
        Log().Warn("The bank has no card of the item " + itemId);
        return;
    }
    card.SetItemTypeForBankInfo();
    card.SetData(*data, name, std::move(iconPath));
    card.Select();
}

// Returns the first lot on sale, in the shop's order, that offers the same item for gold. A lot
// already priced in gold has no alternative, so it cannot find itself.
const ShopLot* UiBankItemInfoScreenCanvas::CheckForAlternativeGoldLot() const {
    if (!shopLot_ || IsPricedInGold(*shopLot_)) return nullptr;
    for (const ShopLot* lot : GameWorld().Strategy().Shop.GetItemsOnSale()) {
        if (lot->Item == shopLot_->Item && IsPricedInGold(*lot)) return lot;
    }
    return nullptr;
}

// The gold lot of the same goods is another amount than the one shown: its button says how much it buys.
void UiBankItemInfoScreenCanvas::UpdateAlternativeShopLot() {
    alternativeBuyButton_->GetNode().SetActive(alternativeShopLot_ != nullptr);
    alternativeAmount_->GetNode().SetActive(alternativeShopLot_ != nullptr);
    if (!alternativeShopLot_ || !alternativeShopLot_->Cost) return;
    alternativeAmount_->Text = Localization().BankAlternativeLotAmount(std::to_string(alternativeShopLot_->Quantity));
    alternativeBuyButton_->SetStyle(UiButtonStyleEnum::Yellow);
    alternativeBuyButton_->SetPrice(*alternativeShopLot_->Cost, 1);
}

// Goes through BuyShopLot too, so a gold price of 1 or more still asks for confirmation.
void UiBankItemInfoScreenCanvas::OnAlternativeBuyPressed() {
    if (alternativeShopLot_) BuyShopLot(alternativeShopLot_).Forget();
}

void UiBankItemInfoScreenCanvas::ChangeCycleMode(CycleMode mode) {
    // EachSecondUpdate calls this on each tick; without the test the whole screen would be redrawn
    // every second.
    if (mode == currentCycleMode_) return;
    currentCycleMode_ = mode;
    UpdateUi();
}

// The order matters. The base takes its mode from ModeOf, which gives CycleWaiting for any cycle
// lot and so hides the free button. The last call repeats the step with currentCycleMode_, and a
// lot in CycleReady gets its button back.
void UiBankItemInfoScreenCanvas::UpdateUi() {
    UiInfoScreenCanvas::UpdateUi();
    UpdateAlternativeShopLot();
    UpdateButtonsState(currentCycleMode_, shopLot_, purchase_, true);
}

// Polls the shop, so a lot turns ready on the first tick that finds no time left. Once the shop
// reports a new wait after the lot is taken, the next tick turns it back to waiting.
void UiBankItemInfoScreenCanvas::EachSecondUpdate() {
    UiInfoScreenCanvas::EachSecondUpdate();
    if (shopLot_ && shopLot_->Shop == ShopType::CycleReward) {
        const TimeSpan remaining = Remaining();
        if (remaining > TimeSpan()) {
            ChangeCycleMode(CycleMode::CycleWaiting);
            timerLabel_->Text =
                Localization().FreeShopLotAvailable() + " " + UiTimeHelper::ParseTimeToRefresh(remaining);
        } else {
            ChangeCycleMode(CycleMode::CycleReady);
            timerLabel_->Text.clear();
        }
    } else if (currentCycleMode_ != CycleMode::NotCycle) {
        // Drops a cycle mode that no longer fits the shown lot, which would otherwise keep the
        // paid buttons hidden.
        ChangeCycleMode(CycleMode::NotCycle);
    }
}

// The small panels

SCORVEX_COMPONENT(UiInAppPurchaseInfoScreenCanvas, UiCanvas, shopLotItemName_, shopLotRewardValue_, shopLotRewardIcon_)

void UiInAppPurchaseInfoScreenCanvas::EnterToState(UiState&) {
    const auto* lot = StateParameters().InAppPurchase.Value();
    if (lot) return UpdateStateParameter(lot);
    OverrideTransitionType(CanvasTransitionType::Hide);
}

void UiInAppPurchaseInfoScreenCanvas::UpdateStateParameter(const InAppPurchase* lot) {
    if (!lot) return OverrideTransitionType(CanvasTransitionType::Hide);
    purchase_ = lot;
    UpdateUi();
}

void UiInAppPurchaseInfoScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // The language may change before a lot was ever given, and UpdateUi reads purchase_ without a
    // test.
    if (IsInCurrentState() && purchase_) UpdateUi();
}

void UiInAppPurchaseInfoScreenCanvas::UpdateUi() {
    shopLotItemName_->Text = purchase_->Name.Value();
    // The lot's items are summed, passed through the buffs, and the first resulting amount is
    // shown: if the buffs turn 100 into 120, the label reads 120.
    shopLotRewardValue_->Text =
        std::to_string(FirstQuantity(UiHelper<UiBuffHelper>().GetInAppReward(ItemsOf(*purchase_))));
    ShowPicture(*shopLotRewardIcon_, UiResourcesHelper::LoadFlatIcon(UiFlatIcon::GoldColor));
}

SCORVEX_COMPONENT(UiShopLotItemInfoScreenCanvas, UiCanvas, shopLotItemName_, shopLotRewardValue_, shopLotRewardIcon_)

void UiShopLotItemInfoScreenCanvas::EnterToState(UiState&) {
    // A store lot has its own panel, so this one hides when the state carries one.
    if (StateParameters().InAppPurchase.Value()) OverrideTransitionType(CanvasTransitionType::Hide);
    if (const auto* lot = StateParameters().ShopLot.Value()) UpdateStateParameter(lot);
}

void UiShopLotItemInfoScreenCanvas::UpdateStateParameter(const ShopLot* lot) {
    // Cases are turned away here, and a lot without an item too, because UpdateUi reads the item's
    // id unchecked. shopLot_ is assigned after this test, so it never holds such a lot.
    if (!lot || !lot->Item || lot->Item->Type == ItemType::Case)
        return OverrideTransitionType(CanvasTransitionType::Hide);
    shopLot_ = lot;
    UpdateUi();
}

void UiShopLotItemInfoScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    if (IsInCurrentState() && shopLot_) UpdateUi();
}

void UiShopLotItemInfoScreenCanvas::UpdateUi() {
    shopLotItemName_->Text = shopLot_->NameOverride.Value();
    shopLotRewardValue_->Text = std::to_string(shopLot_->Quantity);
    ShowPicture(*shopLotRewardIcon_, UiResourcesHelper::LoadFlatIcon(shopLot_->Item->Id, false));
}

}  // namespace scorvex
