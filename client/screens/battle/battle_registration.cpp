/*
 * Lists the component types and the states around a battle and hands them to the engine's
 * component registry and the interface's state table. The two functions are independent of each
 * other and keep no state of their own.
 */
#include "client/screens/battle/battle_registration.h"

#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/battle_end_animations.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/screens/battle/battle_lost_states.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_prepare_screen_canvas.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/main_loading_state.h"
#include "client/screens/battle/reward_receipts.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/battle/round_info_screen_canvas.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/battle/status_popup.h"
#include "client/screens/battle/tribe_bonuses.h"
#include "client/ui/framework/state_machine.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

// Types are grouped by the screen they serve. A new canvas or element for these screens belongs in
// the group of its screen.
void RegisterBattleScreenComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiBattlePlaycardCard, UiBattlePlaycardTypes, UIBattlePlaycardStatus, UiCommonBattleCanvas,
                 UiBattleStrategyCanvas>();
    registry.Add<UiBattleAdditionalInfoCanvas, UIBattleRoundAbilityInfoElement, UiBattlePrepareTribeBonuses>();
    registry.Add<UiScoreReceivedCanvas>();
    registry.Add<UiBattlePlaycardInfoCanvas, UiBattlePlaycardEffectStatusElement>();
    registry.Add<UiStatusPopUp, UiStatusTextComponent, UiStatusNameComponent, UiStatusDescriptionComponent,
                 UiStatusTypeTextComponent>();
    registry.Add<UiBattlePrepareCanvas, UiBattlePreparePlaycardElement, UiBattlePrepareCarElement>();
    registry.Add<UiStartSingleBattleCanvas>();
    registry.Add<UiBattlePrepareScreenCanvas>();
    // BattleEndAnimationHelper looks up UiWinAnimation and UiLoseAnimation on the object it
    // instantiates, and does without the animation when the component is not found.
    registry.Add<UiWinSceneAnimator, UiHandAnimator, UiSkullAnimator, UiWinAnimation, UiLoseAnimation>();
    registry.Add<UiTutorialSkullReward>();
    registry.Add<UiBattleResultsLanguageSetterController, UiMainBattleLostAdviceCanvas,
                 UiItemIconForLoseScreenComponent, UiLoadingTextAdvice, UiBattleRoundInfoScreenCanvas>();
}

// The order here does not set the order of the screens, which UiBattleRewardChainState::Decide
// chooses. UiComicsState and UiTournamentRatingState, which that chain can also move to, are not
// added here.
void RegisterBattleResultStates(UiStateTable& states) {
    states.Add<UiBattleRewardState>();
    states.Add<UiBattleRewardStateScore>();
    states.Add<UiBattleRewardStatePlaycardExperience>();
    states.Add<UiBattleRewardStateRewards>();
    states.Add<UiBattleLoseAdviceState>();
    states.Add<UiBattleLostState>();
    states.Add<UiMainLoadingState>();
}

}  // namespace scorvex
