/*
 * Declares the map marker that stands for one campaign mission at a time. A mode and a pointer to
 * the mission make up its state, and SetSingleData and SetFree are the calls by which an owner
 * assigns or releases it. IsFree looks at the mode alone and never at the pointer.
 */
#pragma once

#include <optional>
#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CampaignMission;

/// The tappable marker of one campaign mission on the hub's map.
class MissionOnMapElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    enum class Mode : std::int32_t { Free = 0, Single = 1, Raid = 2, StartRaid = 3 };
    enum class SingleMissionState : std::int32_t {
        GangLevelRestriction = 0,
        NotAvailable = 1,
        OtherMissionRewardIsPending = 2,
        Available = 3,
    };

    void SetSingleData(const SingleCampaignHelper::SingleCampaignChapterData& chapterData,
                       const SingleCampaignHelper::SingleCampaignMissionData& missionData);
    void SetFree();
    bool IsFree() const { return currentMode_ == Mode::Free; }
    void UpdateSingleUi();

    Mode CurrentMode() const { return currentMode_; }
    const CampaignMission* SingleMission() const { return singleMission_; }
    SingleMissionState IsSingleMissionAvailability(const CampaignMission* mission) const;
    void OnMissionSelected();

protected:
    void OnCreated() override;

private:
    bool NeedToCollectReward(const SingleCampaignHelper::SingleCampaignMissionData& missionData) const;
    void UpdateSingleArt();
    void CheckMissionAvailability();
    void UpdateContainers();
    void CompleteSingleMission();
    void ShowBubble(std::string_view textId, std::string suffix = {});

    // The only handle here declared optional, so test it before use; the others are plain handles.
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

    // A raw pointer to const: the marker cannot change the mission through it, and SingleMission()
    // hands it out as it is, null included.
    const CampaignMission* singleMission_ = nullptr;
    // Starts as Single although singleMission_ starts null, so with these initial values IsFree()
    // is false and a caller cannot take the mode as proof of a mission.
    Mode currentMode_ = Mode::Single;
    bool needToCollectSingleReward_ = false;
};

}  // namespace scorvex
