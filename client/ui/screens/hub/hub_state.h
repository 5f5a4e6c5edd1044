#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiLocationMapCanvas;
class UiMainCanvas;
class UiMatchmakerCanvas;
class UiSpecialOffersOneTimeShowCanvas;

/// The hub of the city: where the game goes after the start, after every battle and from every side screen.
class UiMainState final : public UiState,
                          public IAlphaTransitionBackgroundUiState,
                          public IAnchorUiState,
                          public IPreloadedUiState {
public:
    explicit UiMainState(UiStateMachine& machine);

    void OnBattleButtonClicked();
    void OnTrainingClicked();
    /// Works through one pending thing: a running battle, a server notification, a kept league event, advice after a
    /// lost battle, or offers that the hub has not presented yet.
    void HandleNotifications();
    void ShowTournamentRewardNotification();
    void TryToMoveToTournamentState();
    /// The hub's left panel has opened.
    void ShowUiBlocker();
    void CloseLeftPanel();

protected:
    void Initialize() override;
    void OnLoaded() override;
    void OnEnter() override;
    void OnExit() override;

private:
    engine::Task<> ShowTournamentReward();
};

}  // namespace scorvex
