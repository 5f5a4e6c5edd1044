#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

struct Achievement;
class CoreService;

enum class AchievementStatus : std::int32_t { Locked = 0, Unlocked = 1, Completed = 2, NeedToBeCompleted = 3 };

/// One entry of the achievement chain.
struct UiAchievementReelScrollData {
    const scorvex::Achievement* Achievement = nullptr;
    scorvex::AchievementStatus AchievementStatus = scorvex::AchievementStatus::Locked;
    std::int32_t Index = 0;
    bool IsFirst = false;
    bool IsLast = false;
    CoreService* CoreServiceLink = nullptr;
};

class UiAchievementReelCell;
using UiAchievementReelContext = ReelScrollContextOf<UiAchievementReelCell>;

/// A link of the chain: the first reward, or the gang that the achievement unlocks, coloured by its status.
class UiAchievementReelCell final : public engine::ListCellOf<UiAchievementReelScrollData, UiAchievementReelContext> {
public:
    static const RecordType& Table();

    const UiAchievementReelScrollData& GetData() const { return data_; }
    void UpdateContent(const UiAchievementReelScrollData& record) override;
    void UpdateStatus(AchievementStatus status);
    const std::string& RewardCount() const { return rewardCount_->Text; }

protected:
    void OnCreated() override;

private:
    void ShowIcon(engine::Image& shown);

    engine::Handle<engine::Node> simpleItemContainer_;
    engine::Handle<engine::Node> locationUnlockContainer_;
    engine::Handle<engine::Image> itemIcon_;
    engine::Handle<engine::Image> playcardIcon_;
    engine::Handle<engine::Image> carIcon_;
    engine::Handle<engine::Image> locationUnlockedIcon_;
    engine::Handle<engine::Label> rewardCount_;
    engine::Handle<engine::Node> lineContainer_;
    engine::Handle<engine::Graphic> line_;
    engine::Handle<engine::Graphic> triangle_;
    engine::Handle<engine::Node> arrows_;
    engine::Handle<engine::Graphic> glow_;
    engine::Handle<engine::Graphic> frame_;
    std::vector<engine::Handle<engine::Button>> buttons_;
    UiAchievementReelScrollData data_;
};

/// The horizontal chain of achievements; it steps with the wheel, and its spacing follows the shape of the screen.
class UiAchievementsReelScroll final
    : public engine::RecyclingListOf<UiAchievementReelScrollData, UiAchievementReelContext> {
public:
    static const RecordType& Table();

    void UpdateData(std::vector<UiAchievementReelScrollData> records);
    /// Clamped to the entries.
    void UpdateSelection(std::int32_t index);
    bool IsDragging() const { return scroller_->IsDragging(); }
    void OnSelected(std::function<void(UiAchievementReelCell&)> callback) { onSelectedCell_ = std::move(callback); }
    /// The lowest entry is drawn on top.
    void RecalculateCells();
    std::int32_t SelectedIndex() const { return Context() ? Context()->SelectedIndex() : -1; }
    /// The spacing of the cells for a screen of that shape.
    static float IntervalFor(float baseInterval, float aspect);

    engine::Signal<> DragStarted;

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void HandleItemSelected(std::int32_t index);
    void OnCardSelected(UiAchievementReelCell& cell);

    engine::Handle<engine::ListScroller> scroller_;
    CardReelSteps steps_;
    float scrollDuration_ = 0.4f;
    std::function<void(UiAchievementReelCell&)> onSelectedCell_;
};

/// The achievements as one chain: finished ones, the one to claim or to work on, and locked ones after it. The
/// chosen one shows its progress, or a claim panel once finished.
class UiAchievementsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// The width of a full progress bar.
    static constexpr float FullBarWidth = 516;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void UpdateAchievements();
    AchievementStatus GetAchievementStatus(std::int32_t index) const;
    void CompleteAchievement();
    void ScrollToUnlocked();

    /// The part of a bar that a value over a target fills: 0..1, and full for a target of 0. A link shown locked may
    /// be past its target, and its bar still ends at its frame.
    static float BarFraction(std::int64_t value, std::int64_t target);

    const std::vector<UiAchievementReelScrollData>& CurrentData() const { return currentData_; }
    const Achievement* SelectedAchievement() const { return currentSelectedAchievement_; }
    std::int32_t SelectedIndex() const { return selectedIndex_; }
    const std::string& ProgressText() const { return progressLabel_->Text; }
    float BarWidth() const;
    bool IsInfoShown() const { return infoContainer_->IsActiveSelf(); }
    bool IsClaimShown() const { return getRewardContainer_->IsActiveSelf(); }
    UiAchievementsReelScroll& ReelScroll() const { return *reelScroll_; }

protected:
    void OnUpdate() override { UpdateDragState(); }
    void OnLateUpdate() override;

private:
    void OnSelectedCell(UiAchievementReelCell& cell);
    void Deselect();
    void UpdateDragState();
    void UpdateSelected(const Achievement& achievement, AchievementStatus status);
    const std::vector<const Achievement*>& AllAchievements();

    engine::Handle<UiAchievementsReelScroll> reelScroll_;
    engine::Handle<engine::Node> infoContainer_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> description_;
    engine::Handle<engine::Label> progressLabel_;
    engine::Handle<engine::Node> progress_;
    engine::Handle<engine::Node> getRewardContainer_;
    engine::Handle<engine::Button> getRewardButton_;
    engine::Handle<engine::Button> leftScrollButton_;
    engine::Handle<engine::Button> rightScrollButton_;

    std::vector<UiAchievementReelScrollData> currentData_;
    const Achievement* currentSelectedAchievement_ = nullptr;
    AchievementStatus currentSelectedAchievementStatus_ = AchievementStatus::Locked;
    bool isDragStarted_ = false;
    std::optional<std::vector<const Achievement*>> allAchievements_;
    std::int32_t selectedIndex_ = -1;
    std::int32_t unlockedIndex_ = -1;
    /// The info panel waits for the end of the frame; none while nothing is pending.
    std::optional<bool> pendingInfo_;
};

}  // namespace scorvex
