#pragma once

#include <string>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiBuyButtonComponent;
struct InAppPurchase;
struct ItemWithQuantity;
struct SpecialOffer;

/// Which of its two buy buttons an offer shows. A press buys through the store whenever the offer has a product there,
/// so that is the price shown, even when the offer also has a price in items. An offer with neither shows no button,
/// since either would still carry the last offer's price and buy nothing.
enum class OfferPriceButton { None, Items, Store };
OfferPriceButton PriceButtonOf(const SpecialOffer& offer);

/// Presents the offers that have opened since the hub last looked, one after the other, each once in a run.
class UiSpecialOffersOneTimeShowCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void Show() override;
    /// Ignored while more offers wait behind the one on screen.
    void Hide() override;

    engine::Task<> ShowSpecialOffers(std::vector<std::string> specialOffersToShow);
    void TryToShowNextSpecialOffer();
    engine::Task<> ClosePressed();
    engine::Task<> BuySpecialOffer();
    void DropSpecialOffers();

    const SpecialOffer* LastActiveSpecialOffer() const { return lastActiveSpecialOffer_; }

private:
    void SetRealPurchasePrice(const InAppPurchase& inAppPurchase);
    void SetPrice(const ItemWithQuantity& price);
    engine::Task<> ShowPicture(std::string promoName);

    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::Button> close_;
    engine::Handle<engine::Button> closeBackGround_;
    engine::Handle<engine::Image> promoImage_;
    engine::Handle<UiBuyButtonComponent> buyButtonGold_;
    engine::Handle<UiBuyButtonComponent> buySpecialOfferForReal_;
    engine::Handle<engine::Label> buySpecialOfferForRealPrice_;
    engine::Handle<engine::Image> buySpecialOfferForRealIcon_;

    std::vector<std::string> specialOffers_;
    const SpecialOffer* lastActiveSpecialOffer_ = nullptr;
    bool canHide_ = true;
    UiState* mainState_ = nullptr;
};

}  // namespace scorvex
