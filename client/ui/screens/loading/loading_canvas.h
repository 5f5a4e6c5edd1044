#pragma once

#include "client/core/loading/progress_data.h"
#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// Shows the progress of long operations, one after the other.
class UiLoadingCanvas final : public UiCanvas {
public:
    void Init() { Show(); }
    void AddProgressData(Shared<ProgressData>) {}
    bool IsCompleted() const { return true; }
};

/// The label that shows while a state's canvases load.
class UiLoadingTextCanvas final : public UiCanvas {};

}  // namespace scorvex
