#include "client/ui/notices/waiting_spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/painter.h"

namespace scorvex {

using namespace engine;

SCORVEX_COMPONENT(UiWaitingSpinner, engine::Graphic, Round)

Canvas* UiWaitingSpinner::Stage() const { return stage_ ? &*stage_ : nullptr; }

void UiWaitingSpinner::OnUpdate() {
    if (!stage_) {
        Node* turning = turning_ ? &*turning_ : GetNode().FindChild("Turning");
        if (!turning) return;
        turning_ = *turning;
        Node& root = Node::Create(GetNode().Name() + "Stage");
        root.KeepAcrossScenes();
        auto& canvas = root.AddComponent<Canvas>();
        canvas.TakesInput = false;
        // A unit is a pixel of the texture, which the part fills at the size that the screen shows it.
        canvas.Scaling = CanvasScaling::None;
        turning->SetParent(&root);
        Box& box = Box::Of(*turning);
        box.AnchorMin = box.AnchorMax = {0.5f, 0.5f};
        box.Pivot = {0.5f, 0.5f};
        box.Position = {};
        stage_ = canvas;
    }
    if (wanted_ > 0 && (wanted_ != side_ || !target_)) {
        side_ = wanted_;
        target_ = std::make_shared<Texture>(side_, side_, Texture::Use::Target);
        stage_->Target = target_;
    }
    if (turning_) Box::Of(*turning_).SizeDelta = shownSize_;
}

void UiWaitingSpinner::OnEnabled() {
    if (stage_) stage_->GetNode().SetActive(true);
}

void UiWaitingSpinner::OnDisabled() {
    if (stage_) stage_->GetNode().SetActive(false);
}

void UiWaitingSpinner::OnDestroyed() {
    if (stage_) stage_->GetNode().Destroy();
}

void UiWaitingSpinner::Draw(Painter& painter, const Rect& area) {
    const Vec2 scale = painter.Scale();
    const Vec2 pixels{area.Width() * scale.X, area.Height() * scale.Y};
    // Room for the box's corners as it turns, unless they are clear, and a pixel for the edges that filtering blends
    // in.
    const float reach = Round ? std::max(pixels.X, pixels.Y) : std::hypot(pixels.X, pixels.Y);
    wanted_ = static_cast<int>(std::ceil(reach)) + 2;
    shownSize_ = pixels;
    if (!target_ || side_ <= 0 || !painter.Transform.IsUpright() || Color.A <= 0) return;
    // The texture's pixels on whole pixels of the screen, about the box's middle.
    const Vec2 middle = painter.Transform.Apply(area.Center());
    const float half = static_cast<float>(side_) / 2;
    const Vec2 low{std::round(middle.X - half), std::round(middle.Y - half)};
    const Rect shown{painter.Transform.Undo(low), painter.Transform.Undo(low + Vec2{half * 2, half * 2})};
    const Sprite sprite{.Page = target_, .Size = {half * 2, half * 2}, .IsAlone = true};
    painter.DrawSprite(sprite,
                       {Vec2{std::min(shown.Min.X, shown.Max.X), std::min(shown.Min.Y, shown.Max.Y)},
                        Vec2{std::max(shown.Min.X, shown.Max.X), std::max(shown.Min.Y, shown.Max.Y)}},
                       Color);
}

bool UiWaitingSpinner::AddDrawnState(DrawnState& state) const {
    Graphic::AddDrawnState(state);
    state.Add(target_.get());
    state.Add(side_);
    state.Add(Round);
    return true;
}

}  // namespace scorvex
