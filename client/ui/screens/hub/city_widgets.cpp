#include "client/ui/screens/hub/city_widgets.h"

#include "client/core/platform.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(UiFullscreenButton, engine::Component, icon_, toFullscreen_, toExitFullscreen_)

void UiFullscreenButton::OnCreated() {
    engine::Component::OnCreated();
    icon_->Picture = toFullscreen_;
    GetNode().SetActive(Platform::IsWebGLBrowser);
}

}  // namespace scorvex
