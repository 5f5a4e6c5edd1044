/*
 * Runs the celebration of a playcard's new level, and draws a row of big pictures for playcards
 * raised by upgrade tokens. Entering the state hands the playcard to SetData, which clears the
 * last showing, fills the labels and starts two waits. A wait that ends only raises a flag, and
 * OnUpdate then does the work frame by frame. The experience part finishes by starting the closing
 * routine, while the sounds run on their own clock from Initialize. The row canvas shares none of
 * this and refills a pool of images on every call.
 */
#include "client/screens/playcard/level_up_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/core_service.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/box.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr float CountUpAfter = 6.5f;
constexpr float ExperienceAfter = 10.0f;
constexpr float ClosingAfter = 1.0f;
constexpr float DigitOffset = 0.15f;

/// The sounds of the celebration, each after its wait.
constexpr std::pair<float, const char*> Sounds[] = {
    {0.15f, "levelUp Intro"},      {1.75f, "levelUp Number"},       {3.75f, "levelUp Number Away"},
    {1.0f, "levelUp Score Count"}, {3.0f, "levelUp Score ZoomOut"}, {3.0f, "levelUp Number"},
};

}  // namespace

SCORVEX_COMPONENT(UiPlaycardLevelUp, UiCanvas, closeButton_, continueButton_, playcard_, leftDigit_, rightDigit_,
                  damageLabel_, healthText_, gangLevelValueLabel_, mainAnimator_, expAnimator_, levelAnimator_,
                  levelAnimatorText_, levelLocalLabel_)

UiPlaycardLevelUp::Digits UiPlaycardLevelUp::LevelDigits(std::int32_t level) {
    // Level 7 has no second digit and no offset, so it stands in the middle. Level 42 gives 4 and
    // 2, each moved by 0.15 of the width. From 100 on, Left holds more than one digit: 100 gives
    // 10 and 0.
    if (level < 10) return {.Left = level};
    return {.Left = level / 10, .Right = level % 10, .LeftX = DigitOffset, .RightX = -DigitOffset};
}

UiPlaycardLevelUp::CountUp UiPlaycardLevelUp::CountUpFor(std::int32_t gain) {
    // The division below needs a gain above zero. The zeros returned here are never stepped with,
    // since UpdateHitPoints stops when the shown value is not below the target.
    if (gain <= 0) return {};
    const auto value = static_cast<float>(gain);
    // A gain of 100 is counted in about 66 steps of 1.5. A gain of 10 would step by 0.15 and is
    // raised to 0.5, so it takes 20 steps; a gain of 3300 would step by 50 and is held to 30, so
    // it takes 110.
    return {.Interval = 0.2f / value, .Step = std::clamp(value / 66.0f, 0.5f, 30.0f)};
}

// The sounds belong to the screen's first showing, not to each level-up.
void UiPlaycardLevelUp::Initialize() {
    UiCanvas::Initialize();
    sounds_ = StartRoutine(PlaySounds());
    closeButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
    continueButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
    UpdateLocalization();
}

void UiPlaycardLevelUp::UpdateLocalization() { levelLocalLabel_->Text = Localization().PlaycardLevelUpLevel(); }

void UiPlaycardLevelUp::EnterToState(UiState&) { SetData(*StateParameters().PlaycardData.Value()); }

void UiPlaycardLevelUp::ExitFromState(UiState&) {
    // A wait that outlived the showing would raise its flag, or play the closing animations, after
    // the screen was left.
    hpTimer_.Stop();
    expTimerTask_.Stop();
    finish_.Stop();
}

void UiPlaycardLevelUp::SetData(const PlaycardData& data) {
    expTimer_ = 0;
    SetAnimatorsActive(true);
    hpCanAnimate_ = expCanAnimate_ = false;
    updateTimerHpDelta_ = updateValueTimerHpDelta_ = currentUpdateTimerDelta_ = 0;
    currentLevelHp_ = 0;
    animatedHp_ = 0;
    // A closing routine left from an earlier showing would play its animations over this one.
    finish_.Stop();

    // The blank sprite hides the previous playcard while the new picture loads, and stopping the
    // earlier load keeps it from arriving late over the new one.
    ShowPicture(*playcard_, UiResourcesHelper::TransparentSprite());
    picture_.Stop();
    picture_ = ShowWhenLoaded(*playcard_, UiIconHelper::LoadBigIcon(data.CurrentSkinTemplate(), data.Level()));
    picture_.Forget();
    // Without a component there is no level or hit points to show, so no new wait starts and no
    // count-up follows.
    if (!data.PlaycardComponent) return;
    const auto& component = *data.PlaycardComponent;
    SetLevel(component.Level);

    currentLevelHp_ = UiPlaycardsHelper::GetHitPoints(component, GameData());
    // The label starts at the hit points of one level lower and stays there until the count-up
    // begins. Going from 500 to 600, it reads 500 for the first 6.5 seconds.
    const std::int32_t previous = UiPlaycardsHelper::GetHitPoints(component, GameData(), component.Level - 1);
    const auto [interval, step] = CountUpFor(currentLevelHp_ - previous);
    updateTimerHpDelta_ = interval;
    updateValueTimerHpDelta_ = step;
    animatedHp_ = static_cast<float>(previous);
    healthText_->Text = std::to_string(previous);

    damageLabel_->Text = std::to_string(UiPlaycardsHelper::GetDamage(component, GameData(), *CoreService().ItemsCache));
    gangLevelValueLabel_->Text = std::to_string(GameWorld().Strategy().Player.GangLevel());

    hpTimer_.Stop();
    hpTimer_ = engine::After(*this, CountUpAfter, [this] { hpCanAnimate_ = true; });
    expTimerTask_.Stop();
    expTimerTask_ = engine::After(*this, ExperienceAfter, [this] { expCanAnimate_ = true; });
}

void UiPlaycardLevelUp::SetLevel(std::int32_t level) {
    const Digits digits = LevelDigits(level);
    // The offsets are parts of the plate's width, which is the digit's parent, or the digit itself
    // if it has none. At a width of 200 the two digits stand 30 to either side.
    const float width =
        engine::Box::Of(leftDigit_->GetNode().Parent() ? *leftDigit_->GetNode().Parent() : leftDigit_->GetNode())
            .Size()
            .X;
    leftDigit_->Text = std::to_string(digits.Left);
    rightDigit_->Text = digits.Right ? std::to_string(*digits.Right) : std::string();
    // The left digit stands left of the middle by its offset, the right one right of it.
    engine::Box::Of(leftDigit_->GetNode()).MoveTo({-digits.LeftX * width, 0});
    engine::Box::Of(rightDigit_->GetNode()).MoveTo({-digits.RightX * width, 0});
}

void UiPlaycardLevelUp::OnUpdate() {
    UiCanvas::OnUpdate();
    const float delta = engine::Time::Delta();
    UpdateHitPoints(delta);
    UpdateExperience(delta);
}

void UiPlaycardLevelUp::UpdateHitPoints(float delta) {
    if (!hpCanAnimate_ || animatedHp_ >= static_cast<float>(currentLevelHp_)) return;
    // A frame either adds a step or runs the interval down, never both. With an interval shorter
    // than a frame, a step therefore comes every second frame: a gain of 100 takes about 132
    // frames. The min keeps the last step from passing the target.
    if (currentUpdateTimerDelta_ <= 0) {
        currentUpdateTimerDelta_ = updateTimerHpDelta_;
        animatedHp_ = std::min(animatedHp_ + updateValueTimerHpDelta_, static_cast<float>(currentLevelHp_));
    } else {
        currentUpdateTimerDelta_ -= delta;
    }
    healthText_->Text = std::to_string(static_cast<std::int32_t>(std::nearbyintf(animatedHp_)));
}

void UiPlaycardLevelUp::UpdateExperience(float delta) {
    if (!expCanAnimate_) return;
    // The time before this frame is tested, so the closing starts on the first frame that begins
    // with the 2 seconds already gone. Lowering the flag makes it start once.
    const float before = expTimer_;
    expTimer_ += delta;
    if (before / TimeToShowLevelExp < 1) return;
    expCanAnimate_ = false;
    finish_ = StartRoutine(Finish());
}

engine::Task<> UiPlaycardLevelUp::Finish() {
    co_await engine::WaitSeconds(ClosingAfter);
    expAnimator_->Play("Exp_out");
    levelAnimatorText_->Play("NewLevel");
    levelAnimator_->Play("LevelHexDistort_introEND");
}

engine::Task<> UiPlaycardLevelUp::PlaySounds() {
    // The waits add up, so the sounds start at about 0.15, 1.9, 5.65, 6.65, 9.65 and 12.65
    // seconds. Changing one wait shifts every later sound against the animations.
    for (const auto& [wait, sound] : Sounds) {
        co_await engine::WaitSeconds(wait);
        NewSoundManager::Instance().PlaySound(sound, SoundsSection::UI);
    }
}

void UiPlaycardLevelUp::SetAnimatorsActive(bool active) {
    for (const auto* animator : {&mainAnimator_, &expAnimator_, &levelAnimator_, &levelAnimatorText_}) {
        (*animator)->GetNode().SetActive(active);
    }
}

void UiPlaycardLevelUp::OnClosePressed() {
    auto& sounds = NewSoundManager::Instance();
    // The stop comes before the click, which it could otherwise cut off.
    sounds.StopAudioClipsByType(SoundsSection::UI);
    sounds.PlaySound(sound::SoundEventUi::Click_BoardClick);
    SetAnimatorsActive(false);
    StateMachine().MoveBack();
}

// The row of raised playcards

SCORVEX_COMPONENT(UiPlaycardLevelUpListCanvas, UiCanvas, playcardImage_, horizontalLayout_)

float UiPlaycardLevelUpListCanvas::ScaleOf(std::size_t index, std::size_t count) {
    // The scale grows by 0.05 with each place: three pictures get 0.85, 0.90 and 0.95.
    return 1.0f - 0.05f * static_cast<float>(count - index);
}

void UiPlaycardLevelUpListCanvas::Initialize() {
    UiCanvas::Initialize();
    imagePool_.emplace(*playcardImage_, false);
}

void UiPlaycardLevelUpListCanvas::SetEvents(const std::vector<const UpgradeTokenTemplate*>& tokens) {
    auto& pool = Dereference(imagePool_);
    pool.ResetEnumerator();
    // The images are reused, so a load still running from the last call could put its old playcard
    // on one of them.
    for (auto& load : loads_) load.Stop();
    loads_.clear();
    const auto& cards = Dereference(CoreService().ItemsCache).PlaycardCardsData;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        engine::Image& picture = pool.GetNextElement();
        ShowPicture(picture, UiResourcesHelper::TransparentSprite());
        const float scale = ScaleOf(index, tokens.size());
        picture.GetNode().SetLocalScale({scale, scale, scale});
        const auto& playcard = cards.At(Dereference(tokens[index]).UpgradedItem->Id);
        loads_.push_back(
            ShowWhenLoaded(picture, UiIconHelper::LoadBigIcon(playcard->CurrentSkinTemplate(), playcard->Level())));
    }
    // The left padding grows by 160 for each picture after the first: one picture gives 0, three
    // give 320.
    horizontalLayout_->Padding.Left = PaddingPerPicture * static_cast<float>(tokens.size()) - PaddingPerPicture;
    // Hides the images left over from an earlier, longer list.
    pool.DisableAllNext();
}

std::vector<engine::Image*> UiPlaycardLevelUpListCanvas::Pictures() const {
    std::vector<engine::Image*> pictures;
    if (imagePool_) {
        for (auto* picture : imagePool_->Elements()) pictures.push_back(picture);
    }
    return pictures;
}

}  // namespace scorvex
