#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiLeagueChangedCanvas;

/// The change of league, over the city; it leads back to the hub only. The city tutorial draws nothing over it, so
/// that its own button stays free.
class UiLeagueChangedState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiLeagueChangedState(UiStateMachine& machine)
        : UiState(machine, Classes<UiLeagueChangedCanvas>(), Classes<UiMainState>()) {}
};

}  // namespace scorvex
