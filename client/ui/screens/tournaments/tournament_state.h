#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiTournamentsCanvas;

/// The tournament screen between the city and the top panel. It leads to the tournament's rewards and its shop lots.
class UiTournamentState final : public UiState {
public:
    explicit UiTournamentState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiTournamentsCanvas, UiTopPanelCanvas>(),
                  Classes<UiTournamentRewardState, UiTournamentGuaranteedRewardState, UiBankItemInfoState>()) {}

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
