#pragma once

#include <cstdint>
#include <string>

#include "client/ui/models/kept_entity.h"
#include "shared/world/strategy/strategy_components.h"

// What screens show of weapons, cars, items and the bank's lots. Something that the player does not own has a record
// too, without entity or components.

namespace scorvex {

class GameData;
struct CarTemplate;
struct InAppPurchase;
struct ItemTemplate;
struct ShopLot;
struct WeaponTemplate;

/// Tells one filling of a view record from every other, so a card whose stamp is still the record's needs no redraw.
/// A record that was never filled has 0.
using ChangeStamp = std::int64_t;
ChangeStamp NextChangeStamp();

/// An empty one stands for no weapon.
struct WeaponData {
    KeptEntity Entity;
    Shared<scorvex::ItemComponent> ItemComponent;
    Shared<strategy::WeaponComponent> WeaponComponent;
    const scorvex::WeaponTemplate* WeaponTemplate = nullptr;
};

struct CarData {
    static Shared<CarData> Create(KeptEntity entity, const GameData& gameData);
    static Shared<CarData> Create(const scorvex::CarTemplate& carTemplate);

    KeptEntity Entity;
    Shared<scorvex::CarComponent> CarComponent;
    const scorvex::CarTemplate* CarTemplate = nullptr;
    std::string CarName;
    std::string CarDescription;
    std::int32_t CarQuantity = 0;
    ChangeStamp dataTimeOfLastChange = 0;
};

struct ItemData {
    KeptEntity Entity;
    Shared<scorvex::ItemComponent> ItemComponent;
    const scorvex::ItemTemplate* ItemTemplate = nullptr;
    std::string ItemName;
    std::string ItemDescription;
    std::int32_t ItemQuantity = 0;
    ChangeStamp dataTimeOfLastChange = 0;
};

/// One card of the bank.
struct BankData {
    std::string ToString() const;

    const scorvex::ShopLot* ShopLot = nullptr;
    const scorvex::InAppPurchase* InAppPurchase = nullptr;
    bool IsFakeRandomCarCase = false;
};

}  // namespace scorvex
