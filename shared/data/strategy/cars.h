#pragma once

#include <string>

#include "shared/data/model/document.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/items.h"

namespace scorvex {

struct AbilityTemplate;

/// The three pictures of a car.
struct CarIconSet final : Document {
    std::string Id;
    Embedded<Icon> Big;
    Embedded<Icon> Medium;
    Embedded<Icon> Small;
};

/// The car that a squad takes into battle, with the abilities it grants there.
struct CarTemplate final : Document {
    std::string Id;
    DocumentReference<CarIconSet> IconSet;
    Embedded<ItemTemplate> Item;
    ReadOnlyList<AbilityTemplate> Bonuses;
};

}  // namespace scorvex
