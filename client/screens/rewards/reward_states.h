#pragma once

#include "base/shared.h"
#include "client/ui/framework/ui_state.h"
#include "engine/tasks/task.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class UiCarRewardCanvas;
class UiLeagueReward;
class UiRewardReceivedCanvas;
class UiSkipCanvas;
struct UiSeasonFinishedEvent;

/// What the player has just received. Each close shows the next queued car, else the next queued playcard, else the
/// experience waiting, else goes back; a new outfit may offer a visit to its fighter.
class UiRewardState final : public UiState, public IThroughUiState, public ITutorialIgnoreState {
public:
    explicit UiRewardState(UiStateMachine& machine);

    const Shared<scorvex::ItemsWithQuantity>& ItemsWithQuantity() const;

    void NextStatePressed() { Close(); }
    void SkipPressed() { Close(); }
    void Close();
    engine::Task<> TryToShowSkinPopUp();

protected:
    void OnLoaded() override;
};

/// A car that has just arrived, on its own.
class UiCarRewardState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiCarRewardState(UiStateMachine& machine);
};

/// The end of a season: the league reached and what it brings.
class UiLeagueRewardState final : public UiState,
                                  public IDisposableUiState,
                                  public IThroughUiState,
                                  public ITutorialIgnoreState {
public:
    explicit UiLeagueRewardState(UiStateMachine& machine);

    const Shared<scorvex::UiSeasonFinishedEvent>& UiSeasonFinishedEvent() const;
};

}  // namespace scorvex
