/*
 * Answers which location was last used and whether drones and gangs are free, and reports newly
 * opened locations to analytics. The report is driven by two messages: a change of gang level, and
 * an executed command that claims a campaign mission's reward. Both lead to
 * CheckIfLocationIsUnlocked, which asks FindJustUnlockedMission for a mission and then checks the
 * gang guarding the previous chapter's location.
 */
#include "client/ui/helpers/location_helper.h"

#include <algorithm>

#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/ui_service.h"
#include "client/net/bus/world_events.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/events/player_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

ILog& Log() { return LogOf<LocationHelper>(); }

}  // namespace

LocationHelper::LocationHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    MessageBroker::Strategy.Receive<GangLevelChangedEvent>().Subscribe(
        *this, [this](const auto&) { CheckIfLocationIsUnlocked(); });
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const CommandExecutedEvent& executed) {
            // Every executed command arrives here; the cast gives null for all but the reward
            // claim.
            if (const auto* claim = dynamic_cast<const GetCampaignMissionRewardCommand*>(executed.Command.get())) {
                CheckIfLocationIsUnlocked(claim->CampaignMissionId);
            }
        });
}

// Only the id is kept, so the map is looked up in the current game data on each call.
const LocationMap* LocationHelper::GetLastUsedLocationMap() const {
    if (!lastUsedLocationMap_.empty()) return GameData().FindLocationMap(lastUsedLocationMap_);
    return UiService.UiHelper<SingleCampaignHelper>().GetCurrentLocationMap();
}

// Null clears the id, which brings back the current chapter's map as the answer.
void LocationHelper::UpdateLastUsedLocationMap(const LocationMap* locationMap) {
    lastUsedLocationMap_ = locationMap ? locationMap->Id : "";
}

bool LocationHelper::CanUseDroneOnAnyLocation() const {
    const auto& drones = GameWorld().Strategy().Drone;
    return GameData().GetLocationMaps().Exists(
        [&](const LocationMap& location) { return drones.CanUseDroneToSpawnMission(location); });
}

bool LocationHelper::HasFreeGang() const {
    const auto& items = GameWorld().Strategy().Items;
    return GameData().GetLocationGangs().Exists([&](const LocationGang& gang) {
        // A gang the player doesn't own yields null and must be ruled out before its occupation is
        // read.
        const Entity* owned = UiPlaycardsHelper::FindItemEntity(items, gang.GangItem->Id);
        return owned && !items.GetOccupation(*owned);
    });
}

// Each missing piece ends the check with a log line and no report. A mission in the first chapter
// has no previous one, hence no guard, and is never reported.
void LocationHelper::CheckIfLocationIsUnlocked(const std::optional<std::string>& finishedId) const {
    const auto& strategy = GameWorld().Strategy();
    Log().DebugFormat("CheckIfLocationIsUnlocked {0} currentGangRating {1}", finishedId, strategy.Player.GangLevel());
    // An id unknown to the game data stops here; no id at all is valid and means that the gang
    // level has changed.
    if (finishedId && !GameData().HasCampaignMission(finishedId)) return Log().Debug("finishedMission == null ");

    const CampaignMission* mission = FindJustUnlockedMission(finishedId);
    if (!mission) return Log().Debug("unlockedMission == null ");

    const auto& previous = mission->Chapter->PrevChapter;
    const LocationGang* guard = previous ? previous->LocationMap->RaidRequiredGang.Get() : nullptr;
    if (!guard) return Log().Debug("requiredGang == null ");
    if (UiPlaycardsHelper::FindItemId(strategy.Items, guard->Id) < 1) {
        return Log().Debug("requiredGang.Id not found " + guard->Id);
    }
    UiService.UiHelper<AnalyticsHelper>().LocationUnlockedAdd(mission->Chapter->LocationMap->Id);
}

// With gang level 5 and missions requiring 2, 4, 5 and 7, the last is out of reach. Without a
// finished id the mission requiring 5 is chosen, as the growth has just opened it. With an id only
// missions that depend on it remain, and the lowest requirement wins.
const CampaignMission* LocationHelper::FindJustUnlockedMission(const std::optional<std::string>& finishedId) const {
    const std::int32_t gangLevel = GameWorld().Strategy().Player.GangLevel();
    const auto isFinished = [&](const CampaignMission& mission) { return mission.Id == finishedId; };
    auto candidates = GameData().GetCampaignMissions().FindAll([&](const CampaignMission& mission) {
        return mission.RequiredGangLevel <= gangLevel && (!finishedId || mission.RequiredMissions.Exists(isFinished));
    });
    // Among equal requirements the stable sort keeps the order of the game data, so front() and
    // back() give the same mission on every run.
    std::ranges::stable_sort(candidates, {}, &CampaignMission::RequiredGangLevel);

    if (!candidates.empty()) {
        const CampaignMission* mission = finishedId ? candidates.front() : candidates.back();
        const auto& campaign = UiService.UiHelper<SingleCampaignHelper>();
        // Only the one chosen mission is tested; if its location is already open, no other
        // candidate is tried.
        if (!campaign.LocationIsAlreadyUnlocked(mission->Chapter->LocationMap->Id)) return mission;
    }
    // The logged flag tells the two causes apart: true when there was no candidate, false when the
    // location was already open.
    if (finishedId)
        Log().DebugFormat("justUnlockedMission problem  justUnlockedMission is null{0}", candidates.empty());
    return nullptr;
}

}  // namespace scorvex
