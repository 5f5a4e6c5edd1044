#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace scorvex {

/// Turns the clip events "OnShowEvent" and "OnHideEvent" of its node's animator into signals.
class UiWinSceneAnimator final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Animator& Animator() const;
    void OnShowEvent() { OnShow.Raise(); }
    void OnHideEvent() { OnHide.Raise(); }

    engine::Signal<> OnShow;
    engine::Signal<> OnHide;

protected:
    void OnCreated() override;
};

/// The hand's clip events "OnHideStartedEvent" and "OnHideEndedEvent".
class UiHandAnimator final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Animator& Animator() const;
    void OnHideStartedEvent() { OnHideStarted.Raise(); }
    void OnHideEndedEvent() { OnHideEnded.Raise(); }

    engine::Signal<> OnHideStarted;
    engine::Signal<> OnHideEnded;

protected:
    void OnCreated() override;
};

/// The skulls' clip events "OnShowEvent", "OnGoldEvent" and "OnHideEvent".
class UiSkullAnimator final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Animator& Animator() const;
    void OnShowEvent() { OnShow.Raise(); }
    void OnGoldEvent() { OnGold.Raise(); }
    void OnHideEvent() { OnHide.Raise(); }

    engine::Signal<> OnShow;
    engine::Signal<> OnGold;
    engine::Signal<> OnHide;

protected:
    void OnCreated() override;
};

/// The scene of a won battle: the title, a hand, two weapons and a row of skulls that turn gold for each star earned.
class UiWinAnimation final : public engine::Component {
public:
    static const RecordType& Table();

    /// The second count is not used: no skull flies off.
    void SetSkullCount(std::int32_t earned, std::int32_t getted);
    void Play();
    void Stop();
    engine::Signal<>& OnEnded() const { return handAnimator_->OnHideEnded; }

    std::int32_t SkullEarned = 0;
    std::int32_t SkullCollected = 0;
    engine::Signal<> OnSkullEarned;

protected:
    void OnFirstFrame() override;

private:
    void SceneShown();
    engine::Task<> SkullStep();
    void HideStep();
    void SkullOutro();
    std::vector<engine::Animator*> Animators() const;

    engine::Handle<UiWinSceneAnimator> sceneAnimator_;
    engine::Handle<UiHandAnimator> handAnimator_;
    engine::Handle<UiSkullAnimator> goldSkullAnimator_;
    engine::Handle<engine::Animator> leftWeaponAnimator_;
    engine::Handle<engine::Animator> rightWeaponAnimator_;
    engine::Handle<engine::Animator> titleAnimator_;
    std::vector<engine::Handle<engine::Node>> skulls_;
};

/// The scene of a lost battle: its title.
class UiLoseAnimation final : public engine::Component {
public:
    static const RecordType& Table();

    void Play();
    void Stop();
    engine::Signal<>& OnEnded() const { return sceneAnimator_->OnHide; }

protected:
    void OnFirstFrame() override;

private:
    engine::Handle<UiWinSceneAnimator> sceneAnimator_;
    engine::Handle<engine::Animator> titleAnimator_;
};

/// The tutorial's win scene: once the scene is shown, a golden case opens, four skulls fly into it one after another,
/// each hit makes the case react, and the case closes. Each skull's arrival and the close raise `OnSkullEarned`, and
/// the end `OnEnded`.
class UiTutorialSkullReward final : public engine::Component {
public:
    static const RecordType& Table();

    static constexpr std::size_t SkullCount = 4;
    /// The case's x for the screen's shape.
    static float CaseX(float width, float height) { return width / height * -1.09f; }

    engine::Signal<> OnEnded;
    engine::Signal<> OnSkullEarned;

protected:
    void OnFirstFrame() override;

private:
    engine::Task<> Sequence();
    engine::Task<> Fly(engine::Handle<engine::Node> skull);
    /// The golden case that the scene must have.
    engine::Animator& GoldCase() const;

    engine::Handle<UiWinSceneAnimator> sceneAnimator_;
    std::vector<engine::Handle<engine::Node>> skulls_;
    engine::Handle<engine::Animator> goldCaseAnimator_;
    engine::Handle<engine::Node> chestObject_;
};

}  // namespace scorvex
