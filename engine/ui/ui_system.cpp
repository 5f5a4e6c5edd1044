#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_router.h"
#include "engine/ui/screen.h"

namespace scorvex::engine {
namespace {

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
    tree_->Draw(painter, target);
}

std::vector<std::shared_ptr<Texture>> UiSystem::Targets() { return tree_->Targets(); }

int UiSystem::LayoutCount() const { return tree_->LayoutCount(); }

}  // namespace scorvex::engine
