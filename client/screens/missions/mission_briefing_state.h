#pragma once

#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiSingleSelectCanvas;

/// The briefing of the campaign mission in `CampaignMission`, between the city and the top panel. A way back from the
/// mission's preparation passes it by.
class UiSingleSelectState final : public UiState, public IThroughUiState {
public:
    explicit UiSingleSelectState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiSingleSelectCanvas, UiTopPanelCanvas>(),
                  Classes<UiBankState, UiSingleDialogueState, UiSingleBattlePrepareState>()) {
        Provide(StateParameters().CampaignMission);
    }

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
