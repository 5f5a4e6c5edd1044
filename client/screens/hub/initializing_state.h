#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiTutorial;

class UiLoadingCanvas;
struct CampaignMission;

/// The first state: shows the loading screen until the game and the hub are ready, then hands over to the tutorial,
/// to a battle that is still running, or to the hub. No state leads back to it.
class UiInitializingState final : public UiState, public IPreloadedUiState, public ISelfDrivenUiState {
public:
    explicit UiInitializingState(UiStateMachine& machine);

    void MoveToMain() { MoveToUiMainState(); }
    void MoveToUiMainState();
    void MoveToTutorialBattle(std::string_view mapId);
    void MoveToUiTutorialBattleState(const CampaignMission& campaignMission);
    void MoveToUiWaitBattleState();

    bool IsGameInitialized() const { return isGameInitialized_; }

protected:
    void Init() override;

private:
    engine::Task<> MoveForward();
    /// True when the tutorial has started and makes the next move itself.
    engine::Task<bool> IsTutorial();
    engine::Task<> SkipTutorial();
    UiTutorial& Tutorial() const;

    bool isGameInitialized_ = false;
};

}  // namespace scorvex
