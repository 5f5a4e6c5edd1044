#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiCheats;

/// The debug menu between the city and the top panel; the server enables it for the player's room.
class UiCheatsState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiCheatsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiCheats, UiTopPanelCanvas>(), Classes<UiComicsState>()) {}

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
