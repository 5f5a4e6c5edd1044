/*
 * On leaving the settings, makes the top panel canvas exit this state too, provided the canvases
 * are loaded.
 */
#include "client/ui/screens/settings/settings_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiSettingsState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
