/*
 * Shows a queue of special offers one at a time, in a window that stays up until the queue runs
 * out or a purchase succeeds. ShowSpecialOffers fills specialOffers_ and opens the window.
 * TryToShowNextSpecialOffer takes one id off it, sets up the price and button, and starts loading
 * the picture. ClosePressed moves on to the next offer or hides the window, while BuySpecialOffer
 * drops the rest of the queue after a purchase. canHide_ has to follow the queue, because Hide
 * does nothing while it is false.
 */
#include "client/screens/hub/offers/one_time_offer_canvas.h"

#include <ranges>

#include "client/core/core_service.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr float FirstOfferDelaySeconds = 1.5f;
constexpr float CloseSeconds = 0.2f;

bool HasItemPrice(const SpecialOffer& offer) { return offer.SpecialOfferPurchase && offer.SpecialOfferPurchase->Cost; }

}  // namespace

// The store product is tested first, the same order in which BuySpecialOffer picks its button, so
// the button shown is the one that gets disabled during a purchase.
OfferPriceButton PriceButtonOf(const SpecialOffer& offer) {
    if (offer.InAppPurchase) return OfferPriceButton::Store;
    return HasItemPrice(offer) ? OfferPriceButton::Items : OfferPriceButton::None;
}

SCORVEX_COMPONENT(UiSpecialOffersOneTimeShowCanvas, UiCanvas, animator_, close_, closeBackGround_, promoImage_,
                  buyButtonGold_, buySpecialOfferForReal_, buySpecialOfferForRealPrice_, buySpecialOfferForRealIcon_)

void UiSpecialOffersOneTimeShowCanvas::Initialize() {
    UiCanvas::Initialize();
    close_->Clicked.Connect(*this, [this] { ClosePressed().Forget(); });
    closeBackGround_->Clicked.Connect(*this, [this] { ClosePressed().Forget(); });
    buyButtonGold_->OnClick.Connect(*this, [this] { BuySpecialOffer().Forget(); });
    buySpecialOfferForReal_->OnClick.Connect(*this, [this] { BuySpecialOffer().Forget(); });
}

void UiSpecialOffersOneTimeShowCanvas::EnterToState(UiState& state) {
    mainState_ = &state;
    OverrideTransitionType(CanvasTransitionType::Hide);
}

engine::Task<> UiSpecialOffersOneTimeShowCanvas::ShowSpecialOffers(std::vector<std::string> specialOffersToShow) {
    co_await engine::WaitSeconds(FirstOfferDelaySeconds);
    // The player may have left the main state during the delay. Stopping here leaves the offers
    // unqueued and not yet recorded as shown.
    if (!mainState_ || !StateMachine().IsCurrentState(*mainState_)) co_return;
    // Kept as a stack: the last of the list comes first.
    for (auto& id : specialOffersToShow) specialOffers_.push_back(id);
    if (!specialOffersToShow.empty()) canHide_ = false;
    UiHelper<UiSpecialOffersHelper>().AddSpecialOffersShownOnMain(specialOffersToShow);
    Show();
}

// Showing the window also consumes an offer. With an empty queue it goes straight on to Hide.
void UiSpecialOffersOneTimeShowCanvas::Show() {
    UiCanvas::Show();
    TryToShowNextSpecialOffer();
}

void UiSpecialOffersOneTimeShowCanvas::Hide() {
    if (canHide_) UiCanvas::Hide();
}

void UiSpecialOffersOneTimeShowCanvas::TryToShowNextSpecialOffer() {
    if (specialOffers_.empty()) {
        Hide();
        return;
    }
    // The id is moved out before pop_back destroys its slot.
    const std::string id = std::move(specialOffers_.back());
    specialOffers_.pop_back();
    // Turns true when the last offer comes up: with three queued, it is false, false, then true.
    canHide_ = specialOffers_.empty();
    // Blanks the previous offer's picture while the new one loads. The qualified name is needed
    // because the member ShowPicture hides the free function of that name.
    scorvex::ShowPicture(*promoImage_, UiResourcesHelper::TransparentSprite());

    const SpecialOffer* offer = GameData().FindSpecialOffer(id);
    lastActiveSpecialOffer_ = offer;
    if (offer && offer->InAppPurchase) SetRealPurchasePrice(*offer->InAppPurchase);
    if (offer && HasItemPrice(*offer)) SetPrice(*offer->SpecialOfferPurchase->Cost);
    const OfferPriceButton shown = offer ? PriceButtonOf(*offer) : OfferPriceButton::None;
    buyButtonGold_->GetNode().SetActive(shown == OfferPriceButton::Items);
    buySpecialOfferForReal_->GetNode().SetActive(shown == OfferPriceButton::Store);
    animator_->Play("Show");
    AddLoadingCoroutine(ShowPicture(id));
}

// The name is taken by value because the coroutine can outlive the caller's local id.
engine::Task<> UiSpecialOffersOneTimeShowCanvas::ShowPicture(std::string promoName) {
    auto& offers = UiHelper<UiSpecialOffersHelper>();
    const std::string url = UiSpecialOffersHelper::CreateUrl(promoName);
    // A picture already saved is used at once; otherwise the coroutine waits for the load.
    PictureRef picture = offers.GetSavedImage(url);
    if (!picture) picture = co_await offers.LoadImage(promoName);
    // Another offer may have taken the window meanwhile.
    if (!lastActiveSpecialOffer_ || lastActiveSpecialOffer_->Id != promoName) co_return;
    scorvex::ShowPicture(*promoImage_, picture);
    // With no picture the image is made fully transparent, so white has to be restored when a
    // later offer does have one.
    promoImage_->Color = picture ? engine::Color::White() : engine::Color::Clear();
}

engine::Task<> UiSpecialOffersOneTimeShowCanvas::ClosePressed() {
    animator_->Play("Close");
    // Lets the closing animation play before the content changes or the window goes.
    co_await engine::WaitSeconds(CloseSeconds);
    if (!specialOffers_.empty()) {
        TryToShowNextSpecialOffer();
    } else {
        Hide();
    }
}

engine::Task<> UiSpecialOffersOneTimeShowCanvas::BuySpecialOffer() {
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    const SpecialOffer* offer = lastActiveSpecialOffer_;
    if (!offer || (!offer->InAppPurchase && !offer->SpecialOfferPurchase)) co_return;
    const engine::Handle<UiBuyButtonComponent> button = offer->InAppPurchase ? buySpecialOfferForReal_ : buyButtonGold_;
    button->SetInteractable(false);
    const bool bought = co_await UiHelper<UiSpecialOffersHelper>().BuySpecialOffer(*offer);
    // The handle is tested again because the button may have been destroyed while the purchase was
    // awaited.
    if (button) button->SetInteractable(true);
    if (bought) {
        // Must come before Hide: with offers still queued, canHide_ is false and the window would
        // stay open.
        DropSpecialOffers();
        Hide();
    }
}

void UiSpecialOffersOneTimeShowCanvas::SetRealPurchasePrice(const InAppPurchase& inAppPurchase) {
    // The item price is emptied first, then the store's price text is written and its label and
    // icon switched on.
    buySpecialOfferForReal_->SetPrice(ItemsWithQuantity());
    buySpecialOfferForRealPrice_->Text = Purchases::Instance().GetPrice(inAppPurchase);
    buySpecialOfferForRealPrice_->GetNode().SetActive(true);
    buySpecialOfferForRealIcon_->GetNode().SetActive(true);
    if (auto* parent = buySpecialOfferForRealIcon_->GetNode().Parent()) parent->SetActive(true);
}

void UiSpecialOffersOneTimeShowCanvas::SetPrice(const ItemWithQuantity& price) { buyButtonGold_->SetPrice(price, 1); }

void UiSpecialOffersOneTimeShowCanvas::DropSpecialOffers() {
    specialOffers_.clear();
    canHide_ = true;
}

}  // namespace scorvex
