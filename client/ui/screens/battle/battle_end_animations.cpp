#include "client/ui/screens/battle/battle_end_animations.h"

#include <algorithm>

#include "base/failures.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(UiWinSceneAnimator, engine::Component)
SCORVEX_COMPONENT(UiHandAnimator, engine::Component)
SCORVEX_COMPONENT(UiSkullAnimator, engine::Component)
SCORVEX_COMPONENT(UiWinAnimation, engine::Component, sceneAnimator_, handAnimator_, goldSkullAnimator_,
                  leftWeaponAnimator_, rightWeaponAnimator_, titleAnimator_, skulls_)
SCORVEX_COMPONENT(UiLoseAnimation, engine::Component, sceneAnimator_, titleAnimator_)

namespace {

engine::Animator& AnimatorOf(const engine::Component& relay) {
    return Dereference(relay.GetNode().GetComponent<engine::Animator>());
}

}  // namespace

// The relays

engine::Animator& UiWinSceneAnimator::Animator() const { return AnimatorOf(*this); }

void UiWinSceneAnimator::OnCreated() {
    Animator().AddListener("OnShowEvent", *this, [this] { OnShowEvent(); });
    Animator().AddListener("OnHideEvent", *this, [this] { OnHideEvent(); });
}

engine::Animator& UiHandAnimator::Animator() const { return AnimatorOf(*this); }

void UiHandAnimator::OnCreated() {
    Animator().AddListener("OnHideStartedEvent", *this, [this] { OnHideStartedEvent(); });
    Animator().AddListener("OnHideEndedEvent", *this, [this] { OnHideEndedEvent(); });
}

engine::Animator& UiSkullAnimator::Animator() const { return AnimatorOf(*this); }

void UiSkullAnimator::OnCreated() {
    Animator().AddListener("OnShowEvent", *this, [this] { OnShowEvent(); });
    Animator().AddListener("OnGoldEvent", *this, [this] { OnGoldEvent(); });
    Animator().AddListener("OnHideEvent", *this, [this] { OnHideEvent(); });
}

// A win

void UiWinAnimation::SetSkullCount(std::int32_t earned, std::int32_t /*getted*/) {
    SkullEarned = std::clamp(earned, 0, static_cast<std::int32_t>(skulls_.size()));
    SkullCollected = 0;
}

std::vector<engine::Animator*> UiWinAnimation::Animators() const {
    return {&*titleAnimator_,      &sceneAnimator_->Animator(), &handAnimator_->Animator(),
            &*leftWeaponAnimator_, &*rightWeaponAnimator_,      &goldSkullAnimator_->Animator()};
}

void UiWinAnimation::Play() {
    for (engine::Animator* animator : Animators()) animator->SetEnabled(true);
    for (engine::Node* node : {&titleAnimator_->GetNode(), &handAnimator_->GetNode(), &leftWeaponAnimator_->GetNode(),
                               &rightWeaponAnimator_->GetNode()}) {
        node->SetActive(true);
    }
    for (const auto& skull : skulls_) skull->SetActive(true);
}

void UiWinAnimation::Stop() {
    for (engine::Animator* animator : Animators()) animator->SetEnabled(false);
    for (engine::Node* node : {&titleAnimator_->GetNode(), &handAnimator_->GetNode(), &leftWeaponAnimator_->GetNode(),
                               &rightWeaponAnimator_->GetNode()}) {
        node->SetActive(false);
    }
    for (const auto& skull : skulls_) skull->SetActive(false);
}

void UiWinAnimation::OnFirstFrame() {
    goldSkullAnimator_->OnShow.Connect(*this, [this] { SceneShown(); });
    goldSkullAnimator_->OnGold.Connect(*this, [this] { SkullStep().Forget(); });
    handAnimator_->OnHideStarted.Connect(*this, [this] { SkullOutro(); });
}

void UiWinAnimation::SceneShown() {
    sceneAnimator_->Animator().SetEnabled(false);
    if (SkullEarned > 0) {
        goldSkullAnimator_->Animator().Play(std::to_string(SkullEarned) + "_toGold");
        return;
    }
    for (engine::Animator* animator : {&*titleAnimator_, &*leftWeaponAnimator_, &*rightWeaponAnimator_}) {
        animator->SetTrigger("Hide");
    }
    HideStep();
}

engine::Task<> UiWinAnimation::SkullStep() {
    for (engine::Animator* animator : {&*leftWeaponAnimator_, &*rightWeaponAnimator_, &*titleAnimator_}) {
        animator->SetTrigger("Hide");
    }
    co_await engine::WaitSeconds(0.5f);
    HideStep();
}

void UiWinAnimation::HideStep() {
    handAnimator_->Animator().SetTrigger("Hide");
    SkullOutro();
}

void UiWinAnimation::SkullOutro() {
    goldSkullAnimator_->Animator().Play("Outro_" + std::to_string(SkullEarned) + "skulls");
}

// A loss

void UiLoseAnimation::Play() {
    titleAnimator_->SetEnabled(true);
    sceneAnimator_->Animator().SetEnabled(true);
    titleAnimator_->GetNode().SetActive(true);
}

void UiLoseAnimation::Stop() {
    titleAnimator_->SetEnabled(false);
    sceneAnimator_->Animator().SetEnabled(false);
    titleAnimator_->GetNode().SetActive(false);
}

void UiLoseAnimation::OnFirstFrame() {
    sceneAnimator_->OnShow.Connect(*this, [this] { titleAnimator_->SetTrigger("Hide"); });
}

}  // namespace scorvex
