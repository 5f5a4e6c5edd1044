#pragma once

#include <cstdint>
#include <string>

#include "client/ui/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class CoreService;
class UiBuyButtonComponent;
struct ItemWithQuantity;
struct SpecialOffer;

/// One special offer as the bank's offer tab shows it: its picture, the time left, and the button that buys it, in
/// the store or for game currency. An offer with neither price shows no button.
class UiSpecialOfferWindowElements final : public engine::Component {
public:
    static const RecordType& Table();

    /// Null does nothing. The first call keeps the core service.
    void SetSpecialOffer(const SpecialOffer* offer, scorvex::CoreService& coreService);
    engine::Task<> BuySpecialOffer();
    void ChangeButtonState(bool state) { buttonsRoot_->SetActive(state); }
    void NeedToClose();
    void EachSecondUpdate() { UpdateTimer(); }

    /// The price in game currency; none for an offer sold in the store.
    static const ItemWithQuantity* GetPrice(const SpecialOffer& offer);
    std::string GetInAppPrice(const SpecialOffer& offer) const;
    /// Ticks left of the running offer; 0 for one that is not running.
    std::int64_t GetSpecialOfferTimeInTicks() const;

    const SpecialOffer* Offer() const { return specialOffer_; }

protected:
    void OnCreated() override;

private:
    void OnOfferSetted();
    engine::Task<> LoadPicture(std::uint64_t fill, std::string offerId);
    void SetLoadedImage(PictureRef picture);
    void OnImageLoaded(bool result);
    void UpdateTimer();

    engine::Handle<engine::Image> imageContainer_;
    engine::Handle<engine::Node> buttonsRoot_;
    engine::Handle<UiBuyButtonComponent> buySpecialOffer_;
    engine::Handle<UiBuyButtonComponent> buySpecialOfferForReal_;
    engine::Handle<engine::Label> buySpecialOfferForRealPrice_;
    engine::Handle<engine::Label> specialOfferTimer_;

    const SpecialOffer* specialOffer_ = nullptr;
    PictureRef tempImage_;
    engine::Handle<scorvex::CoreService> coreService_;
    engine::Task<> timer_;
    /// Counts the offers shown, so that a picture that arrives for an earlier one is dropped.
    std::uint64_t fill_ = 0;
    engine::Task<> picture_;
};

}  // namespace scorvex
