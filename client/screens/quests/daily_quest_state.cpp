/*
 * Passes the state's exit on to its quest and top panel canvases once canvases are loaded.
 */
#include "client/screens/quests/daily_quest_state.h"

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

void UiDailyQuestState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas("UiDailyQuestsCanvas").ExitFromState(*this);
    Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

}  // namespace scorvex
