#pragma once

#include <cstdint>
#include <string>

#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

struct LocationMap;

/// One kind of raid.
struct RaidType final : Document {
    std::string Id;
    std::int32_t Quantity = 0;  ///< Its share in the draw of the next raid.
    LocalizedString Title;
    DocumentReference<ItemIconSet> Icon;
};

/// The loot and duration of raids of one type on one location map.
struct RaidReward final : Document {
    std::string Id;
    DocumentReference<LocationMap> LocationMapRestriction;
    DocumentReference<RaidType> RaidTypeRestriction;
    ReadOnlyList<scorvex::ItemDrop> ItemDrop;
    TimeSpan TimeToComplete;
};

/// Limits of raids.
struct RaidsSettings final : Document {
    std::int32_t Id = 0;
    std::int32_t SimultaneousMissionsQuantity = 0;  ///< Per location.
    TimeSpan TimeToStart;
};

/// The most drone charges that rewards fill up to, from a gang level on.
struct DronesByGangLevel final : Document {
    std::int32_t Id = 0;
    std::int32_t GangLevel = 0;
    std::int32_t MaximumQuantity = 0;
};

}  // namespace scorvex
