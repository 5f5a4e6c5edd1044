/*
 * Builds the record of a car from its template alone, or from an entity by first building that
 * template record and then adding the component, the quantity and the entity, and describes a bank
 * record as text.
 */
#include "client/ui/models/view_records.h"

#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"

namespace scorvex {

// The increment comes before the return, so the first stamp is 1 and never the 0 of an unfilled
// record.
ChangeStamp NextChangeStamp() {
    static ChangeStamp last = 0;
    return ++last;
}

Shared<CarData> CarData::Create(KeptEntity entity, const GameData& gameData) {
    const auto component = entity->GetComponent<scorvex::CarComponent>();
    const auto car = Create(gameData.GetCarTemplate(component->TemplateId));
    car->CarComponent = component;
    car->CarQuantity = entity->RequireComponent<ItemComponent>().Quantity;
    // Moved last, because the component and the quantity are read through the entity first.
    car->Entity = std::move(entity);
    return car;
}

Shared<CarData> CarData::Create(const scorvex::CarTemplate& carTemplate) {
    return CarData{.CarTemplate = &carTemplate,
                   .CarName = carTemplate.Item->DisplayName.Value(),
                   .CarDescription = carTemplate.Item->Description.Value(),
                   .dataTimeOfLastChange = NextChangeStamp()};
}

std::string BankData::ToString() const {
    return (ShopLot ? ShopLot->ToString() : " shoplot == null") +
           (InAppPurchase ? InAppPurchase->ToString() : "InAppPurchase == null");
}

}  // namespace scorvex
