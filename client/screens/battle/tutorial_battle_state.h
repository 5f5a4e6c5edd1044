#pragma once

#include "client/ui/framework/state_markers.h"
#include "client/ui/framework/ui_state.h"
#include "engine/tasks/task.h"

namespace scorvex {

struct CampaignMission;
class UiStateTable;

/// Between the choice of a tutorial mission and the battle's loading: starts the offline battle of the mission's map,
/// and moves on when that announces itself.
class UiTutorialBattleState final : public UiState, public IBattleUiState, public IDisposableUiState {
public:
    explicit UiTutorialBattleState(UiStateMachine& machine);

    const scorvex::CampaignMission* CampaignMission() const;
    void SetCampaignMission(const scorvex::CampaignMission* campaignMission);

protected:
    void Initialize() override;
    void OnEnter() override;

private:
    engine::Task<> StartTutorialBattle();
};

/// From a finished tutorial battle back to the city, through the city's loading screen.
class UiTutorialBattleCompleteState final : public UiState,
                                            public IDisposableUiState,
                                            public ISelfDrivenUiState,
                                            public ITutorialIgnoreState {
public:
    explicit UiTutorialBattleCompleteState(UiStateMachine& machine);

    void MoveToUiMainLoadingState();

protected:
    void OnEnter() override;

private:
    engine::Task<> MoveToCity();
};

void RegisterTutorialBattleStates(UiStateTable& states);

}  // namespace scorvex
