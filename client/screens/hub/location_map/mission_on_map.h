#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

struct CampaignMission;
struct LocationMap;
struct ProcessComponent;
struct RaidType;
class UiRaidMarker;

/// The tappable marker of one campaign mission on the hub's map.
class MissionOnMapElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    enum class Mode : std::int32_t { Free = 0, Single = 1, Raid = 2, StartRaid = 3 };
    enum class RaidState : std::int32_t { Raid = 0, Completed = 1 };
    /// Why a drone may not start a raid here.
    enum class DroneUsage : std::int32_t {
        CanUse = 0,
        CampaignIsNotCompleted = 1,
        NoDrones = 2,
        RaidLimitCap = 3,
        NoReason = 4,
    };
    enum class SingleMissionState : std::int32_t {
        GangLevelRestriction = 0,
        NotAvailable = 1,
        OtherMissionRewardIsPending = 2,
        Available = 3,
    };

    void SetSingleData(const SingleCampaignHelper::SingleCampaignChapterData& chapterData,
                       const SingleCampaignHelper::SingleCampaignMissionData& missionData);
    /// `onBecameFinished` is told when a process that is no raid ends, and frees the marker.
    void SetRaidData(const LocationMap& locationMap, const RaidType* raidType,
                     Shared<ProcessComponent> processComponent,
                     std::function<void(MissionOnMapElement&)> onBecameFinished);
    void SetCanStartRaid(const LocationMap& locationMap);
    void SetFree();
    bool IsFree() const { return currentMode_ == Mode::Free; }
    void UpdateSingleUi();
    void UpdateRaidUi();
    const std::string& RaidLabelText() const { return raidLabel_->Text; }
    /// The price that the boost of the shown raid would charge now; none once it has ended.
    ItemsWithQuantity BoostPrice() const;
    DroneUsage CanUseDrone() const;

    Mode CurrentMode() const { return currentMode_; }
    const CampaignMission* SingleMission() const { return singleMission_; }
    SingleMissionState IsSingleMissionAvailability(const CampaignMission* mission) const;
    void OnMissionSelected();
    /// While the tutorial's shade holds the city and leads elsewhere, the marker wears the look of a mission that
    /// cannot start, whatever its own state: under the shade alone its green still reads as the way on.
    void ShowLockedForTutorial(bool locked);
    bool IsShownLockedForTutorial() const { return lockedForTutorial_; }

protected:
    void OnCreated() override;
    void OnCanvasInitialized() override;

private:
    bool NeedToCollectReward(const SingleCampaignHelper::SingleCampaignMissionData& missionData) const;
    void UpdateSingleArt();
    void CheckMissionAvailability();
    void UpdateContainers();
    void CompleteSingleMission();
    void ShowBubble(std::string text);
    void ShowStartRaidBubble(std::string text);
    /// True when the marker has let go of a process that ended.
    bool CheckRaidForEnd();
    void UpdateRaidLabel();
    void OnEachSecondUpdate();
    void OnRaidSelected();
    engine::Task<> ShowBoostPopup();
    engine::Task<> OfferDrones();
    void OnStartRaidAndUseDronePressed();
    void CompleteRaid();
    void BoostRaid();
    template <class T>
    void Send(T command, std::string_view warning);

    engine::OptionalHandle<engine::Image> missionIcon_;
    engine::Handle<engine::Button> selectButton_;
    engine::Handle<engine::Graphic> singleImageBackGround_;
    engine::Handle<engine::Node> singleImageBackNameGroundFrame_;
    engine::Handle<engine::Graphic> frame_;
    engine::Handle<engine::Graphic> missionNameBackGround_;
    engine::Handle<engine::Graphic> missionNameBackGroundArrow_;
    engine::Handle<engine::Label> missionNameLabel_;
    engine::Handle<engine::Node> lockIcon_;
    engine::Handle<engine::Node> needToCollectSingle_;
    engine::Handle<engine::Node> singleContainer_;
    engine::OptionalHandle<engine::Button> selectRaidButton_;
    engine::OptionalHandle<engine::Button> selectStarRaidButton_;
    engine::OptionalHandle<engine::Node> raidContainer_;
    engine::OptionalHandle<engine::Node> startRaidContainer_;
    engine::OptionalHandle<engine::Label> raidLabel_;
    engine::OptionalHandle<engine::Image> raidIcon_;
    std::vector<engine::Handle<engine::Graphic>> raidTimerBackGround_;
    /// The raid map's marker carries one; the hub's does not.
    engine::OptionalHandle<UiRaidMarker> raidMarker_;

    const CampaignMission* singleMission_ = nullptr;
    Mode currentMode_ = Mode::Single;
    bool needToCollectSingleReward_ = false;
    bool lockedForTutorial_ = false;
    RaidState raidState_ = RaidState::Raid;
    Shared<ProcessComponent> raidProcessComponent_;
    const LocationMap* currentLocationMap_ = nullptr;
    std::function<void(MissionOnMapElement&)> onRaidBecameFinished_;
};

}  // namespace scorvex
