/*
 * Fills the labels with a round's number and bonuses, then starts a timer that empties them and
 * hides the canvas. Leaving the state empties the labels at once, without waiting for that timer.
 */
#include "client/screens/battle/round_info_screen_canvas.h"

#include "base/composite_format.h"
#include "client/ui/framework/ui_state.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBattleRoundInfoScreenCanvas, UiCanvas, roundLabel_, bonusesLabel_)

void UiBattleRoundInfoScreenCanvas::SetData(std::int32_t roundNumber,
                                            const std::optional<std::vector<std::optional<std::string>>>& bonuses) {
    roundLabel_->Text = Format("Round {0}", roundNumber);
    // Cleared first, so that an absent list does not leave the previous round's bonuses on show.
    bonusesLabel_->Text.clear();
    if (bonuses) {
        bonusesText_.clear();
        for (const auto& bonus : *bonuses) {
            // Each present bonus ends its own line: "A", an absent entry and "B" give "A\nB\n".
            if (bonus) bonusesText_ += *bonus + "\n";
        }
        bonusesLabel_->Text = bonusesText_;
    }
    WaitAndHide().Forget();
}

engine::Task<> UiBattleRoundInfoScreenCanvas::WaitAndHide() {
    co_await engine::WaitSeconds(TimeToWaitBeforeHide);
    roundLabel_->Text.clear();
    bonusesLabel_->Text.clear();
    Hide();
}

void UiBattleRoundInfoScreenCanvas::EnterToState(UiState& uiState) {
    if (uiState.IsExactly<UiBattleState>()) OverrideTransitionType(CanvasTransitionType::Hide);
}

void UiBattleRoundInfoScreenCanvas::ExitFromState(UiState& /*state*/) {
    roundLabel_->Text.clear();
    bonusesLabel_->Text.clear();
}

}  // namespace scorvex
