#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiSettingsCanvas;

/// The settings screen between the city and the top panel.
class UiSettingsState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiSettingsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiSettingsCanvas, UiTopPanelCanvas>(),
                  Classes<UiRewardState, UiCarRewardState>()) {}

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
