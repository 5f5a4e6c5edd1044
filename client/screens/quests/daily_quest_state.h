#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiDailyQuestsCanvas;

/// The daily quests between the city and the top panel. A claim may lead to the bank or to the reward.
class UiDailyQuestState final : public UiState, public IPreloadedUiState {
public:
    explicit UiDailyQuestState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiDailyQuestsCanvas, UiTopPanelCanvas>(),
                  Classes<UiBankState, UiRewardState>()) {}

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
