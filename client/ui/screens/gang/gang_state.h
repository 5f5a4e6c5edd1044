#pragma once

#include <memory>
#include <utility>

#include "client/ui/framework/ui_state.h"
#include "client/ui/widgets/cards/gang_lines.h"

namespace scorvex {

class UiGangListCanvas;
class UiGangPlaycardInfoCanvas;
class UiTribeFilterCanvas;
class UiWeaponTypeFilterCanvas;

/// The player's playcards with the picked one described beside them, and the two filter popups over the list. From
/// here a playcard's management screen opens, or the bank.
class UiGangState final : public UiState, public IPreloadedUiState {
public:
    explicit UiGangState(UiStateMachine& machine);

    void UiWeaponTypeFilterCanvasClosed(const std::pair<bool, WeaponFilter>& result);
    void TribeFilterUpdated(const std::pair<bool, std::shared_ptr<TribeFilter>>& result);
    bool IsSubscribed() const { return subscribed_; }

protected:
    void OnEnterForCanvases() override;
    void OnExitForCanvases() override;
    void OnEnter() override;

private:
    bool subscribed_ = false;
};

}  // namespace scorvex
