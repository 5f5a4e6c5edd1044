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
#include "engine/ui/graphic.h"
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

Node* UiSystem::HitTest(Vec2 screenPoint) { return tree_->TopHitAt(screenPoint); }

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
    const Vec2 size =
        target ? Vec2{static_cast<float>(target->Width), static_cast<float>(target->Height)} : Screen::Current().Size();
    Painter painter(list, atlas);
    if (!target) {
        // A texture that was not drawn in this frame may be another one at the same place.
        std::erase_if(painted_,
                      [&](const auto& entry) { return std::ranges::find(drawn_, entry.first) == drawn_.end(); });
        drawn_.clear();
        painter.Painted = &painted_;
    }
    DrawKeptOrAnew(painter, target, size);
    if (!target) {
        std::erase_if(kept_, [&](const Kept& kept) {
            return kept.Target && std::ranges::find(drawnTargets_, kept.Target) == drawnTargets_.end();
        });
        drawnTargets_.clear();
        return;
    }
    drawnTargets_.push_back(target);

    // A camera of the world may draw into the texture too, and then it may hold anything anywhere.
    const auto found = std::ranges::find(painted_, target, &std::pair<const Texture*, Rect>::first);
    const Rect earlier = found == painted_.end() ? Rect{} : found->second;
    if (found != painted_.end()) painted_.erase(found);
    auto* world = Engine::Current().FindService<WorldSystem>();
    const auto drawnByCameras = world ? world->Targets() : std::vector<std::shared_ptr<Texture>>{};
    if (std::ranges::none_of(drawnByCameras, [&](const auto& each) { return each.get() == target; })) {
        // The area only grows, so that a picture of the texture keeps its corners, and with them the pixels that do
        // not change, while what its canvases draw moves about within it.
        const Rect now = BoundsOf(list);
        const Rect grown = earlier.IsEmpty() ? now
                           : now.IsEmpty()
                               ? earlier
                               : Rect{{std::min(now.Min.X, earlier.Min.X), std::min(now.Min.Y, earlier.Min.Y)},
                                      {std::max(now.Max.X, earlier.Max.X), std::max(now.Max.Y, earlier.Max.Y)}};
        painted_.emplace_back(target, grown);
        drawn_.push_back(target);
    }
}

void UiSystem::DrawKeptOrAnew(Painter& painter, const Texture* target, Vec2 size) {
    auto kept = std::ranges::find(kept_, target, &Kept::Target);
    if (kept == kept_.end()) kept = kept_.insert(kept_.end(), Kept{.Target = target});
    if (!kept->Pace.Reads()) {
        // Drawn by its pieces, each of which still adds what it drew before where all that it reads is as it was.
        kept->State.clear();
        kept->Steady = false;
        kept->List.reset();
        painter.List.Reset(size);
        tree_->DrawKeeping(painter, target);
        return;
    }
    // A state read from scratch has nothing to be compared with.
    const bool compared = !kept->State.empty();
    DrawnState state(kept->State);
    state.Add(&painter.Sprites);
    state.Add(size);
    if (painter.Painted) {
        for (const auto& [texture, area] : *painter.Painted) {
            state.Add(texture);
            state.Add(area);
        }
    }
    const bool known = tree_->AddDrawnState(state, target);
    const bool same = state.Finish() && known;
    kept->Pace.Found(compared, same);
    if (same && kept->Steady) {
        // A list given again as it was left holds the kept one already.
        if (painter.List.Serial() != kept->List->Serial()) painter.List = *kept->List;
    } else {
        painter.List.Reset(size);
        tree_->DrawKeeping(painter, target);
        kept->Steady = same;
        if (same) {
            if (!kept->List) kept->List = std::make_unique<DrawList>();
            *kept->List = painter.List;
        } else {
            kept->List.reset();
        }
    }
    if (!known) kept->State.clear();
}

std::vector<std::shared_ptr<Texture>> UiSystem::Targets() { return tree_->Targets(); }

int UiSystem::LayoutCount() const { return tree_->LayoutCount(); }

}  // namespace scorvex::engine
