#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

/// The choice of equipment for one equipment slot of a playcard. It reloads its list when a piece has been put on,
/// and goes back shortly after a fitting has started.
class UiItemEquipmentSelectState final : public UiState {
public:
    explicit UiItemEquipmentSelectState(UiStateMachine& machine);

    void NeedUpdateUi();
    /// Waits, then goes back once from the state current by then.
    engine::Task<> WaitAndMoveBack();

    static constexpr float BackDelaySeconds = 0.55f;

protected:
    void OnExitForCanvases() override;
    void OnLoaded() override;
};

}  // namespace scorvex
