/*
 * When the state exits, tells the top panel canvas, provided canvases are loaded.
 */
#include "client/screens/debug/cheats_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiCheatsState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
