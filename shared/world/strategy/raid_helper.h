#pragma once

#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

struct LocationMap;
struct RaidReward;

/// The loot of raids, and how many are under way. It only reads.
class RaidHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    /// Null when the game data has none for that pair.
    const RaidReward* GetRaidReward(std::string_view locationId, std::string_view raidTypeId) const;
    /// The raids that have started and not finished.
    std::int32_t GetTotalRaidsInLocation(std::string_view locationId) const;
    /// Whether the player holds the gang without which the location cannot be raided.
    bool HasRequiredGang(const LocationMap& location) const;
    bool HasRoomForRaid(std::string_view locationId) const;
};

/// The drones that find raids. It only reads.
class DroneHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    bool CanUseDroneToSpawnMission(const LocationMap& selectedLocationMap) const;
    /// The charges that rewards fill up to at the player's gang level.
    std::int32_t GetMaximumQuantityForFree() const;
};

}  // namespace scorvex
