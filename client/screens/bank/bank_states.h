#pragma once

#include "client/ui/framework/ui_state.h"
#include "engine/math/vector.h"

namespace scorvex {

class UiBankItemInfoScreenCanvas;
class UiBankScreenCanvas;
class UiCaseInfoScreenCanvas;
class UiInAppPurchaseInfoScreenCanvas;
class UiShopLotItemInfoScreenCanvas;

/// The bank, open on the tab of `BankMode`.
class UiBankState final : public UiState {
public:
    explicit UiBankState(UiStateMachine& machine);

protected:
    void OnExitForCanvases() override;
};

/// One lot of the bank. Each info canvas shows itself only for the lots it is made for.
class UiBankItemInfoState final : public UiState, public IDragonBackgroundUiState {
public:
    explicit UiBankItemInfoState(UiStateMachine& machine);

    /// Where the city's background draws its dragon, where the lot's big card stands.
    engine::Vec3 GetDragonPosition() const;

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
