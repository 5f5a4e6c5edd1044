#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

/// The choice of equipment for one equipment slot of a playcard. It reloads its list when a piece has been put on,
/// and goes back shortly after a fitting has started.
class UiItemEquipmentSelectState final : public UiState {
public:
    explicit UiItemEquipmentSelectState(UiStateMachine& machine);

    void NeedUpdateUi();
    /// Waits, then goes back once, if this state is still the current one.
    engine::Task<> WaitAndMoveBack();
    bool IsMovingBack() const { return movingBack_; }

    static constexpr float BackDelaySeconds = 0.55f;

protected:
    void OnExitForCanvases() override;
    void OnLoaded() override;

private:
    bool movingBack_ = false;
};

}  // namespace scorvex
