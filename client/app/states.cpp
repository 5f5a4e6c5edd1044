/*
 * Builds the table of screens that the UI state machine can enter. Some screens are added here by
 * type, while others come in groups through Register functions that get the same table by
 * reference. The UI layer calls RegisterStates in CreateRoots and hands the result to the new
 * UiStateMachine, so the table has to be complete when this function returns.
 */
#include "client/app/application.h"
#include "client/screens/achievements/achievements_state.h"
#include "client/screens/bank/bank_registration.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_registration.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/battle/tutorial_battle_state.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/quests/daily_quest_state.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/screens/settings/settings_state.h"
#include "client/screens/support/contact_support_state.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/screens/training/training_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popups_state.h"

namespace scorvex {

/// One line a screen, in the order of ui_states.def. A move to a screen that is not here is refused and logged.
UiStateTable RegisterStates() {
    UiStateTable states;
    // A group is added as a whole at the point of its call, so moving such a line moves all its
    // screens within the order.
    RegisterHubStates(states);
    // Add gets nothing but the type. A new screen therefore takes its header above and one line
    // here, at its place in the order.
    states.Add<UiTrainingState>();
    states.Add<UiGlobalMapState>();
    states.Add<UiCheatsState>();
    states.Add<UiAchievementsState>();
    states.Add<UiSingleSelectState>();
    RegisterBankStates(states);
    // The battle's screens are not kept together: loading comes here, squad selection and
    // preparation further down, and the battle itself near the end. A new one belongs at its place
    // in the list, not beside its relatives.
    RegisterBattleLoadingStates(states);
    states.Add<UiCasinoWheelState>();
    RegisterRewardStates(states);
    states.Add<UiContactSupportState>();
    states.Add<UiSettingsState>();
    states.Add<UiRatingsState>();
    states.Add<UiDailyQuestState>();
    states.Add<UiLeagueChangedState>();
    states.Add<UiTournamentState>();
    states.Add<UiTournamentRewardState>();
    states.Add<UiTournamentAccountBuyState>();
    states.Add<UiTournamentGuaranteedRewardState>();
    states.Add<UiTournamentRatingState>();
    states.Add<UiGangState>();
    states.Add<UiPlaycardManagementState>();
    states.Add<UiPlaycardLevelUpState>();
    states.Add<UiPlaycardUnlockedState>();
    states.Add<UiPlaycardSrollState>();
    states.Add<UiPlaycardSkinSelectState>();
    states.Add<UiPlaycardLevelUpListState>();
    states.Add<UiPlaycardExpState>();
    states.Add<UiPlaycardInfoState>();
    states.Add<UiWeaponInfoState>();
    states.Add<UiItemEquipmentSelectState>();
    states.Add<UiComicsState>();
    states.Add<UiSingleDialogueState>();
    states.Add<UiSquadPlaycardSelectState>();
    states.Add<UiSquadCarSelectState>();
    states.Add<UiUtilityItemSelectState>();
    states.Add<UiSingleBattlePrepareState>();
    states.Add<UiSinglePlaycardSelectState>();
    states.Add<UiSingleCarSelectState>();
    states.Add<UiPopupsState>();
    states.Add<UiBattleState>();
    RegisterTutorialBattleStates(states);
    RegisterBattleResultStates(states);
    // Returned by value: the caller owns the table, and another call would build a new one from
    // scratch.
    return states;
}

}  // namespace scorvex
