#include "client/ui/scene/show_fps.h"

#include "base/composite_format.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/label.h"

namespace scorvex {

SCORVEX_COMPONENT(ShowFps, engine::Component, text_, updateInterval_)

void ShowFps::OnFirstFrame() { lastInterval_ = engine::Time::UnscaledNow(); }

void ShowFps::OnUpdate() {
    ++frames_;
    const double now = engine::Time::UnscaledNow();
    if (now <= lastInterval_ + updateInterval_) return;

    const double fps = frames_ / (now - lastInterval_);
    if (text_) text_->Text = Format("{0:F1}ms {1:F2}FPS  ", 1000 / std::max(fps, 0.00001), fps);
    lastInterval_ = now;
    frames_ = 0;
}

}  // namespace scorvex
