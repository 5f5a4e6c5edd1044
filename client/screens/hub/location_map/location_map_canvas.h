#pragma once

#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/box.h"

namespace scorvex {

class MissionOnMapElement;
struct LocationMap;

/// The mission points of one district. Its node is named after the district's map.
class PointsOfInterest final : public engine::Component {
public:
    static const RecordType& Table();

    const std::vector<engine::Handle<engine::Box>>& PointsArray() const { return pointsOfInterest_; }

private:
    std::vector<engine::Handle<engine::Box>> pointsOfInterest_;
};

/// The missions of the current chapter, on the points of its district, behind the hub.
class UiLocationMapCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// No more missions than this are placed.
    static constexpr int MaxMissions = 6;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateUi() { UpdateLocationMap(); }
    /// The missions' names are the game data's.
    void UpdateLocalization() override { UpdateLocationMap(); }

    void UpdateLocationMap();
    /// Whether a mission was placed.
    bool TryToSetSingleMissions();
    void UpdateMissionsVisibility(bool visible);
    /// Every marker but `lifted` wears the look of a mission that cannot start while `locked`; see
    /// `MissionOnMapElement::ShowLockedForTutorial`.
    void ShowMissionsLockedForTutorial(bool locked, const engine::Node* lifted = nullptr);

    /// Null for a district that the layout has no points for.
    const PointsOfInterest* FindPointsOfInterest(std::string_view locationMapId) const;
    const LocationMap* CurrentLocationMap() const { return currentLocationMap_; }
    MissionOnMapElement* CurrentSingleMissionElement() const { return currentSingleMissionElement_.Get(); }
    const std::vector<engine::Handle<MissionOnMapElement>>& MissionsOnMap() const { return missionsOnMap_; }

private:
    void UpdatePointsOfInterestByMap(const LocationMap* locationMap);
    void UpdatePointsOfInterest(const PointsOfInterest* pointsOfInterest);
    bool NeedToCollectReward(std::string_view missionTemplateId) const;
    void HideMission(std::size_t index);
    MissionOnMapElement* GetMissionElement(std::size_t index);
    void UpdateMissionOnMapPosition(std::size_t index);

    std::vector<engine::Handle<MissionOnMapElement>> missionsOnMap_;
    std::vector<engine::Handle<PointsOfInterest>> pointsOfInterest_;
    std::vector<engine::Handle<engine::Box>> pointsForMissions_;
    bool hasPoints_ = false;
    const LocationMap* currentLocationMap_ = nullptr;
    engine::Handle<MissionOnMapElement> currentSingleMissionElement_;
};

}  // namespace scorvex
