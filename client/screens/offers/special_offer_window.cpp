/*
 * Shows one special offer with its picture, price and countdown, and runs its purchase.
 * SetSpecialOffer stores the offer and redraws through OnOfferSetted, which picks the button,
 * takes a saved picture or starts a load, and restarts the one-second timer. Both buttons lead to
 * BuySpecialOffer, which decides between store and game currency from the offer itself. Picture
 * loads and purchases finish later, when another offer may be on show, so each compares what it
 * started with against the current state.
 */
#include "client/screens/offers/special_offer_window.h"

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/net/logging/game_log.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

GameLog& OffersLog() {
    return GameLogManager::Default().GetLogger("UiSpecialOfferWindowElements", LogGroup::UiCanvases);
}

}  // namespace

SCORVEX_COMPONENT(UiSpecialOfferWindowElements, engine::Component, imageContainer_, buttonsRoot_, buySpecialOffer_,
                  buySpecialOfferForReal_, buySpecialOfferForRealPrice_, specialOfferTimer_)

void UiSpecialOfferWindowElements::OnCreated() {
    Component::OnCreated();
    buySpecialOffer_->OnClick.Connect(*this, [this] { BuySpecialOffer().Forget(); });
    buySpecialOfferForReal_->OnClick.Connect(*this, [this] { BuySpecialOffer().Forget(); });
    // The buttons stay hidden until OnImageLoaded turns them on, so they do not appear ahead of
    // the picture.
    ChangeButtonState(false);
}

const ItemWithQuantity* UiSpecialOfferWindowElements::GetPrice(const SpecialOffer& offer) {
    // A store purchase takes precedence: an offer that has both kinds reports no currency price.
    if (offer.InAppPurchase || !offer.SpecialOfferPurchase) return nullptr;
    return offer.SpecialOfferPurchase->Cost.Get();
}

std::string UiSpecialOfferWindowElements::GetInAppPrice(const SpecialOffer& offer) const {
    return offer.InAppPurchase ? Purchases::Instance().GetPrice(*offer.InAppPurchase) : std::string();
}

void UiSpecialOfferWindowElements::SetSpecialOffer(const SpecialOffer* offer, scorvex::CoreService& coreService) {
    if (!coreService_) coreService_ = coreService;
    if (!offer) return;
    // OnOfferSetted dereferences specialOffer_ without a check, so it is set first.
    specialOffer_ = offer;
    OnOfferSetted();
    coreService_->UiService.UiHelper<UiMarkerHelper>().SpecialOfferChecked(*offer);
}

void UiSpecialOfferWindowElements::OnOfferSetted() {
    const SpecialOffer& offer = *specialOffer_;
    const bool store = static_cast<bool>(offer.InAppPurchase);
    const ItemWithQuantity* price = GetPrice(offer);
    // An offer with neither price cannot be bought, so it offers no button.
    buySpecialOffer_->GetNode().SetActive(price != nullptr);
    if (price) buySpecialOffer_->SetPrice(*price, 1);
    buySpecialOfferForReal_->GetNode().SetActive(store);
    // The currency price is left empty here, since the store's price goes into a label of its own.
    if (store) buySpecialOfferForReal_->SetPrice(ItemsWithQuantity());
    buySpecialOfferForRealPrice_->Text = GetInAppPrice(offer);
    // The block two levels above the price label is switched together with the store button, so no
    // empty price plate is left for a currency offer.
    if (auto* plate = buySpecialOfferForRealPrice_->GetNode().Parent()) {
        if (auto* block = plate->Parent()) block->SetActive(store);
    }

    // Raised even when a saved picture is found, so that a load for the former offer cannot
    // replace it later.
    const std::uint64_t fill = ++fill_;
    const std::string url = UiSpecialOffersHelper::CreateUrl(offer.Id);
    tempImage_ =
        coreService_ ? coreService_->UiService.UiHelper<UiSpecialOffersHelper>().GetSavedImage(url) : PictureRef();
    picture_.Stop();
    if (!url.empty() && tempImage_) {
        SetLoadedImage(tempImage_);
    } else {
        picture_ = LoadPicture(fill, offer.Id);
        picture_.Forget();
    }

    timer_.Stop();
    // The former timer is stopped first, which keeps a single countdown per window however often
    // the offer changes. While the node is inactive the tick does no work.
    timer_ = engine::Every(*this, 1, [this] {
        if (GetNode().IsActive()) UpdateTimer();
    });
    // At once too: a reused cell would otherwise count down its former offer for a second.
    UpdateTimer();
}

engine::Task<> UiSpecialOfferWindowElements::LoadPicture(std::uint64_t fill, std::string offerId) {
    if (offerId.empty()) OnImageLoaded(false);
    if (!coreService_) co_return;
    PictureRef picture = co_await coreService_->UiService.UiHelper<UiSpecialOffersHelper>().LoadImage(offerId);
    // The window may show another offer by now.
    if (fill != fill_) co_return;
    if (picture) {
        SetLoadedImage(std::move(picture));
        co_return;
    }
    ShowPicture(*imageContainer_, PictureRef());
    // Alpha 0 hides the image while it has no picture; SetLoadedImage sets it back to opaque
    // white.
    imageContainer_->Color = engine::Color(1, 1, 1, 0);
    OnImageLoaded(false);
}

void UiSpecialOfferWindowElements::SetLoadedImage(PictureRef picture) {
    OnImageLoaded(true);
    ShowPicture(*imageContainer_, std::move(picture));
    imageContainer_->Color = engine::Color::White();
}

void UiSpecialOfferWindowElements::OnImageLoaded(bool result) {
    // Done for either result, so that an offer whose picture fails to load can still be bought.
    ChangeButtonState(true);
    if (result) return;
    OffersLog().Info(specialOffer_ ? "Failed to load special offer image " + specialOffer_->Id
                                   : std::string("Failed to load special offer specialOffer is null"));
}

std::int64_t UiSpecialOfferWindowElements::GetSpecialOfferTimeInTicks() const {
    if (!specialOffer_ || !coreService_) return 0;
    auto& world = *coreService_->StrategyGameService.GameWorld;
    const auto* end = world.Strategy().Shop.GetShop().ActiveSpecialOffers.Find(specialOffer_->Id);
    // The stored value is an end time, so the world's current time is taken off: an end at 5000
    // with the world at 3000 leaves 2000 ticks. The result is negative once the end has passed,
    // and UpdateTimer shows that as a blank text, like 0.
    return end ? *end - world.Time.Ticks() : 0;
}

void UiSpecialOfferWindowElements::UpdateTimer() {
    if (!specialOffer_) return;
    const std::int64_t left = GetSpecialOfferTimeInTicks();
    specialOfferTimer_->Text = left <= 0 ? std::string() : UiTimeHelper::ParseTimeToRefresh(TimeSpan::FromTicks(left));
}

void UiSpecialOfferWindowElements::NeedToClose() { OffersLog().Debug("NeedToClose"); }

engine::Task<> UiSpecialOfferWindowElements::BuySpecialOffer() {
    OffersLog().Debug("BuySpecialOffer");
    // Kept in a local, because specialOffer_ may point to another offer once the purchase returns.
    const SpecialOffer* offer = specialOffer_;
    if (!offer || !coreService_ || (!offer->InAppPurchase && !GetPrice(*offer))) co_return;
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    const bool store = static_cast<bool>(offer->InAppPurchase);
    // Chosen before the wait, so that the button disabled now is the same one enabled again
    // afterwards.
    const engine::Handle<UiBuyButtonComponent> button = store ? buySpecialOfferForReal_ : buySpecialOffer_;
    // Blocks a second press while the purchase is under way.
    button->SetInteractable(false);
    const bool bought = co_await coreService_->UiService.UiHelper<UiSpecialOffersHelper>().BuySpecialOffer(*offer);
    // If the button was destroyed during the purchase, the coroutine ends before it reads the
    // window's fields again.
    if (!button) co_return;
    button->SetInteractable(true);
    // A store purchase that did not go through draws its offer afresh, unless the window has moved
    // on to another one in the meantime.
    if (store && !bought && specialOffer_ == offer) OnOfferSetted();
    if (!store && bought) NeedToClose();
}

}  // namespace scorvex
