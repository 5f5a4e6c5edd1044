#include "client/ui/popups/popup_blob.h"

#include "client/ui/widgets/follower.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"

namespace scorvex {
namespace {

constexpr float BubbleHeight = 100;

struct SharedBlobState {
    bool IsOpened = false;
};

/// Each is named after the side that carries the arrow.
const char* AnimationFor(PopUpPosition type) {
    switch (type) {
        case PopUpPosition::Up: return "PopUpBlob_bottom";
        case PopUpPosition::Right: return "PopUpBlob_left";
        case PopUpPosition::Down: return "PopUpBlob_top";
        case PopUpPosition::Left: return "PopUpBlob_right";
    }
    throw ArgumentOutOfRangeException("type");
}

}  // namespace

SCORVEX_COMPONENT(PopUpBlob, engine::Component, popUpText_, leftArrow_, rightArrow_, topArrow_, downArrow_, animator_,
                  blobHintObject_, blobRectTransform_, blobHintCloseButton_, transformFollower_)

bool& PopUpBlob::IsOpened() { return engine::Engine::Current().Service<SharedBlobState>().IsOpened; }

void PopUpBlob::OnCreated() {
    if (blobHintCloseButton_) SetHintCloseButton(*blobHintCloseButton_);
}

void PopUpBlob::SetHintCloseButton(engine::Button& button) {
    blobHintCloseButton_ = button;
    button.Clicked.Connect(*this, [this] { Close(); });
}

void PopUpBlob::ShowPopUp(std::string text, PopUpPosition type, engine::Node& targetTransform, engine::Vec3 pos,
                          float delayToHide, int width) {
    const char* animation = AnimationFor(type);
    IsOpened() = true;
    timerTime_ = delayToHide;
    blobHintObject_->SetActive(true);
    blobRectTransform_->SetSize({static_cast<float>(width), BubbleHeight});
    animator_->Play(animation, 0, 0.0f);
    SetText(std::move(text));
    SetType(type);
    SetTarget(targetTransform, pos);
}

void PopUpBlob::SetText(std::string value) { popUpText_->Text = std::move(value); }

void PopUpBlob::SetType(PopUpPosition type) {
    leftArrow_->SetActive(type == PopUpPosition::Right);
    rightArrow_->SetActive(type == PopUpPosition::Left);
    topArrow_->SetActive(type == PopUpPosition::Down);
    downArrow_->SetActive(type == PopUpPosition::Up);
}

void PopUpBlob::SetTarget(engine::Node& targetTransform, engine::Vec3 pos) {
    if (targetTransform.GetComponentInParent<engine::Canvas>()) {
        transformFollower_->SetUiTransformToFollow(&targetTransform);
        transformFollower_->SetUiOffset(pos.XY());
    } else {
        transformFollower_->SetTransformToFollow(&targetTransform);
        transformFollower_->Set3DOffset(pos);
    }
}

void PopUpBlob::OnUpdate() {
    if (!timerTime_) return;
    if (*timerTime_ < 0) return Close();
    *timerTime_ -= engine::Time::Delta();
}

void PopUpBlob::Close() {
    IsOpened() = false;
    timerTime_.reset();
    blobHintObject_->SetActive(false);
}

}  // namespace scorvex
