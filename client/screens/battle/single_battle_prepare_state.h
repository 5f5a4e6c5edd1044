#pragma once

#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiBattlePrepareCanvas;
class UiStartSingleBattleCanvas;
struct PlaycardAddedToSquadEvent;
struct CarAddedToSquadEvent;

/// The squad of a campaign mission before it starts: the mission's own fighters and car, and the player's choice for
/// the places that the mission leaves open. The choice lives in the `SquadData` parameter until the start; the
/// selection screens write it there.
class UiSingleBattlePrepareState final : public UiState {
public:
    explicit UiSingleBattlePrepareState(UiStateMachine& machine);

    /// Shows the squad again.
    void UpdateUi();

protected:
    void OnEnterForCanvases() override;
    void OnExitForCanvases() override;
    void OnEnter() override;
    void OnExit() override;
    void OnLoaded() override;

private:
    void RepublishSquad();
    void OnCarAddedToSquad(const CarAddedToSquadEvent& event);
    void OnPlaycardAddedToSquad(const PlaycardAddedToSquadEvent& event);

    bool subscribed_ = false;
};

}  // namespace scorvex
