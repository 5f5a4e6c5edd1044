#pragma once

#include <cstdint>

#include "shared/data/values/items_with_quantity.h"

namespace scorvex {
class IServiceProvider;
struct PlaycardEquipment;
struct ShopLot;
struct TalentTrainingTemplate;
}  // namespace scorvex

namespace scorvex::strategy {

struct WeaponComponent;

/// What the player pays, buffs included: one formula for the condition that tests a price and the commit that takes it.
namespace Prices {

ItemsWithQuantity OfShopLot(const IServiceProvider& services, const ShopLot& lot, std::int32_t count);
ItemsWithQuantity OfNextModification(const IServiceProvider& services, const WeaponComponent& weapon);
ItemsWithQuantity OfTalentTraining(const IServiceProvider& services, const TalentTrainingTemplate& training);
/// A paid fitting takes no time.
ItemsWithQuantity OfEquipping(const IServiceProvider& services, const PlaycardEquipment& equipment, bool isPaid);

}  // namespace Prices
}  // namespace scorvex::strategy
