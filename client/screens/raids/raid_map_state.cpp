/*
 * Tells the top panel that the raid map closes, if canvases are loaded.
 */
#include "client/screens/raids/raid_map_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiGlobalMapState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
