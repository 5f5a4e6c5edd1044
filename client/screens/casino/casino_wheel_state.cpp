/*
 * Shows the casino wheel under the top panel; the state is locked only once its canvases are
 * loaded and the wheel is playing.
 */
#include "client/screens/casino/casino_wheel_state.h"

#include "client/screens/casino/casino_wheel.h"

namespace scorvex {

UiCasinoWheelState::UiCasinoWheelState(UiStateMachine& machine)
    : UiState(machine, Classes<UiCasinoWheel, UiTopPanelCanvas>(),
              Classes<UiBankState, UiRewardState, UiCarRewardState, UiPlaycardExpState>()) {}

bool UiCasinoWheelState::IsLocked() const { return IsCanvasesLoaded() && Canvas<UiCasinoWheel>().IsPlaying(); }

}  // namespace scorvex
