#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

namespace scorvex {

struct CampaignMission;
class SingleRewardItemElement;

/// The briefing of one campaign mission: what it is about, who waits there, what its first win brings, and the
/// button that sets out for it.
class UiSingleSelectCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// From this many UTF-16 units a description is read in the scrolling view.
    static constexpr std::size_t LongDescription = 500;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    /// The mission id is taken as the chapter id and the map id as the mission id, as the campaign helper expects.
    void SetData(std::string campaignId, std::string missionId);
    void OnStartSingleMissionPressed();

    const CampaignMission* Mission() const { return missionComponent_; }
    UiButtonComponent& StartButton() const { return *startMissionButton_; }
    /// The captions of the reward rows shown, in their order.
    std::vector<std::string> RewardCaptions() const;
    bool IsLongDescription() const { return scrollRect_->GetNode().IsActiveSelf(); }
    bool IsTopArrowShown() const { return topArrow_->IsActiveSelf(); }
    bool IsBottomArrowShown() const { return bottomArrow_->IsActiveSelf(); }

private:
    void UpdateUi();
    void UpdateNameAndDescription();
    void UpdateCharacter();
    void UpdateReward();
    void UpdateDescriptionMode(std::string_view value);
    /// `position` as the view's vertical normalised position: 1 at the top, 0 at the bottom.
    void ScrollCheck(float position);

    engine::Handle<UiButtonComponent> startMissionButton_;
    engine::Handle<engine::Image> characterIcon_;
    engine::Handle<engine::Label> title_;
    std::vector<engine::Handle<engine::Label>> descriptions_;
    engine::Handle<SingleRewardItemElement> rewardItemElement_;
    engine::Handle<engine::Node> topArrow_;
    engine::Handle<engine::Node> bottomArrow_;
    engine::Handle<engine::ScrollView> scrollRect_;

    std::string singleCampaignId_;
    std::string singleMissionId_;
    const CampaignMission* missionComponent_ = nullptr;
    std::optional<UiPool<SingleRewardItemElement>> pool_;
    /// Counts reward fills, so that a picture that arrives for an older one is dropped.
    std::uint64_t rewardGeneration_ = 0;
};

}  // namespace scorvex
