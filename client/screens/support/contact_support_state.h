#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiContactSupport;

/// The support form as a screen of its own, over the city.
class UiContactSupportState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiContactSupportState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiContactSupport>(), Classes<UiRewardState>()) {}

protected:
    void OnExitForCanvases() override {}
};

}  // namespace scorvex
