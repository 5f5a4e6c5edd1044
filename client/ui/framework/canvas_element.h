#pragma once

#include <vector>

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// A component inside a screen that needs the game: a cell, a counter, a button with a price.
class UiCanvasElement : public engine::Component, public UiContext {
public:
    /// The canvas on the root of the element's tree; null while there is none.
    scorvex::UiCanvas* FindCanvas() const;
    /// The same, or a failure.
    scorvex::UiCanvas& UiCanvas() const;
    void SetUiCanvas(scorvex::UiCanvas& canvas) { canvas_ = canvas; }

    scorvex::CoreService& CoreService() const override { return UiCanvas().CoreService(); }
    bool HasCoreService() const;

    /// Counts a load among those that the canvas waits for, until it ends or is reported finished.
    void AddLoadingCoroutine(engine::Task<> routine);
    void LoadingProcessFinished(const engine::Task<>& routine);

protected:
    /// Once, when the canvas has its core service: usually the frame after the element is first active.
    virtual void OnCanvasInitialized() {}

    /// An override of either calls the one here.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Task<> FindParentCanvas();
    engine::Task<> CountUntilEnded(engine::Task<> routine);

    mutable engine::Handle<scorvex::UiCanvas> canvas_;
    std::vector<engine::Task<>> loadingCoroutines_;
};

}  // namespace scorvex
