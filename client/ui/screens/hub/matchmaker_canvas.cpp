/*
 * Passes presses of a button on as the BattleButton command, and makes that button pressable for
 * the idle view.
 */
#include "client/ui/screens/hub/matchmaker_canvas.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiMatchmakerCanvas, UiCanvas, battleButton_)

void UiMatchmakerCanvas::Initialize() {
    UiCanvas::Initialize();
    battleButton_->Clicked.Connect(*this, [this] { BattleButton.Execute(); });
}

void UiMatchmakerCanvas::SetIdleView() { battleButton_->Interactable = true; }

}  // namespace scorvex
