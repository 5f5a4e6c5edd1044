#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

/// A product sold for real money, with its id and price in each store.
struct InAppPurchase final : Document {
    std::string Id;  ///< Also the product id in a store that has no field below.
    LocalizedString Name;
    LocalizedString Description;
    std::int32_t OKPrice = 0;
    Text OKProductCode;
    std::int32_t VKPrice = 0;
    Text VKPhotoUrl;
    TimeSpan VKCacheTime;
    Text VKItemId;
    float FBPrice = 0;
    Text FBProductId;
    Text AppleProductId;
    Text GoogleProductId;
    Text QuorinProductId;
    Text CentroBillProductId;
    float CentroBillPrice = 0;
    ReadOnlyList<ItemWithQuantity> Items;
    DocumentReference<ItemIconSet> IconSet;
    std::int32_t ApproximateCost = 0;  ///< Whole currency units.

    /// The name in all its languages.
    const LocalizedString& Name_ByLanguage() const { return Name; }
};

/// The price and goods of an offer that is bought with game currency.
struct SpecialOfferPurchase final : Document {
    std::int32_t Id = 0;
    Embedded<ItemWithQuantity> Cost;
    ReadOnlyList<ItemWithQuantity> Items;
};

/// An offer that opens for a while once its condition holds for a player.
struct SpecialOffer final : Document {
    std::string Id;
    SpecialOfferActivationConditionExpression ActivationCondition;
    TimeSpan Duration;
    bool IsOneTime = false;
    Embedded<scorvex::SpecialOfferPurchase> SpecialOfferPurchase;
    Embedded<scorvex::InAppPurchase> InAppPurchase;
    std::optional<DateTime> StartDate;  ///< When present, the offer runs only from then, for `Duration`.
};

}  // namespace scorvex
