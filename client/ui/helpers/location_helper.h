#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/core/ui_helper.h"

namespace scorvex {

struct CampaignMission;
struct LocationMap;

/// Answers the map screens' questions about locations, and tells analytics when one opens.
class LocationHelper final : public UiHelper {
public:
    /// Whether a drone may be sent to a location, or why not.
    enum class DroneUsage : std::int32_t { CanUse, CampaignIsNotCompleted, NoDrones, RaidLimitCap, NoReason };

    explicit LocationHelper(scorvex::UiService& uiService);

    /// The one last shown, else the current chapter's; null before the first world.
    const LocationMap* GetLastUsedLocationMap() const;
    void UpdateLastUsedLocationMap(const LocationMap* locationMap);

    bool CanUseDroneOnAnyLocation() const;
    /// Whether the player owns a gang that is not away on a raid.
    bool HasFreeGang() const;

    /// After the reward of the mission `finishedId`, or without one after the gang has grown.
    void CheckIfLocationIsUnlocked(const std::optional<std::string>& finishedId = {}) const;

private:
    const CampaignMission* FindJustUnlockedMission(const std::optional<std::string>& finishedId) const;

    std::string lastUsedLocationMap_;
};

}  // namespace scorvex
