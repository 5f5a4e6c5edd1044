#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class CommonRewardAdsHelper;
struct BattleCompletedEvent;
struct CommandExecutedEvent;

enum class RewardWindowType : std::uint8_t { Win, Lose };

/// What a finished battle brought, one entry at a time behind a counter. After a multiplayer win it offers the bonus
/// for a video, or claims it at once for a player with premium; after a campaign mission the campaign may first play
/// its closing dialogue.
class UiCommonReward final : public UiCanvas {
public:
    static const RecordType& Table();

    using RewardEntry = std::pair<std::string, std::int32_t>;

    UiCommonReward();
    ~UiCommonReward() override;

    void Initialize() override;
    /// A state that carries a battle's result, as the battle's reward state does.
    void EnterToState(UiState& state) override;
    void ShowBattleResult(const BattleCompletedEvent& result);
    /// Over whatever screen is current, with its opening animation.
    void Open(const BattleCompletedEvent& result);
    void SetDataBattle(Shared<ItemsWithQuantity> reward, RewardWindowType mode, std::int32_t stars,
                       const std::string& mapTemplateId);
    void SetMode(RewardWindowType mode);
    void SetDataWithStars(Shared<ItemsWithQuantity> reward, std::int32_t starsCount, const std::string& mapTemplateId);
    void SetRewards(Shared<std::vector<RewardEntry>> items, const std::string& caseBigIcon);
    void SetCase(const std::string& caseBigIcon);
    void Reset();
    void Close() override;
    void OnAnimationEnded();
    void OnSearchClicked();
    void SkipButtonPressed() { ExitPressed(); }
    void ExitPressed();
    void OnShowVideoAdPressed();
    /// Closes after that many seconds, whatever the entries.
    engine::Task<> WaitAndDestroy(float waitTime);

    RewardWindowType CurrentRewardWindowType = RewardWindowType::Win;
    const Shared<std::vector<RewardEntry>>& RewardList() const { return rewardList_; }
    std::int32_t CurrentCount() const { return currentCount_; }
    std::int32_t MaxCount() const { return maxCount_; }

private:
    void UpdateWindowForCurrentMode();
    void ChangeRewardsMode(bool haveRewards);
    void ChangeAdsButtonState(bool state);
    void AfterAnimationAndComicsEnd();
    void UpdateDataCounter();
    void UpdateRewardsCounter();
    void ShowEntry(const RewardEntry& entry);
    void OnCommandExecutedEvent(const CommandExecutedEvent& executed);
    void OnVideoWatched(bool result);
    engine::Task<> WaitForReconnect();
    void ShowRewardPopUp();
    engine::Task<> WaitAndExitToCity(float waitTime);
    bool IsCampaignMission() const;
    bool HasSeasonNow() const;

    engine::Handle<engine::Node> content_;
    engine::Handle<engine::Label> counterText_;
    engine::Handle<engine::Node> trashCan_;
    engine::Handle<engine::Node> addModull_;
    engine::Handle<engine::Button> addButton_;
    engine::Handle<engine::Node> addText_;
    engine::Handle<engine::Node> centerCase_;
    engine::Handle<engine::Node> centerCasePvP_;
    engine::Handle<engine::Image> caseRenderImage_;
    engine::Handle<engine::Button> skipButton_;
    engine::Handle<engine::Button> nextButton_;
    engine::Handle<engine::Image> entryIcon_;
    engine::Handle<engine::Label> entryCount_;

    /// The mode last set on any window, which a reset starts from.
    static RewardWindowType lastUsedType_;
    bool canAddBonusRewards_ = true;
    bool videoAdUpdateReceived_ = false;
    std::int32_t maxCount_ = 0;
    std::int32_t currentCount_ = 0;
    Shared<std::vector<RewardEntry>> rewardList_;
    Shared<std::vector<RewardEntry>> toShowRewards_;
    std::unique_ptr<CommonRewardAdsHelper> commonRewardAdsHelper_;
    std::string mapId_;
    engine::Task<> waitForReconnect_;
};

}  // namespace scorvex
