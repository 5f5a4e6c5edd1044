/*
 * Adds the SortingOrder of an outer canvas to things drawn inside it, and runs the glow tubes. The
 * nested canvas, the character and the tube each record their own orders when created and later
 * write the sum of the recorded and the outer one, so repeating it does not pile up. The tubes of
 * one glow type also share a row, ordered by screen position, in which one tube at a time is
 * current. Joining or leaving restarts the row, and a shared countdown in OnUpdate moves it on.
 */
#include "client/ui/scene/canvas_layering.h"

#include <algorithm>

#include "client/ui/resources/colors.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"

namespace scorvex {
namespace {

// Looks at the topmost node only; a canvas between it and `node` is not found.
engine::Canvas* CanvasOnRoot(const engine::Node& node) { return node.Root().GetComponent<engine::Canvas>(); }

std::size_t Slot(UiGlowTubeController::GlowType type) {
    const auto slot = static_cast<std::size_t>(type);
    // A negative value turns into a huge unsigned one in the cast, so this one test refuses both
    // ends.
    if (slot > 2) throw ArgumentOutOfRangeException("glowType");
    return slot;
}

constexpr UiGlowTubeController::GlowType AllTypes[] = {UiGlowTubeController::GlowType::Blue,
                                                       UiGlowTubeController::GlowType::Green,
                                                       UiGlowTubeController::GlowType::Purple};

}  // namespace

// A canvas inside another

SCORVEX_COMPONENT(UiCanvasLookForParentCanvas, engine::Component, parentCanvas_, canvas_, dontChangeAnchors_,
                  dontUpdate_)

void UiCanvasLookForParentCanvas::OnCreated() {
    Component::OnCreated();
    // A parent that is already set wins. Otherwise the root is tried, but not for a node that is
    // the root itself, and not if the root's canvas is this very one.
    if (!parentCanvas_) {
        auto* parent = GetNode().Parent() ? CanvasOnRoot(GetNode()) : nullptr;
        if (parent && parent != canvas_.Get()) parentCanvas_ = parent;
    }
    engine::Engine::Current().On(engine::Phase::BeforeLayout, *this, [this] { BeforeDrawing(); });
    // Must be read before Apply, which overwrites SortingOrder with the sum. With 2 here and 10
    // outside it becomes 12, and a later Apply gives 12 again.
    sortingLayer_ = canvas_->SortingOrder;
    // Without an outer canvas Apply returns at once, and this canvas stays off.
    canvas_->SetEnabled(false);
    Apply();
}

void UiCanvasLookForParentCanvas::Apply() {
    if (!parentCanvas_) return;
    currentRenderState_ = parentCanvas_->IsEnabled();
    canvas_->OverrideSorting = true;
    canvas_->SortingOrder = sortingLayer_ + parentCanvas_->SortingOrder;
    if (!dontChangeAnchors_) {
        auto& box = engine::Box::Of(GetNode());
        box.Fill();
        box.Pivot = {0.5f, 0.5f};
        box.Position = {};
        GetNode().SetLocalPosition({});
    }
    canvas_->SetEnabled(true);
}

void UiCanvasLookForParentCanvas::BeforeDrawing() {
    if (dontUpdate_ || !parentCanvas_) return;
    const bool shown = parentCanvas_->IsEnabled();
    // Only the outer canvas's visibility is followed: a new order of a canvas that stays shown is not.
    if (shown != currentRenderState_) Apply();
    // Comes after Apply, which switches the canvas on; when the outer one has just been hidden,
    // this turns it off again.
    canvas_->SetEnabled(shown);
}

// A character on a canvas

SCORVEX_COMPONENT(UiCharacterSortingOrderComponent, engine::Component, parentCanvas_)

void UiCharacterSortingOrderComponent::OnCreated() {
    Component::OnCreated();
    // Depth first, without the node itself: each child, then what lies below it, then the next child.
    const auto walk = [this](const auto& self, const engine::Node& node) -> void {
        // The orders are taken once, so a child added later is not in the lists and keeps its own
        // order.
        for (const engine::Node* child : node.Children()) {
            if (auto* mesh = child->GetComponent<engine::MeshRenderer>()) {
                animatedMeshRenderers_.emplace_back(*mesh, mesh->SortingOrder);
            }
            if (auto* sprite = child->GetComponent<engine::SpriteRenderer>()) {
                animatedSpriteRenderers_.emplace_back(*sprite, sprite->SortingOrder);
            }
            if (auto* particles = child->GetComponent<engine::ParticleSystem>()) {
                animatedParticlesRenderers_.emplace_back(*particles, particles->SortingOrder);
            }
            self(self, *child);
        }
    };
    walk(walk, GetNode());
}

void UiCharacterSortingOrderComponent::UpdateOrder() {
    // Needs parentCanvas_ to be set. Creation only records; the orders change when this runs.
    const std::int32_t above = parentCanvas_->SortingOrder;
    // The engine's figures are cut out of sprites, so there is no list of skinned meshes between them.
    for (const Recorded* renderers :
         {&animatedMeshRenderers_, &animatedSpriteRenderers_, &animatedParticlesRenderers_}) {
        for (const auto& [renderer, order] : *renderers) {
            if (renderer) renderer->SortingOrder = order + above;
        }
    }
}

// Glow tubes

SCORVEX_COMPONENT(UiGlowTubeController, engine::Component, parentCanvas_, glowType_)

const engine::Color UiGlowTubeController::BlueColor = UiColorHelper::GetColorByHexCode("5495FF7F");
const engine::Color UiGlowTubeController::GreenColor = UiColorHelper::GetColorByHexCode("54FF557F");
const engine::Color UiGlowTubeController::PurpleColor = UiColorHelper::GetColorByHexCode("FC54FF7F");

engine::Color UiGlowTubeController::ColorOf(GlowType type) {
    switch (type) {
        case GlowType::Blue: return BlueColor;
        case GlowType::Green: return GreenColor;
        case GlowType::Purple: return PurpleColor;
    }
    throw ArgumentOutOfRangeException("glowType");
}

UiGlowTubeController::Shared& UiGlowTubeController::Tubes() {
    static Shared shared;
    return shared;
}

void UiGlowTubeController::OnCreated() {
    Component::OnCreated();
    for (const auto& renderer :
         GetNode().GetComponentsInChildren<engine::MeshRenderer>(engine::Search::IncludeInactive)) {
        // A handle and its base order share an index in two lists, and UpdateSortingOrder relies
        // on that, so neither list may lose an entry alone.
        animatedMeshRenderers_.emplace_back(*renderer);
        baseSortingAnimatedMeshRenderers_.push_back(renderer->SortingOrder);
    }
    for (const auto& renderer :
         GetNode().GetComponentsInChildren<engine::SpriteRenderer>(engine::Search::IncludeInactive)) {
        animatedSpriteRenderers_.emplace_back(*renderer);
        baseSortingAnimatedSpriteRenderers_.push_back(renderer->SortingOrder);
    }
    // A tube takes its look from its first mesh; without one it stays as it is, and joins no row.
    if (animatedMeshRenderers_.empty()) throw IndexOutOfRangeException();
    created_ = true;
    Colour();
}

void UiGlowTubeController::Colour() {
    const auto color = ColorOf(glowType_);
    for (const auto* renderers : {&animatedMeshRenderers_, &animatedSpriteRenderers_}) {
        for (const auto& renderer : *renderers) {
            if (renderer) renderer->Tint = color;
        }
    }
}

void UiGlowTubeController::UpdateSortingOrder(std::int32_t parentOrder) {
    for (std::size_t i = 0; i < animatedMeshRenderers_.size(); ++i) {
        if (animatedMeshRenderers_[i])
            animatedMeshRenderers_[i]->SortingOrder = parentOrder + baseSortingAnimatedMeshRenderers_[i];
    }
    for (std::size_t i = 0; i < animatedSpriteRenderers_.size(); ++i) {
        if (animatedSpriteRenderers_[i]) {
            animatedSpriteRenderers_[i]->SortingOrder = parentOrder + baseSortingAnimatedSpriteRenderers_[i];
        }
    }
}

void UiGlowTubeController::OnEnabled() {
    Component::OnEnabled();
    Register();
}

void UiGlowTubeController::OnFirstFrame() {
    Component::OnFirstFrame();
    if (!created_) return;
    UpdateSortingOrder(parentCanvas_ ? parentCanvas_->SortingOrder : 0);
    Register();
}

void UiGlowTubeController::Register() {
    if (!created_ || !IsEnabled() || !GetNode().IsActive()) return;
    auto& list = Tubes().AllControllers[Slot(glowType_)];
    if (std::ranges::find(list, this, [](const auto& tube) { return tube.Get(); }) != list.end()) return;
    list.emplace_back(*this);
    Recalculate(glowType_);
}

void UiGlowTubeController::Leave() {
    auto& list = Tubes().AllControllers[Slot(glowType_)];
    // Sweeps out the handles of destroyed tubes along with this one. glowType_ must still name the
    // row that the tube is in.
    const auto removed = std::erase_if(list, [this](const auto& tube) { return !tube || tube.Get() == this; });
    isCurrent_ = false;
    if (removed > 0) Recalculate(glowType_);
}

// Without a canvas the place is -1, which sorts before every tube at 0 or beyond.
float UiGlowTubeController::ScreenX() const {
    // Below the outermost canvas a world position is a point of the screen.
    return parentCanvas_ ? GetNode().Position().X : -1.0f;
}

bool UiGlowTubeController::IsOnDisabledCanvas() const { return parentCanvas_ && !parentCanvas_->IsEnabled(); }

void UiGlowTubeController::Recalculate(GlowType type) {
    auto& shared = Tubes();
    auto& list = shared.AllControllers[Slot(type)];
    // Sorting calls ScreenX through each handle, so the empty ones must go first.
    std::erase_if(list, [](const auto& tube) { return !tube; });
    if (list.empty()) return;
    std::ranges::stable_sort(list, {}, [](const auto& tube) { return tube->ScreenX(); });
    // The row starts again, with none of its tubes current.
    for (const auto& tube : list) tube->isCurrent_ = false;
    // One before the start, so that the step in Advance lands on tube 0. AdvanceAll steps the
    // other two rows as well.
    shared.CurrentActiveElement[Slot(type)] = -1;
    AdvanceAll();
    shared.CurrentTimerTime[Slot(type)] = UpdateTimer;
}

void UiGlowTubeController::Advance(GlowType type) {
    auto& shared = Tubes();
    auto& list = shared.AllControllers[Slot(type)];
    if (list.empty()) return;
    auto& index = shared.CurrentActiveElement[Slot(type)];
    const auto count = static_cast<std::int32_t>(list.size());
    // The index is -1 after a restart, and a handle may be empty if its tube was destroyed since.
    if (index >= 0 && index < count && list[index]) list[index]->isCurrent_ = false;
    // Steps on, past tubes whose canvas is off, and wraps at the end. With three tubes, tube 0
    // current and tube 1 on a hidden canvas, tube 2 is next, and the step after that gives 3,
    // which wraps to 0.
    ++index;
    while (index < count && list[index] && list[index]->IsOnDisabledCanvas()) ++index;
    if (index >= count || count == 1) index = 0;
    if (list[index]) list[index]->isCurrent_ = true;
}

void UiGlowTubeController::AdvanceAll() {
    for (const auto type : AllTypes) Advance(type);
}

void UiGlowTubeController::ChangeType(GlowType type) {
    if (type == glowType_) return;
    // The order matters: Leave looks in the row of the old type, while Colour and Register use the
    // new one.
    Leave();
    glowType_ = type;
    Colour();
    Register();
    Advance(type);
}

void UiGlowTubeController::OnUpdate() {
    auto& shared = Tubes();
    // One countdown walk a frame, however many tubes there are; it counts the blue one's time only.
    if (shared.AlreadyUpdatedOnFrame) return;
    shared.AlreadyUpdatedOnFrame = true;
    auto& timer = shared.CurrentTimerTime[Slot(GlowType::Blue)];
    // The walk that brings the timer to zero or below only subtracts; the rows move on at the next
    // walk, and the timer is refilled.
    if (timer <= 0) {
        AdvanceAll();
        timer = UpdateTimer;
    } else {
        timer -= engine::Time::Delta();
    }
}

// Masks

SCORVEX_COMPONENT(MultiMask, engine::Mask, clear_)

}  // namespace scorvex
