#include "client/ui/popups/popup_blob.h"

#include <algorithm>
#include <cmath>

#include "client/ui/widgets/follower.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"

namespace scorvex {
namespace {

constexpr float BubbleHeight = 100;
/// How far an arrow stands out of the bubble, and the least room between a bubble and its target or the screen's edge.
constexpr float ArrowLength = 18;
constexpr float Gap = 8;

/// A coordinate by its axis: 0 for x, 1 for y.
float& At(engine::Vec2& vector, int axis) { return axis == 0 ? vector.X : vector.Y; }
float At(const engine::Vec2& vector, int axis) { return axis == 0 ? vector.X : vector.Y; }

/// What the player sees of a target: its own box and those of all it shows within.
engine::Rect ShownArea(engine::Node& node) {
    engine::Rect area = engine::Box::Of(node).ScreenArea();
    for (engine::Node* child : node.Children()) {
        if (!child->IsActive() || !child->HasComponent<engine::Box>()) continue;
        const engine::Rect inner = ShownArea(*child);
        if (inner.Width() <= 0 && inner.Height() <= 0) continue;
        if (area.Width() <= 0 && area.Height() <= 0) {
            area = inner;
            continue;
        }
        area = {{std::min(area.Min.X, inner.Min.X), std::min(area.Min.Y, inner.Min.Y)},
                {std::max(area.Max.X, inner.Max.X), std::max(area.Max.Y, inner.Max.Y)}};
    }
    return area;
}

bool IsSideways(PopUpPosition type) { return type == PopUpPosition::Left || type == PopUpPosition::Right; }

PopUpPosition Opposite(PopUpPosition type) {
    switch (type) {
        case PopUpPosition::Up: return PopUpPosition::Down;
        case PopUpPosition::Right: return PopUpPosition::Left;
        case PopUpPosition::Down: return PopUpPosition::Up;
        case PopUpPosition::Left: return PopUpPosition::Right;
    }
    throw ArgumentOutOfRangeException("type");
}

/// The point of the bubble that lies at the tip of its arrow, as a pivot.
engine::Vec2 PivotFor(PopUpPosition type) {
    switch (type) {
        case PopUpPosition::Up: return {0.5f, 0};
        case PopUpPosition::Right: return {0, 0.5f};
        case PopUpPosition::Down: return {0.5f, 1};
        case PopUpPosition::Left: return {1, 0.5f};
    }
    throw ArgumentOutOfRangeException("type");
}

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

engine::Vec2 Outwards(PopUpPosition side) {
    switch (side) {
        case PopUpPosition::Up: return {0, 1};
        case PopUpPosition::Right: return {1, 0};
        case PopUpPosition::Down: return {0, -1};
        case PopUpPosition::Left: return {-1, 0};
    }
    throw ArgumentOutOfRangeException("side");
}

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
                          float delayToHide, int width, float slide) {
    IsOpened() = true;
    timerTime_ = delayToHide;
    blobHintObject_->SetActive(true);
    SetText(std::move(text));
    blobRectTransform_->SetSize({static_cast<float>(width), BubbleHeight});
    if (targetTransform.GetComponentInParent<engine::Canvas>()) {
        const Placement placement = PlaceBeside(type, targetTransform, pos, slide);
        MoveBeside(placement, targetTransform);
        animator_->Play(AnimationFor(placement.Side), 0, 0.0f);
        return;
    }
    placedArea_.reset();
    SetType(type);
    animator_->Play(AnimationFor(type), 0, 0.0f);
    SetTarget(targetTransform, pos);
}

void PopUpBlob::MoveBeside(const Placement& placement, engine::Node& target) {
    Apply(placement);
    placedArea_ = placement.Area;
    SetTarget(target, placement.Offset);
}

PopUpBlob::Target PopUpBlob::Measure(engine::Node& target) {
    const auto* canvas = target.GetComponentInParent<engine::Canvas>();
    Target measured{.Scale = canvas->ScaleFactor(), .Screen = canvas->FullSize()};
    const engine::Rect area = ShownArea(target);
    measured.Around = {area.Min / measured.Scale, area.Max / measured.Scale};
    measured.Centre = engine::Box::Of(target).ScreenArea().Center() / measured.Scale;
    return measured;
}

// The bubble stands beside its target with the tip of its arrow at the offset asked for, or just clear of the target
// when that lies within it. One that would leave the screen turns to the other side when there is room there, and
// otherwise slides along its edge; its arrow slides back, so that it still points at the target. A slide asked for
// moves it along its side in the same way.
PopUpBlob::Placement PopUpBlob::PlaceBeside(PopUpPosition type, const Target& target, engine::Vec3 offset,
                                            float slide) const {
    const float scale = target.Scale;
    const engine::Vec2 screen = target.Screen;
    const engine::Rect& around = target.Around;
    const engine::Vec2 centre = target.Centre;
    const engine::Vec2 size = blobRectTransform_->SizeDelta;
    const float depth = (IsSideways(type) ? size.X : size.Y) + ArrowLength;

    // The tip along the arrow's axis, measured outwards from the target's centre.
    const auto axis = [&](PopUpPosition side) { return IsSideways(side) ? 0 : 1; };
    // From the target's centre to the far side of what it shows, towards the bubble.
    const auto halfTarget = [&](PopUpPosition side) {
        const float out = At(Outwards(side), axis(side));
        return out > 0 ? At(around.Max, axis(side)) - At(centre, axis(side))
                       : At(centre, axis(side)) - At(around.Min, axis(side));
    };
    const auto room = [&](PopUpPosition side, float tip) {
        const engine::Vec2 out = Outwards(side);
        const float far = At(centre, axis(side)) + At(out, axis(side)) * (tip + depth);
        return far >= Gap && far <= At(screen, axis(side)) - Gap;
    };
    const engine::Vec2 asked{offset.X, offset.Y};
    Placement placement{.Side = type};
    float tip = std::max(std::abs(At(asked, axis(type))), halfTarget(type) + Gap);
    if (!room(type, tip)) {
        const float otherTip = std::max(std::abs(At(asked, axis(type))), halfTarget(Opposite(type)) + Gap);
        if (room(Opposite(type), otherTip)) {
            placement.Side = Opposite(type);
            tip = otherTip;
        }
    }
    type = placement.Side;
    placement.IsOnScreen = room(type, tip);

    // Across the axis: the bubble's centre stays on the screen, and the arrow at the target.
    const int across = 1 - axis(type);
    const float half = At(size, across) / 2;
    const float pointedAt = At(centre, across) + At(asked, across);
    const float kept = std::clamp(pointedAt + slide, Gap + half, std::max(Gap + half, At(screen, across) - Gap - half));
    const float reach = std::max(0.0f, half - 24);
    placement.ArrowSlide = std::clamp(pointedAt - kept, -reach, reach);
    placement.ReachesTarget = std::abs(pointedAt - kept) <= reach;
    placement.IsOnScreen = placement.IsOnScreen && kept - half >= Gap && kept + half <= At(screen, across) - Gap;

    engine::Vec2 placed;
    At(placed, axis(type)) = At(Outwards(type), axis(type)) * (tip + ArrowLength);
    At(placed, across) = kept - At(centre, across);
    placement.Offset = {placed.X, placed.Y, offset.Z};
    // The follower holds the bubble's pivot, the point at the tip of its arrow, there.
    const engine::Vec2 pivot = PivotFor(type);
    const engine::Vec2 at = centre + placed;
    placement.Area = {(at - engine::Vec2{pivot.X * size.X, pivot.Y * size.Y}) * scale,
                      (at + engine::Vec2{(1 - pivot.X) * size.X, (1 - pivot.Y) * size.Y}) * scale};
    return placement;
}

void PopUpBlob::Apply(const Placement& placement) {
    SetType(placement.Side);
    for (const auto& arrow : {leftArrow_, rightArrow_, topArrow_, downArrow_}) {
        engine::Box& box = engine::Box::Of(*arrow);
        if (!arrowHomes_.contains(arrow.Get())) arrowHomes_[arrow.Get()] = box.Position;
        box.Position = arrowHomes_[arrow.Get()];
    }
    const PopUpPosition type = placement.Side;
    engine::Node& shown = *(type == PopUpPosition::Up     ? downArrow_
                            : type == PopUpPosition::Down ? topArrow_
                            : type == PopUpPosition::Left ? rightArrow_
                                                          : leftArrow_);
    At(engine::Box::Of(shown).Position, IsSideways(type) ? 1 : 0) =
        At(arrowHomes_[&shown], IsSideways(type) ? 1 : 0) + placement.ArrowSlide;
}

void PopUpBlob::SetText(std::string value) { popUpText_->Text = std::move(value); }

const std::string& PopUpBlob::Text() const { return popUpText_->Text; }

void PopUpBlob::SetType(PopUpPosition type) {
    blobRectTransform_->Pivot = PivotFor(type);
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
    if (*timerTime_ >= 0) *timerTime_ -= engine::Time::Delta();
    if (*timerTime_ < 0) Close();
}

void PopUpBlob::Close() {
    IsOpened() = false;
    timerTime_.reset();
    blobHintObject_->SetActive(false);
}

}  // namespace scorvex
