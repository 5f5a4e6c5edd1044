#pragma once

#include "client/ui/framework/ui_state.h"
#include "engine/math/vector.h"

namespace scorvex {

class UiCaseInfoScreenCanvas;
class UiGuaranteedRewardCanvas;
class UiTournamentAccountBuyCanvas;
class UiTournamentRatingCanvas;
class UiTournamentRewardInfoCanvas;
class UiTournamentsCanvas;

/// The tournament screen between the city and the top panel. It leads to the tournament's rewards and its shop lots.
class UiTournamentState final : public UiState {
public:
    explicit UiTournamentState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiTournamentsCanvas, UiTopPanelCanvas>(),
                  Classes<UiBankState, UiTournamentGuaranteedRewardState, UiTournamentRewardState, UiBankItemInfoState,
                          UiRewardState>()) {}

protected:
    void OnExitForCanvases() override;
};

/// The prize of a finished tournament, taken from here; it offers the pass that would have raised it.
class UiTournamentRewardState final : public UiState {
public:
    explicit UiTournamentRewardState(UiStateMachine& machine);

    UiBackgroundCanvas& BackgroundCanvas() const;
};

/// The tournament pass for sale.
class UiTournamentAccountBuyState final : public UiState, public IDragonBackgroundUiState {
public:
    explicit UiTournamentAccountBuyState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiTournamentAccountBuyCanvas, UiTopPanelCanvas>(),
                  Classes<UiBankState>()) {}

    engine::Vec3 GetDragonPosition() const;

protected:
    void OnEnterForCanvases() override;
    void OnExitForCanvases() override;
};

/// The tournament case that enough tournament points buy, beside what it may hold.
class UiTournamentGuaranteedRewardState final : public UiState, public IDragonBackgroundUiState {
public:
    explicit UiTournamentGuaranteedRewardState(UiStateMachine& machine)
        : UiState(machine,
                  Classes<UiBackgroundCanvas, UiCaseInfoScreenCanvas, UiGuaranteedRewardCanvas, UiTopPanelCanvas>(),
                  Classes<UiRewardState, UiCarRewardState>()) {}

    UiBackgroundCanvas& BackgroundCanvas() const;

protected:
    void OnExitForCanvases() override;
};

/// After a battle in a tournament, the player's move in the group; it goes on to the city's loading only.
class UiTournamentRatingState final : public UiState, public IBattleUiState, public ISelfDrivenUiState {
public:
    explicit UiTournamentRatingState(UiStateMachine& machine)
        : UiState(machine, Classes<UiTournamentRatingCanvas>(), Classes<UiMainLoadingState>()) {}

    void MoveToUiMain();
};

}  // namespace scorvex
