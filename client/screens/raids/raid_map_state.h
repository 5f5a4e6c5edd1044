#pragma once

#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiRaidMapCanvas;

/// The raid map between the city and the top panel; it may be given the district to show. A collected raid may bring
/// fighters or a car: a new one is shown from here, as from the hub.
class UiGlobalMapState final : public UiState {
public:
    explicit UiGlobalMapState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiRaidMapCanvas, UiTopPanelCanvas>(),
                  Classes<UiMainState, UiBankState, UiRewardState, UiCarRewardState, UiPlaycardUnlockedState>()) {
        Provide(StateParameters().LocationMap);
    }

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
