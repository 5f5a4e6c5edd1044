/*
 * Turns the current chapter into markers on the map. The chapter gives the district, the
 * district's id picks the set of points whose node bears that name, and the markers are then laid
 * on those points in mission order. Entering a state and completing a mission both run this path
 * again, followed by a visibility step that hides the markers outside the hub. The points of the
 * chosen set are kept between calls, and until a first set has been chosen there is nothing to
 * place or hide.
 */
#include "client/screens/hub/location_map/location_map_canvas.h"

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(PointsOfInterest, engine::Component, pointsOfInterest_)

SCORVEX_COMPONENT(UiLocationMapCanvas, UiCanvas, missionsOnMap_, pointsOfInterest_)

void UiLocationMapCanvas::Initialize() {
    UiCanvas::Initialize();
    MessageBroker::Strategy.Receive<CampaignMissionCompletedEvent>().Subscribe(*this, [this](const auto&) {
        UpdateLocationMap();
        UpdateMissionsVisibility(true);
    });
}

// The order matters: the update switches on every marker it places, and the visibility step then
// hides them again in a state other than the hub. The other way round they would stay visible
// there.
void UiLocationMapCanvas::EnterToState(UiState& state) {
    UpdateLocationMap();
    UpdateMissionsVisibility(state.Is<UiMainState>());
}

// Without a chapter the location is null, and the points and markers are left as they were.
void UiLocationMapCanvas::UpdateLocationMap() {
    const auto chapter = UiHelper<SingleCampaignHelper>().GetCurrentChapter();
    const std::string id = chapter ? chapter->ChapterTemplateId : std::string();
    const CampaignChapter* chapterTemplate = id.empty() ? nullptr : &GameData().GetCampaignChapter(id);
    const LocationMap* location = chapterTemplate ? chapterTemplate->LocationMap.Get() : nullptr;
    if (!chapterTemplate) Log().Error("UpdateLocationMap with null campaignChapter");
    // The same district still needs its markers refreshed, because the missions done or the
    // chapter's progress may have changed. Only the report to LocationHelper is saved.
    if (location == currentLocationMap_) {
        UpdatePointsOfInterestByMap(currentLocationMap_);
        return;
    }
    currentLocationMap_ = location;
    UpdatePointsOfInterestByMap(location);
    UiHelper<LocationHelper>().UpdateLastUsedLocationMap(location);
}

const PointsOfInterest* UiLocationMapCanvas::FindPointsOfInterest(std::string_view locationMapId) const {
    for (const auto& set : pointsOfInterest_) {
        if (set->GetNode().Name() == locationMapId) return set.Get();
    }
    return nullptr;
}

// A location without a set of points is an error in the layout and throws, while a null location
// is quietly ignored.
void UiLocationMapCanvas::UpdatePointsOfInterestByMap(const LocationMap* locationMap) {
    if (!locationMap) return;
    const auto* set = FindPointsOfInterest(locationMap->Id);
    if (!set) throw InvalidOperationException("No mission points for the location " + locationMap->Id);
    UpdatePointsOfInterest(set);
}

// Leaves just the chosen set active, then keeps a copy of its handles for placing the markers.
// hasPoints_ has to be set before TryToSetSingleMissions, which refuses to work without it.
void UiLocationMapCanvas::UpdatePointsOfInterest(const PointsOfInterest* pointsOfInterest) {
    if (!pointsOfInterest || !StrategyGameService().GameWorld) return;
    for (const auto& set : pointsOfInterest_) set->GetNode().SetActive(set.Get() == pointsOfInterest);
    pointsForMissions_ = pointsOfInterest->PointsArray();
    hasPoints_ = true;
    TryToSetSingleMissions();
}

bool UiLocationMapCanvas::TryToSetSingleMissions() {
    if (!hasPoints_) {
        Log().Error("CheckForSingleMissionsAvailability but pointsForMissions == null");
        return false;
    }
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const auto chapter = campaign.GetCurrentChapter();
    // Cleared before the early return, so that no marker of an earlier chapter is still reported
    // as the current one.
    currentSingleMissionElement_ = {};
    if (!chapter) return false;
    const auto& missions = chapter->ChapterMissions;
    const auto done = campaign.GetChapterCompletedMissions(chapter->ChapterTemplateId);

    const CampaignMission* first =
        missions.empty() ? nullptr : GameData().FindCampaignMission(missions.front().SingleCampaigneMissionTemplateId);
    // While the player is below the level of the chapter's first mission, the whole chapter is
    // shown, completed missions included. At level 3 with a first mission that requires 5, every
    // mission within the count gets its marker.
    const bool early = first && GameWorld().Strategy().Player.GangLevel() < first->RequiredGangLevel;

    // Only what both the points and the markers can hold is placed.
    const std::size_t count = std::min(
        {missions.size(), static_cast<std::size_t>(MaxMissions), pointsForMissions_.size(), missionsOnMap_.size()});
    bool placed = false;
    // With 8 missions, 7 points and 6 markers the count is 6, so each index below is valid in all
    // three lists.
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = missions[i];
        const CampaignMission& mission = GameData().GetCampaignMission(entry.SingleCampaigneMissionTemplateId);
        const bool isDone = std::ranges::count(done, &mission) > 0;
        // A completed mission leaves the map only once its reward has been collected, since its
        // marker is where the player collects it.
        if (early || !isDone || NeedToCollectReward(entry.SingleCampaigneMissionTemplateId)) {
            placed = true;
            if (auto* marker = GetMissionElement(i)) {
                marker->SetSingleData(*chapter, entry);
                // The first marker placed wins, which is the shown mission with the lowest index.
                if (!currentSingleMissionElement_) currentSingleMissionElement_ = *marker;
            }
        } else {
            HideMission(i);
        }
    }
    // Markers beyond this chapter's missions would keep the last chapter's and stay tappable.
    for (std::size_t i = count; i < missionsOnMap_.size(); ++i) HideMission(i);
    return placed;
}

// Only the last completed mission can owe a reward. With m3 completed last and m2 awarded last,
// the answer is true for m3 alone; once m3 is awarded it is false for all. Without a chapter or a
// campaign both ids stay equal, and nothing is owed.
bool UiLocationMapCanvas::NeedToCollectReward(std::string_view missionTemplateId) const {
    std::string last;
    std::string awarded;
    if (UiHelper<SingleCampaignHelper>().GetCurrentChapter()) {
        auto& campaigns = GameWorld().Strategy().Campaigns;
        if (const Entity* entity = campaigns.List().FirstOrNull()) {
            const auto& component = campaigns.GetCampaign(*entity);
            last = component.LastCompletedMissionId.value_or("");
            awarded = component.LastAwardedMissionId.value_or("");
        }
    }
    return missionTemplateId == last && last != awarded;
}

// The index must lie within both the markers and the points; the count in TryToSetSingleMissions
// sees to that. An empty slot gives null and the caller passes over it.
MissionOnMapElement* UiLocationMapCanvas::GetMissionElement(std::size_t index) {
    const auto& marker = missionsOnMap_[index];
    if (!marker) return nullptr;
    marker->GetNode().SetActive(true);
    UpdateMissionOnMapPosition(index);
    return marker.Get();
}

// Takes over the point's anchors and position but not its size, and resets the scale to 1.
void UiLocationMapCanvas::UpdateMissionOnMapPosition(std::size_t index) {
    const engine::Box& point = *pointsForMissions_[index];
    engine::Box& marker = Dereference(missionsOnMap_[index]->GetComponent<engine::Box>());
    marker.AnchorMin = point.AnchorMin;
    marker.AnchorMax = point.AnchorMax;
    marker.Position = point.Position;
    missionsOnMap_[index]->GetNode().SetLocalScale({1, 1, 1});
}

// Freeing the marker also makes it ignore presses and hides its containers, so nothing of the old
// mission shows when the node is switched on again.
void UiLocationMapCanvas::HideMission(std::size_t index) {
    if (index >= missionsOnMap_.size() || !missionsOnMap_[index]) return;
    missionsOnMap_[index]->SetFree();
    missionsOnMap_[index]->GetNode().SetActive(false);
}

// Showing switches on the points only. Markers hidden earlier come back through UpdateLocationMap,
// which therefore runs before this.
void UiLocationMapCanvas::UpdateMissionsVisibility(bool visible) {
    if (!hasPoints_) return;
    for (const auto& point : pointsForMissions_) point->GetNode().SetActive(visible);
    if (visible) return;
    for (std::size_t i = 0; i < missionsOnMap_.size(); ++i) HideMission(i);
}

// The lifted node may be the marker itself, something inside it or something that contains it;
// each of these spares the marker. With no lifted node every marker is locked, and with locked
// false every one is released.
void UiLocationMapCanvas::ShowMissionsLockedForTutorial(bool locked, const engine::Node* lifted) {
    for (const auto& marker : missionsOnMap_) {
        if (!marker) continue;
        const bool isLifted = lifted && (lifted == &marker->GetNode() || lifted->IsWithin(marker->GetNode()) ||
                                         marker->GetNode().IsWithin(*lifted));
        marker->ShowLockedForTutorial(locked && !isLifted);
    }
}

}  // namespace scorvex
