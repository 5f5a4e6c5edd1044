#pragma once

#include <string>

#include "client/ui/framework/ui_state.h"
#include "client/ui/popups/popup_blob.h"
#include "engine/ui/controls.h"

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
    /// Shows the top panel's blocker behind the left panel, which a press beside the panel closes.
    void ShowUiBlocker();
    /// Closes the menu of the left panel.
    void CloseLeftPanel();

protected:
    void Initialize() override;
    void OnLoaded() override;
    void OnEnter() override;
    void OnExit() override;

private:
    // What the hub's other buttons do.
    void OpenLeftPanel();
    /// To the bank's running offers when one is new, else to its gold.
    void OpenBank();
    void OnSocialButtonClicked() { OpenBank(); }
    /// To the bank with the offer that the promo button shows.
    void OnPromoClicked();
    void OpenSettings();
    void OnLeaguesClicked();
    void OnTournamentsClicked();
    /// A tooltip beside the button, for a feature that is not open yet.
    void ExplainLocked(const std::string& text, PopUpPosition side, engine::Button& button, engine::Vec3 offset);

    engine::Task<> ShowTournamentReward();
};

}  // namespace scorvex
