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

/// A screen of the gang list, with the picked playcard described beside it and the two filter popups over it: the
/// gang screen, and the choice of a fighter for a place of the squad.
class UiGangListState : public UiState {
public:
    void UiWeaponTypeFilterCanvasClosed(const std::pair<bool, WeaponFilter>& result);
    void TribeFilterUpdated(const std::pair<bool, std::shared_ptr<TribeFilter>>& result);
    bool IsSubscribed() const { return subscribed_; }

protected:
    UiGangListState(UiStateMachine& machine, UiClasses routes);

    void OnEnterForCanvases() override;
    void OnExitForCanvases() override;
    /// The first time only: the filter popups and the list are shared by these screens, each of which makes its own
    /// subscriptions, so a confirmed filter reaches the list through each of them, whichever is current.
    void SubscribeToList();

private:
    bool subscribed_ = false;
};

/// The player's playcards with the picked one described beside them, and the two filter popups over the list. From
/// here a playcard's management screen opens, or the bank.
class UiGangState final : public UiGangListState, public IPreloadedUiState {
public:
    explicit UiGangState(UiStateMachine& machine);

protected:
    void OnEnter() override;
};

}  // namespace scorvex
