#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiCasinoWheel;

/// The casino under the top panel. It cannot be left while the wheel turns or a video plays.
class UiCasinoWheelState final : public UiState {
public:
    explicit UiCasinoWheelState(UiStateMachine& machine);

    bool IsLocked() const override;
};

}  // namespace scorvex
