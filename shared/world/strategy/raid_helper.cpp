/*
 * Answers what a raid pays, whether a location can take another one, and how many drone charges
 * may be filled up for free. Running raids are counted from their processes, gangs and charges
 * come from the player's items, and limits come from the game data. The drone check joins the
 * charge count with RaidHelper's tests for gang and room.
 */
#include "shared/world/strategy/raid_helper.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/processes_helper.h"

namespace scorvex {

const RaidReward* RaidHelper::GetRaidReward(std::string_view locationId, std::string_view raidTypeId) const {
    return GameData().GetRaidRewards().Find([&](const RaidReward& reward) {
        // Both restrictions are dereferenced below, so an incomplete reward throws when the search
        // reaches it, even if another pair was asked for.
        if (!reward.LocationMapRestriction || !reward.RaidTypeRestriction) {
            throw InvalidOperationException(
                fmt::format("RaidReward '{}' has no LocationMapRestriction or no RaidTypeRestriction.", reward.Id));
        }
        return reward.LocationMapRestriction->Id == locationId && reward.RaidTypeRestriction->Id == raidTypeId;
    });
}

std::int32_t RaidHelper::GetTotalRaidsInLocation(std::string_view locationId) const {
    using EntityWorldUtils::ProcessParams::LOCATION_ID;
    const auto raids = Services().Get<ProcessesHelper>().GetRunning(ProcessType::Raid);
    return static_cast<std::int32_t>(std::ranges::count_if(raids, [&](const ProcessComponent* raid) {
        return GetAndCastValueOrDefault<std::string>(raid->Parameters, LOCATION_ID) == locationId;
    }));
}

bool RaidHelper::HasRequiredGang(const LocationMap& location) const {
    if (!location.RaidRequiredGang) {
        throw InvalidOperationException(fmt::format("LocationMap '{}' has no RaidRequiredGang.", location.Id));
    }
    return Services().Get<ItemsHelper>().List(location.RaidRequiredGang->Id).Any();
}

bool RaidHelper::HasRoomForRaid(std::string_view locationId) const {
    // The limit applies to each location separately. With a limit of 2, one running raid leaves
    // room and two do not.
    return GetTotalRaidsInLocation(locationId) < GameData().RaidsSettings().SimultaneousMissionsQuantity;
}

bool DroneHelper::CanUseDroneToSpawnMission(const LocationMap& selectedLocationMap) const {
    // The location is looked up again by id, so the gang is taken from the game data and not from
    // the argument. An unknown id gives false.
    const auto* location = GameData().FindLocationMap(selectedLocationMap.Id);
    if (!location || Services().Get<ItemsHelper>().GetQuantity(ItemIds::DroneCharge) <= 0) return false;
    const auto& raids = Services().Get<RaidHelper>();
    return raids.HasRequiredGang(*location) && raids.HasRoomForRaid(location->Id);
}

std::int32_t DroneHelper::GetMaximumQuantityForFree() const {
    const auto gangLevel = Services().Get<PlayerHelper>().GangLevel();
    std::int32_t maximum = 0;
    for (const auto& row : GameData().GetDronesByGangLevels()) {
        // The rows may come in any order, since the largest reached maximum wins. With rows of 3
        // at level 1, 6 at level 5 and 9 at level 10, gang level 7 gives 6; with no row reached
        // the result is 0.
        if (row.GangLevel <= gangLevel) maximum = std::max(maximum, row.MaximumQuantity);
    }
    return maximum;
}

}  // namespace scorvex
