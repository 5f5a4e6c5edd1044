#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_router.h"
#include "engine/ui/screen.h"
#include "engine/world/world.h"

namespace scorvex::engine {
namespace {

/// The pixels that the triangles of `list` touch.
Rect BoundsOf(const DrawList& list) {
    Rect bounds{{0, 0}, {0, 0}};
    bool any = false;
    for (const Vertex& vertex : list.Vertices()) {
        bounds = any ? Rect{{std::min(bounds.Min.X, vertex.Position.X), std::min(bounds.Min.Y, vertex.Position.Y)},
                            {std::max(bounds.Max.X, vertex.Position.X), std::max(bounds.Max.Y, vertex.Position.Y)}}
                     : Rect{vertex.Position, vertex.Position};
        any = true;
    }
    return bounds;
}

bool IsShown(const Node& node) {
    for (const Node* above = &node; above; above = above->Parent()) {
        const Canvas* canvas = above->GetComponent<Canvas>();
        if (canvas && !canvas->IsEnabled()) return false;
    }
    return true;
}

}  // namespace

Screen& Screen::Current() { return Engine::Current().Service<Screen>(); }

UiSystem& UiSystem::Current() { return Engine::Current().Service<UiSystem>(); }

UiSystem::UiSystem() : tree_(std::make_unique<CanvasTree>()), router_(std::make_unique<EventRouter>(*this)) {
    Input::Current().Received.Connect(*this, [this](const InputEvent& event) { router_->Route(event); });
    Engine::Current().On(Phase::Input, *this, [this] {
        if (focused_ && !(focused_->IsUsable() && IsShown(focused_->GetNode()))) SetFocus(nullptr);
        router_->UpdateHover();
    });
    Engine::Current().On(Phase::Layout, *this, [this] { tree_->Update(); });
}

UiSystem::~UiSystem() = default;

Node* UiSystem::HitTest(Vec2 screenPoint) {
    const std::vector<Node*> hits = tree_->HitsAt(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUi() { return HitTest(Input::Current().PointerPosition()) != nullptr; }

Control* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::SetFocus(Control* control) {
    if (focused_.Get() == control) return;
    const Handle<Control> gaining = control;
    const Handle<Control> losing = std::exchange(focused_, gaining);
    if (losing) RunGuarded("Losing the focus", [&] { losing->OnFocusChanged(false); });
    if (gaining && focused_.Get() == gaining.Get()) gaining->OnFocusChanged(true);
}

void UiSystem::Draw(DrawList& list, Atlas& atlas, const Texture* target) {
    list.Reset(target ? Vec2{static_cast<float>(target->Width), static_cast<float>(target->Height)}
                      : Screen::Current().Size());
    Painter painter(list, atlas);
    if (!target) painter.Painted = &painted_;
    tree_->Draw(painter, target);
    if (!target) return painted_.clear();

    // A camera of the world may draw into the texture too, and then it may hold anything anywhere.
    std::erase_if(painted_, [&](const auto& entry) { return entry.first == target; });
    auto* world = Engine::Current().FindService<WorldSystem>();
    const auto drawnByCameras = world ? world->Targets() : std::vector<std::shared_ptr<Texture>>{};
    if (std::ranges::none_of(drawnByCameras, [&](const auto& each) { return each.get() == target; })) {
        painted_.emplace_back(target, BoundsOf(list));
    }
}

std::vector<std::shared_ptr<Texture>> UiSystem::Targets() { return tree_->Targets(); }

int UiSystem::LayoutCount() const { return tree_->LayoutCount(); }

}  // namespace scorvex::engine
