#pragma once

#include <string>
#include <vector>

#include "client/screens/leagues/league_unlock_cell.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/league_helper.h"
#include "engine/animation/animator.h"
#include "engine/ui/controls.h"

namespace scorvex {

class UiLeagueChangedState;
class UiLocalizationSetter;

/// The celebration of a new league: the badge animation over the city with the league's name under it, a skip button,
/// and at its reveal a close button over the screen.
class UiLeagueChangedCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void Hide() override;

    void OnClosePressed();
    void OnSkipPressed();
    void UpdateLeague();
    void UpdateScrolls(const std::string& unlockedId);
    void TryToChangeCloseButtonMode(bool state);

    const std::vector<LeagueUnlockData>& UnlockDatas() const { return unlockDatas_; }
    const std::string& LeagueUnlockedId() const { return leagueUnlockedId_; }
    LeagueUnlockReelScroll& UnlockList() const { return *leagueUnlockReelScroll_; }

private:
    void OnAnimationLoaded();
    void OnUiLeagueChangedEvent();

    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Button> fullScreenCloseButton_;
    engine::Handle<engine::Button> skipButton_;
    engine::Handle<LeagueUnlockReelScroll> leagueUnlockReelScroll_;
    /// The celebration's sparks; a layout may have none.
    engine::Handle<engine::Node> particleSystemRenderer_;
    engine::Handle<engine::Animator> animator_;
    /// "You are now in ..." under the badge, in the new league's own words.
    engine::Handle<UiLocalizationSetter> leagueName_;
    bool haveItemsToShow_ = false;
    bool onAnimationLoaded_ = false;
    bool onUnlockedEventReceived_ = false;
    std::vector<LeagueUnlockData> unlockDatas_;
    std::string leagueUnlockedId_;
};

}  // namespace scorvex
