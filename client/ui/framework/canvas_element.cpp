#include "client/ui/framework/canvas_element.h"

#include <algorithm>

#include "engine/tasks/waits.h"

namespace scorvex {

UiCanvas* UiCanvasElement::FindCanvas() const {
    if (!canvas_) canvas_ = GetNode().Root().GetComponent<scorvex::UiCanvas>();
    return canvas_.Get();
}

UiCanvas& UiCanvasElement::UiCanvas() const { return Dereference(FindCanvas()); }

bool UiCanvasElement::HasCoreService() const {
    const auto* canvas = FindCanvas();
    return canvas && canvas->HasCoreService();
}

void UiCanvasElement::OnCreated() { FindParentCanvas().Forget(); }

engine::Task<> UiCanvasElement::FindParentCanvas() {
    // A fresh copy is not in its final place until whoever made it is done.
    if (!canvas_) co_await engine::NextFrame();
    while (!HasCoreService()) co_await engine::NextFrame();
    OnCanvasInitialized();
}

void UiCanvasElement::OnDestroyed() {
    StopAllRoutines();
    for (const auto routines = loadingCoroutines_; const auto& routine : routines) LoadingProcessFinished(routine);
}

void UiCanvasElement::AddLoadingCoroutine(engine::Task<> routine) {
    if (routine.IsDone() || std::ranges::count(loadingCoroutines_, routine) > 0) return;
    loadingCoroutines_.push_back(routine);
    if (auto* canvas = FindCanvas()) canvas->RegisterLoadingProcess();
    // Counted off by itself when it ends, or when the element goes, so that the canvas never waits on it forever.
    CountUntilEnded(std::move(routine)).Forget();
}

engine::Task<> UiCanvasElement::CountUntilEnded(engine::Task<> routine) {
    co_await engine::WhenEnded(routine);
    LoadingProcessFinished(routine);
}

void UiCanvasElement::LoadingProcessFinished(const engine::Task<>& routine) {
    if (std::erase(loadingCoroutines_, routine) == 0) return;
    if (auto* canvas = FindCanvas()) canvas->LoadingProcessFinished();
}

}  // namespace scorvex
