#include "client/ui/screens/battle/battle_registration.h"

#include "client/ui/screens/battle/battle_cards.h"
#include "client/ui/screens/battle/battle_end_animations.h"
#include "client/ui/screens/battle/battle_hud_canvas.h"
#include "client/ui/screens/battle/battle_playcard_info_canvas.h"
#include "client/ui/screens/battle/battle_prepare_canvas.h"
#include "client/ui/screens/battle/reward_receipts.h"
#include "client/ui/screens/battle/round_info_canvas.h"
#include "client/ui/screens/battle/start_single_battle_canvas.h"
#include "client/ui/screens/battle/tribe_bonuses.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterBattleScreenComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiBattlePlaycardCard, UiBattlePlaycardTypes, UIBattlePlaycardStatus, UiCommonBattleCanvas,
                 UiBattleStrategyCanvas>();
    registry.Add<UiBattleAdditionalInfoCanvas, UIBattleRoundAbilityInfoElement, UiBattlePrepareTribeBonuses>();
    registry.Add<UiScoreReceivedCanvas>();
    registry.Add<UiBattlePlaycardInfoCanvas, UiBattlePlaycardEffectStatusElement>();
    registry.Add<UiBattlePrepareCanvas, UiBattlePreparePlaycardElement, UiBattlePrepareCarElement>();
    registry.Add<UiStartSingleBattleCanvas>();
    registry.Add<UiWinSceneAnimator, UiHandAnimator, UiSkullAnimator, UiWinAnimation, UiLoseAnimation>();
}

}  // namespace scorvex
