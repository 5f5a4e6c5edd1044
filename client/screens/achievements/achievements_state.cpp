/*
 * Passes the exit on to the top panel canvas, provided the canvases are loaded.
 */
#include "client/screens/achievements/achievements_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiAchievementsState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
