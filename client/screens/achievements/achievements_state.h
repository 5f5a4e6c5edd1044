#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiAchievementsCanvas;

/// The achievements between the city and the top panel.
class UiAchievementsState final : public UiState {
public:
    explicit UiAchievementsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiAchievementsCanvas, UiTopPanelCanvas>(),
                  Classes<UiMainState, UiBankState, UiRewardState>()) {}

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
