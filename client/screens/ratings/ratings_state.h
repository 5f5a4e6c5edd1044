#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiRatingsCanvas;

/// The league screen between the city and the top panel, left only backward. Leaving it keeps the canvas filled.
class UiRatingsState final : public UiState {
public:
    explicit UiRatingsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiRatingsCanvas, UiTopPanelCanvas>()) {}

protected:
    void OnEnter() override;
    void OnExitForCanvases() override;
};

}  // namespace scorvex
