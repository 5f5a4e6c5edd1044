#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ui/widgets/labels.h"
#include "engine/ui/controls.h"

namespace scorvex {

class Entity;
struct Achievement;
struct DailyQuest;

/// A row of the quests screen: a daily quest or an achievement, with its progress and a button to claim the reward.
/// After a claim it is the screen that refills the row.
class UiDailyQuestElement final : public UiCanvasElement {
public:
    /// By file name.
    enum class DailyQuestImage {
        DailyQuestStore,
        DailyQuestGroup,
        DailyQuestDrones,
        DailyQuestLevelUp,
        DailyQuestPVE,
        DailyQuestPVP,
    };

    static const RecordType& Table();
    static DailyQuestImage GetImageType(const DailyQuest& quest);
    static DailyQuestImage GetImageType(const Achievement& achievement);

    void SetQuest(const Entity& questEntity);
    void SetAchievement(const Achievement& achievement);
    /// Reads a daily quest's progress anew.
    void UpdateState();
    void UpdateProgress(std::int64_t progress, std::int32_t maxCount);

private:
    void OnFirstFrame() override;
    void LoadImage(DailyQuestImage image);
    /// Every reward that the claim pays, each with its icon and amount: the first in the two labels named for it, the
    /// others in the labels that follow them.
    void UpdateReward(const std::vector<std::pair<std::string, std::int32_t>>& rewards, std::string_view owner);
    void CompleteDailyQuest();
    void CompleteAchievement();

    engine::Handle<engine::Node> progressGroup_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> description_;
    engine::Handle<engine::Label> progressText_;
    engine::Handle<engine::Graphic> progressImage_;
    engine::Handle<engine::Image> questImage_;
    engine::Handle<UiIconLabel> rewardIconLabel_;
    engine::Handle<UiIconLabel> rewardIconLabelCompleted_;
    std::vector<engine::Handle<UiIconLabel>> moreRewardIconLabels_;
    std::vector<engine::Handle<UiIconLabel>> moreRewardIconLabelsCompleted_;
    engine::Handle<engine::Button> completeQuestButton_;
    engine::Handle<engine::Graphic> glowTubeImage_;

    // At most one of them is set.
    const DailyQuest* questTemplate_ = nullptr;
    const Achievement* achievementTemplate_ = nullptr;
};
SCORVEX_ENUM(UiDailyQuestElement::DailyQuestImage, DailyQuestStore, DailyQuestGroup, DailyQuestDrones,
             DailyQuestLevelUp, DailyQuestPVE, DailyQuestPVP)

}  // namespace scorvex
