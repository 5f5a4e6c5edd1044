/*
 * Keeps the shop's special offers fresh, loads their pictures and carries out their purchase.
 * Every executed strategy command leads to a check that may send a refresh command.
 * BuySpecialOffer takes one of two ways, the platform store or payment with the player's items,
 * and both answer whether the purchase succeeded. Downloaded pictures and the offers already shown
 * on the main screen are remembered only in this object.
 */
#include "client/ui/helpers/special_offers_helper.h"

#include "base/encoding.h"
#include "client/core/core_service.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/core/ui_layer.h"
#include "client/core/url_utils.h"
#include "client/net/bus/world_events.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

ILog& Log() { return LogOf<UiSpecialOffersHelper>(); }
/// Offer pictures and the language they are asked in are reported with the client's other downloads.
ILog& CoreLog() { return GameLogManager::Default().GetLogger<CoreService>(LogGroup::GameCore); }

}  // namespace

UiSpecialOffersHelper::UiSpecialOffersHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const auto&) { CheckForSpecialOffer(); });
}

// Does nothing during the tutorial or a battle, nor before the world and its shop entity exist.
// The world is tested first because the tag lookup goes through it.
void UiSpecialOffersHelper::CheckForSpecialOffer() {
    if (UiService.Layer.IsTutorial() || UiService.IsBattleUiState()) return;
    const auto& world = StrategyGameService().GameWorld;
    if (!world || !world->World.TagManager.GetEntity(ShopHelper::SHOP_TAG)) return;
    if (strategy::Check::NeedRefreshSpecialOffers(StrategyGameService())) RefreshSpecialOffers();
}

void UiSpecialOffersHelper::RefreshSpecialOffers() { StrategyGameService().TryExecute(RefreshSpecialOfferCommand()); }

// Of the active offers a and b, with a already passed to AddSpecialOffersShownOnMain, only b is
// returned.
std::vector<std::string> UiSpecialOffersHelper::HaveSpecialOfferToShowOnMain() const {
    auto offers = GameWorld().Strategy().Shop.GetShop().ActiveSpecialOffers.Keys();
    std::erase_if(offers, [this](const std::string& id) { return alreadyShownOnMain_.Contains(id); });
    return offers;
}

void UiSpecialOffersHelper::AddSpecialOffersShownOnMain(const std::vector<std::string>& specialOfferIds) {
    alreadyShownOnMain_.UnionWith(specialOfferIds);
}

std::string UiSpecialOffersHelper::CreateUrl(std::string_view promoName) {
    const std::string language = LanguageHelper::GetSavedLanguage();
    // A language of another length is only logged; the address is still built with it.
    if (language.size() != 2) CoreLog().Error("language has wrong length");
    // The content server keeps everything in lower case; a name with a space or a reserved character still makes a
    // valid address.
    const auto segment = [](std::string_view text) { return EscapeUriData(ToLower(text)); };
    // For the name "Big Sale" and the language "EN" the address ends in big%20sale/en.png. The
    // names are escaped one by one, so a slash inside a name cannot add a path segment.
    return ToLower(UrlUtils::PromoResourcesUrl()) + segment(promoName) + "/" + segment(language) + ".png";
}

// Every call starts a load without looking at the saved pictures first. The result is stored under
// the full address, so GetSavedImage has to be asked with what CreateUrl returns for the same name
// and language.
engine::Task<PictureRef> UiSpecialOffersHelper::LoadImage(std::string promoName) {
    const std::string url = CreateUrl(promoName);
    CoreLog().Debug("start loading url " + url);
    const auto download = UrlUtils::LoadTexture(url);
    // Waits without rethrowing, so that a failed download reaches the check below and ends in an
    // empty picture instead of an exception.
    co_await download.IgnoreFault();
    CoreLog().Debug("loading complete");

    if (download.HasErrors()) {
        CoreLog().Error("Unable to load " + url, download.UnwrappedError());
        co_return PictureRef();
    }
    SaveImage(url, download.GetResult());
    co_return download.GetResult();
}

// An empty address or picture is dropped, so an earlier picture is not replaced by nothing.
void UiSpecialOffersHelper::SaveImage(const std::string& url, PictureRef picture) {
    if (!url.empty() && picture) savedSpecialOfferImage_.Set(url, std::move(picture));
}

PictureRef UiSpecialOffersHelper::GetSavedImage(std::string_view url) const {
    return savedSpecialOfferImage_.GetValueOrDefault(url);
}

// Meant for offers paid with items: the purchase and its cost must both be set. Owning exactly the
// price is enough.
bool UiSpecialOffersHelper::HasEnoughItems(const SpecialOffer& offer) const {
    const ItemWithQuantity& cost = *offer.SpecialOfferPurchase->Cost;
    return GameWorld().Strategy().Items.GetQuantity(cost.Item->Id) >= cost.Quantity;
}

// An offer with a store purchase goes to the store even if it also has a price in items. Both ways
// keep references across their waits, so the offer must live until the task completes.
engine::Task<bool> UiSpecialOffersHelper::BuySpecialOffer(const SpecialOffer& offer) {
    return offer.InAppPurchase ? BuyInStore(*offer.InAppPurchase) : BuyForItems(offer);
}

engine::Task<bool> UiSpecialOffersHelper::BuyInStore(const InAppPurchase& purchase) {
    UiService.UiHelper<AnalyticsHelper>().PromoBuyStart(purchase);
    // Answers the store's error, or none after a success.
    const engine::CompletionSource<Text> outcome;
    // Turns the store's callback into something that can be awaited. The lambda holds its own copy
    // of the source, which shares its state with the one awaited below, and TrySetResult ignores a
    // second answer.
    Purchases::Instance().BuyProduct(purchase, [outcome](const std::string&, bool isSuccess, const std::string& error) {
        outcome.TrySetResult(isSuccess ? Text() : Text(error));
    });
    const Text error = co_await outcome;
    // Runs before the task completes, so the sound, the analytics and the failure notice come
    // before the caller learns the result.
    OnPurchaseComplete(purchase, !error, OrEmpty(error));
    co_return !error;
}

void UiSpecialOffersHelper::OnPurchaseComplete(const InAppPurchase& purchase, bool success, std::string_view error) {
    Log().InfoFormat("PurchaseComplete {0}", success);
    auto& analytics = UiService.UiHelper<AnalyticsHelper>();
    if (success) {
        analytics.PromoBuyAdd(purchase);
        analytics.TrackInAppPurchaseAdd(purchase.Id, "usd", std::to_string(purchase.ApproximateCost), "1");
        NewSoundManager::Instance().PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully);
    } else if (error != Purchases::Ignored) {
        NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BuyFailItem);
        const auto texts = GameData().LocalizationStrings();
        UiService.UiHelper<UiPopUpHelper>().ShowNotification(texts.ErrorPopUpPurchaseFailed(),
                                                             texts.PurchasesErrorDescription());
        analytics.PromoBuyFailed(purchase);
    }
}

// Asks for confirmation only if the player can pay. The balance may change while the popup is
// open, so the command's own result decides in the end, not the check made before it.
engine::Task<bool> UiSpecialOffersHelper::BuyForItems(const SpecialOffer& offer) {
    auto& popups = UiService.UiHelper<UiPopUpHelper>();
    if (HasEnoughItems(offer)) {
        const ItemWithQuantity& cost = *offer.SpecialOfferPurchase->Cost;
        const auto price = std::make_shared<ItemsWithQuantity>();
        price->Add(cost.Item->Id, cost.Quantity);
        const UiPopupResult answer = co_await popups.ShowGoldSpendConfirm(price);
        // Declining is no failure, so it ends without a sound or a notice.
        if (!answer.IsAccepted) co_return false;
        if (ActiveSelectedSpecialOffer(offer)) co_return true;
        // Refused, as while offline: nothing was spent, and the player is told.
        NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BuyFailItem);
        const auto texts = GameData().LocalizationStrings();
        popups.ShowNotification(texts.ErrorPopUpPurchaseFailed(), texts.ShopPurchaseRefusedDescription());
        co_return false;
    }
    // The popup shows the whole price, not the missing part: with 30 owned of 50 it shows 50.
    const ItemWithQuantity& cost = *offer.SpecialOfferPurchase->Cost;
    const auto texts = GameData().LocalizationStrings();
    UiPopupData shortfall;
    shortfall.AddTitle(texts.PopUpNotEnoughMoneyToTitle())
        .AddCurrency(ToUiSpriteData(UiIconHelper::LoadOrTransparent(
                         UiIconHelper::Find(cost.Item->IconSet.Get(), &ItemIconSet::Small))),
                     cost.Quantity)
        .AddOkButtonText(texts.PopUpNotEnoughMoneyToBank());
    co_await popups.ShowPopup(std::move(shortfall));
    co_return false;
}

AcceptSpecialOfferCommand UiSpecialOffersHelper::GetActiveSelectedSpecialOfferCommand(const SpecialOffer& offer) {
    return AcceptSpecialOfferCommand(offer.Id);
}

bool UiSpecialOffersHelper::ActiveSelectedSpecialOffer(const SpecialOffer& offer) {
    // TryExecute gives an empty result for a refused command, which BuyForItems turns into the
    // failure notice.
    return StrategyGameService().TryExecute(GetActiveSelectedSpecialOfferCommand(offer)).has_value();
}

}  // namespace scorvex
