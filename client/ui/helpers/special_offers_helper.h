#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "base/hash_set.h"
#include "client/core/ui_helper.h"
#include "client/ui/resources/resources.h"

namespace scorvex {

struct AcceptSpecialOfferCommand;
struct InAppPurchase;
struct SpecialOffer;

/// Keeps the player's timed offers up to date, fetches their pictures and sells them.
class UiSpecialOffersHelper final : public UiHelper {
public:
    explicit UiSpecialOffersHelper(scorvex::UiService& uiService);

    /// Starts and ends the offers that are due, except during a battle.
    void CheckForSpecialOffer();
    void RefreshSpecialOffers();

    /// The ids of the running offers that the hub has not presented since the program started.
    std::vector<std::string> HaveSpecialOfferToShowOnMain() const;
    void AddSpecialOffersShownOnMain(const std::vector<std::string>& specialOfferIds);

    /// The address of an offer's picture in the player's language.
    static std::string CreateUrl(std::string_view promoName);
    /// Downloads and keeps the picture, even if it is kept already. Gives none after a failure.
    engine::Task<PictureRef> LoadImage(std::string promoName);
    void SaveImage(const std::string& url, PictureRef picture);
    PictureRef GetSavedImage(std::string_view url) const;

    /// For an offer that is priced in an item.
    bool HasEnoughItems(const SpecialOffer& offer) const;
    /// Sells it through the store if it has a product there, else for its price after asking. Tells whether it was
    /// sold.
    engine::Task<bool> BuySpecialOffer(const SpecialOffer& offer);
    static AcceptSpecialOfferCommand GetActiveSelectedSpecialOfferCommand(const SpecialOffer& offer);
    /// Pays the price without asking. Tells whether the command ran.
    bool ActiveSelectedSpecialOffer(const SpecialOffer& offer);

private:
    engine::Task<bool> BuyInStore(const InAppPurchase& purchase);
    engine::Task<bool> BuyForItems(const SpecialOffer& offer);
    void OnPurchaseComplete(const InAppPurchase& purchase, bool success, std::string_view error);

    Dictionary<std::string, PictureRef> savedSpecialOfferImage_;
    HashSet<std::string> alreadyShownOnMain_;
};

}  // namespace scorvex
