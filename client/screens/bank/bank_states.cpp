/*
 * Sets up the bank's two states: the tabbed screen and the view of a single lot. Each constructor
 * gives the base class the canvases of the state and a list of related states, then provides the
 * parameters that those canvases read. On exit, chosen canvases are told that the state ends,
 * provided they were loaded.
 */
#include "client/screens/bank/bank_states.h"

#include "client/screens/background/background_canvas.h"
#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/bank/case_info_canvas.h"
#include "client/screens/bank/info_screens.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/state_machine.h"

namespace scorvex {

UiBankState::UiBankState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiBankScreenCanvas, UiTopPanelCanvas>(),
              Classes<UiBankItemInfoState, UiRewardState, UiPlaycardLevelUpListState>()) {
    // UiBankScreenCanvas follows BankMode only while it is provided, and looks up SpecialOffer to
    // choose the offer it opens on.
    Provide(StateParameters().BankMode, StateParameters().SpecialOffer);
}

void UiBankState::OnExitForCanvases() {
    // A state can be left before its canvases are loaded, and then there is none to tell.
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

UiBankItemInfoState::UiBankItemInfoState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiBankItemInfoScreenCanvas, UiShopLotItemInfoScreenCanvas,
                      UiCaseInfoScreenCanvas, UiInAppPurchaseInfoScreenCanvas, UiTopPanelCanvas>(),
              // A case opened here may hold nothing but a car or fighters, which have screens of their own.
              Classes<UiRewardState, UiBankState, UiCarRewardState, UiPlaycardUnlockedState, UiPlaycardExpState>()) {
    Provide(StateParameters().ShopLot, StateParameters().InAppPurchase, StateParameters().ItemData);
}

engine::Vec3 UiBankItemInfoState::GetDragonPosition() const { return Canvas<UiBackgroundCanvas>().GetDragonPosition(); }

void UiBankItemInfoState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas<UiBankItemInfoScreenCanvas>().ExitFromState(*this);
    Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

}  // namespace scorvex
