#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "engine/animation/animator.h"
#include "engine/tasks/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"

namespace scorvex {

class PlaycardData;
struct UpgradeTokenTemplate;

/// The celebration of a playcard's new level: the fighter on a screen, the new level on its plate, the hit points
/// counting up from the last level's, the damage and the gang level, a run of sounds and, after about thirteen seconds,
/// the closing animations. Both buttons close it.
class UiPlaycardLevelUp final : public UiCanvas {
public:
    static const RecordType& Table();

    /// The level plate's two digits, and how far each stands from the middle as a part of the plate's width.
    struct Digits {
        std::int32_t Left = 0;
        std::optional<std::int32_t> Right;
        float LeftX = 0;
        float RightX = 0;
        bool operator==(const Digits&) const = default;
    };
    static Digits LevelDigits(std::int32_t level);
    /// The count-up of a hit-point gain: seconds between two steps, and what each step adds.
    struct CountUp {
        float Interval = 0;
        float Step = 0;
    };
    static CountUp CountUpFor(std::int32_t gain);

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void UpdateLocalization() override;
    void SetData(const PlaycardData& data);
    void OnClosePressed();

    float ShownHitPoints() const { return animatedHp_; }
    std::int32_t CurrentLevelHitPoints() const { return currentLevelHp_; }

protected:
    void OnUpdate() override;

private:
    void SetLevel(std::int32_t level);
    void SetAnimatorsActive(bool active);
    void UpdateHitPoints(float delta);
    void UpdateExperience(float delta);
    engine::Task<> PlaySounds();
    engine::Task<> Finish();

    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Button> continueButton_;
    engine::Handle<engine::Image> playcard_;
    engine::Handle<engine::Label> leftDigit_;
    engine::Handle<engine::Label> rightDigit_;
    engine::Handle<engine::Label> damageLabel_;
    engine::Handle<engine::Label> healthText_;
    engine::Handle<engine::Label> gangLevelValueLabel_;
    engine::Handle<engine::Animator> mainAnimator_;
    engine::Handle<engine::Animator> expAnimator_;
    engine::Handle<engine::Animator> levelAnimator_;
    engine::Handle<engine::Animator> levelAnimatorText_;
    engine::Handle<engine::Label> levelLocalLabel_;

    std::int32_t currentLevelHp_ = 0;
    float animatedHp_ = 0;
    bool hpCanAnimate_ = false;
    bool expCanAnimate_ = false;
    float updateTimerHpDelta_ = 0;
    float updateValueTimerHpDelta_ = 0;
    float currentUpdateTimerDelta_ = 0;
    float expTimer_ = 0;
    static constexpr float TimeToShowLevelExp = 2.0f;

    engine::Task<> sounds_;
    engine::Task<> hpTimer_;
    engine::Task<> expTimerTask_;
    engine::Task<> finish_;
    engine::Task<> picture_;
};

/// The big pictures, in one row, of the playcards that upgrade tokens have just raised: the last in front at full
/// size, each one before it a little smaller.
class UiPlaycardLevelUpListCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr float PaddingPerPicture = 160;

    /// The scale of picture `index` of `count`.
    static float ScaleOf(std::size_t index, std::size_t count);

    void Initialize() override;
    void SetEvents(const std::vector<const UpgradeTokenTemplate*>& tokens);

    /// The pictures in use, in order.
    std::vector<engine::Image*> Pictures() const;

private:
    engine::Handle<engine::Image> playcardImage_;
    engine::Handle<engine::Row> horizontalLayout_;
    std::optional<UiPool<engine::Image>> imagePool_;
    std::vector<engine::Task<>> loads_;
};

}  // namespace scorvex
