/*
 * Passes the state's exit on to the top panel, but only once the canvases are loaded.
 */
#include "client/screens/missions/mission_briefing_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiSingleSelectState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
