/*
 * Plays the closing scenes of a battle and turns the named events inside animation clips into
 * signals, so that one clip's progress starts the next step. In a win, the skulls' show event
 * picks a gold clip by `SkullEarned`, that clip's gold event sends the title and weapons away, and
 * the hand's last event ends the scene; `SetSkullCount` must therefore run before the show event.
 * A loss needs one link, from the scene's show event to the title's hide. The tutorial reward
 * places its case and chest on the first frame, then runs as a timed coroutine.
 */
#include "client/screens/battle/battle_end_animations.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "engine/animation/tween.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"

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
    // The count becomes part of clip names, so it is held to the skulls the scene has: with 3
    // skulls, 5 becomes 3 and -1 becomes 0.
    SkullEarned = std::clamp(earned, 0, static_cast<std::int32_t>(skulls_.size()));
    SkullCollected = 0;
}

std::vector<engine::Animator*> UiWinAnimation::Animators() const {
    return {&*titleAnimator_,      &sceneAnimator_->Animator(), &handAnimator_->Animator(),
            &*leftWeaponAnimator_, &*rightWeaponAnimator_,      &goldSkullAnimator_->Animator()};
}

void UiWinAnimation::Play() {
    // The scene's animator has to be enabled again here, because `SceneShown` switches it off
    // during a run.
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
    // Without an earned skull no gold clip is played, so no gold event is awaited and the hiding
    // starts here. With 2 earned, the clip is "2_toGold" and `SkullStep` carries on from its gold
    // event.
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
    // For 2 earned skulls this plays "Outro_2skulls". A win without skulls comes here too, so the
    // animator also needs "Outro_0skulls".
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
    // The title starts to hide as soon as the scene reports that it is shown; the end comes from
    // the scene's later hide event, through `OnEnded`.
    sceneAnimator_->OnShow.Connect(*this, [this] { titleAnimator_->SetTrigger("Hide"); });
}

// The tutorial's skulls

SCORVEX_COMPONENT(UiTutorialSkullReward, engine::Component, sceneAnimator_, skulls_, goldCaseAnimator_, chestObject_)

void UiTutorialSkullReward::OnFirstFrame() {
    const engine::Screen& screen = engine::Screen::Current();
    const float width = static_cast<float>(screen.Width);
    // At least 1, since `CaseX` divides by it. A 1920 by 1080 screen gives 1.78 * -1.09, about
    // -1.94.
    const float height = static_cast<float>(std::max(screen.Height, 1));
    engine::Node& goldCase = GoldCase().GetNode();
    const engine::Vec3 standing = goldCase.LocalPosition();
    goldCase.SetLocalPosition({CaseX(width, height), standing.Y, standing.Z});
    if (UiWinSceneAnimator* scene = sceneAnimator_.Get()) {
        scene->OnShow.Connect(*this, [this] { StartRoutine(Sequence()).Forget(); });
        // The chest sits at the middle of the left edge, at its own depth. A scene drawn on the screen's canvas has
        // no camera of its own; there world positions are the screen's pixels.
        engine::Node* rig = scene->GetNode().Parent();
        const engine::Camera* camera = rig ? rig->GetComponent<engine::Camera>() : nullptr;
        engine::Node* chest = chestObject_.Get();
        if (chest && (camera || chest->GetComponentInParent<engine::Canvas>())) {
            // A scene that has only just been made is laid out at the end of its first frame: lay it out now, so
            // that the world position is kept once it is.
            if (!camera) engine::UpdateLayout(*chest);
            // Read before the move and put back after it, since the point made from the screen
            // edge brings a Z of its own.
            const float depth = chest->Position().Z;
            const engine::Vec3 edge{0, height * 0.5f, 0};
            engine::Vec3 at = camera ? camera->ScreenToWorldPoint(edge) : edge;
            at.X -= 0.35f;
            at.Z = depth;
            chest->SetPosition(at);
        }
    }
}

engine::Animator& UiTutorialSkullReward::GoldCase() const {
    engine::Animator* gold = goldCaseAnimator_.Get();
    if (!gold) throw InvalidOperationException("The skull reward has no goldCaseAnimator.");
    return *gold;
}

engine::Task<> UiTutorialSkullReward::Sequence() {
    static const engine::NameHash open("Open");
    static const engine::NameHash close("Close");
    if (GoldCase().IsInitialized()) GoldCase().SetTrigger(open);
    co_await engine::WaitSeconds(1);
    // Checked before the first flight, so a short list ends the routine with no skull sent and no
    // `OnEnded`. Skulls beyond `SkullCount` stay unused.
    if (skulls_.size() < SkullCount) {
        throw InvalidOperationException(
            fmt::format("The skull reward has {} skulls of {}.", skulls_.size(), SkullCount));
    }
    // Flights overlap: they start 0.25 s apart and take 0.5 s each. Counted from the show event,
    // the skulls leave at about 1, 1.25, 1.5 and 1.75 s, the last lands at 2.25 s, the case closes
    // at 3 s and `OnEnded` comes at 5.5 s.
    for (std::size_t i = 0; i < SkullCount; ++i) {
        StartRoutine(Fly(skulls_[i])).Forget();
        co_await engine::WaitSeconds(0.25f);
    }
    co_await engine::WaitSeconds(1);
    GoldCase().SetTrigger(close);
    OnSkullEarned.Raise();
    co_await engine::WaitSeconds(2.5f);
    OnEnded.Raise();
}

engine::Task<> UiTutorialSkullReward::Fly(engine::Handle<engine::Node> skull) {
    static const engine::NameHash hit("Hit");
    if (!skull) throw InvalidOperationException("A skull of the skull reward is missing.");
    const engine::Vec3 target = GoldCase().GetNode().Position();
    engine::Node* parent = skull->Parent();
    // The tween moves the skull in its parent's space, so the case's world position is converted
    // first; a skull without a parent uses it as it is.
    const engine::Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
    // Not awaited, and set to 1 s against the flight's 0.5 s, so the skull is hidden while still
    // shrinking.
    engine::TweenScale(*skull, {0.05f, 0.05f, 0.05f}, 1).Forget();
    co_await engine::TweenPosition(*skull, local, 0.5f, engine::Ease::InQuad);
    GoldCase().SetTrigger(hit);
    // The node may have gone during the flight, so the handle is tested again; the arrival is
    // signalled either way.
    if (skull) skull->SetActive(false);
    OnSkullEarned.Raise();
}

}  // namespace scorvex
