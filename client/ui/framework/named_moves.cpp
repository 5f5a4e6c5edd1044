/*
 * Implements the moves that callers request by target screen. Each one stores its arguments in the
 * shared Parameters and then calls NamedMove, which finds the state by its class name and hands it
 * to MoveTo. The writes come first because an accepted move changes the current state and
 * publishes that change at once, so listeners must already find the new values. Parameters are
 * shared between screens, and one that a move does not write keeps the value of an earlier move.
 */
#include "client/ui/framework/state_machine.h"

namespace scorvex {

// These targets get no arguments, so a move to them leaves all parameters as they were. A screen
// that starts to need one should get it here as an argument, stored before NamedMove.
void UiStateMachine::MoveToUiMainState() { NamedMove<UiMainState>(); }
void UiStateMachine::MoveToUiDailyQuestState() { NamedMove<UiDailyQuestState>(); }
void UiStateMachine::MoveToUiTournamentState() { NamedMove<UiTournamentState>(); }
void UiStateMachine::MoveToUiRatingsState() { NamedMove<UiRatingsState>(); }
void UiStateMachine::MoveToUiCasinoWheelState() { NamedMove<UiCasinoWheelState>(); }
void UiStateMachine::MoveToUiSettingsState() { NamedMove<UiSettingsState>(); }
void UiStateMachine::MoveToUiWaitBattleState() { NamedMove<UiWaitBattleState>(); }
void UiStateMachine::MoveToUiBattleMatchmakingState() { NamedMove<UiBattleMatchmakingState>(); }
void UiStateMachine::MoveToUiBattlePrepareState() { NamedMove<UiBattlePrepareState>(); }
void UiStateMachine::MoveToUiSquadCarSelectState() { NamedMove<UiSquadCarSelectState>(); }
void UiStateMachine::MoveToUiTournamentAccountBuyState() { NamedMove<UiTournamentAccountBuyState>(); }
void UiStateMachine::MoveToUiTournamentGuaranteedRewardState() { NamedMove<UiTournamentGuaranteedRewardState>(); }
void UiStateMachine::MoveToUiLeagueChangedState() { NamedMove<UiLeagueChangedState>(); }
void UiStateMachine::MoveToUiCheatsState() { NamedMove<UiCheatsState>(); }
void UiStateMachine::MoveToUiAchievementsState() { NamedMove<UiAchievementsState>(); }

// The mode is shared with the squad, single and gang selections, so it is written on every such
// move; otherwise training would open with the mode of the screen visited before.
void UiStateMachine::MoveToUiTrainingState(GangScreenMode gangScreenMode, Shared<PlaycardData> playcardData) {
    Parameters.GangScreenMode.SetSilently(gangScreenMode);
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiTrainingState>();
}

// A null map is stored as well and replaces the map of an earlier move.
void UiStateMachine::MoveToUiGlobalMapState(const LocationMap* locationMap) {
    Parameters.LocationMap.SetSilently(locationMap);
    NamedMove<UiGlobalMapState>();
}

void UiStateMachine::MoveToUiBankState(BankMode bankMode, const SpecialOffer* specialOffer) {
    // Stored ahead of the page, so that an open bank reacting to the page change already finds the
    // right offer. The default null matters too: a plain move to the Gold page clears the offer
    // left by an earlier move to the SpecialOffer page.
    Parameters.SpecialOffer.SetSilently(specialOffer);
    // The open bank would refuse a move to itself; it follows the page parameter instead, so the currency buttons
    // above it still turn it to their page.
    if (IsCurrentState<UiBankState>()) return Parameters.BankMode.SetForced(bankMode);
    // Silent here, because the bank is not the current state and takes up the page when it is
    // entered.
    Parameters.BankMode.SetSilently(bankMode);
    NamedMove<UiBankState>();
}

// All three are written each time, nulls included, so that a lot shown earlier cannot linger
// beside the purchase or item shown now.
void UiStateMachine::MoveToUiBankItemInfoState(const ShopLot* shopLot, const InAppPurchase* inAppPurchase,
                                               Shared<ItemData> itemData) {
    Parameters.ShopLot.SetSilently(shopLot);
    Parameters.InAppPurchase.SetSilently(inAppPurchase);
    Parameters.ItemData.SetSilently(std::move(itemData));
    NamedMove<UiBankItemInfoState>();
}

// Uses the same parameter as the playcard experience screen. When one follows the other, the
// second call replaces the items of the first.
void UiStateMachine::MoveToUiRewardState(Shared<ItemsWithQuantity> itemsWithQuantity) {
    Parameters.ItemsWithQuantity.SetSilently(std::move(itemsWithQuantity));
    NamedMove<UiRewardState>();
}

void UiStateMachine::MoveToUiPlaycardExpState(Shared<ItemsWithQuantity> itemsWithQuantity) {
    Parameters.ItemsWithQuantity.SetSilently(std::move(itemsWithQuantity));
    NamedMove<UiPlaycardExpState>();
}

// Only the pointer is passed on, so the template has to outlive the screen that shows it.
void UiStateMachine::MoveToUiCarRewardState(const CarTemplate* carTemplate) {
    Parameters.CarTemplate.SetSilently(carTemplate);
    NamedMove<UiCarRewardState>();
}

// The start of this state's transition also empties the city resource cache, see ClearCaches in
// the state machine.
void UiStateMachine::MoveToUiBattleLoadingState(Shared<api::BattleInitializationEvent> battleInitializationEvent) {
    Parameters.BattleInitializationEvent.SetSilently(std::move(battleInitializationEvent));
    NamedMove<UiBattleLoadingState>();
}

void UiStateMachine::MoveToUiSingleDialogueState(const CharacterDialogue* characterDialogue) {
    Parameters.CharacterDialogue.SetSilently(characterDialogue);
    NamedMove<UiSingleDialogueState>();
}

// The name is taken by value and moved into the parameter, so a caller may pass a temporary.
void UiStateMachine::MoveToUiComicsState(std::string comicsName) {
    Parameters.ComicsName.SetSilently(std::move(comicsName));
    NamedMove<UiComicsState>();
}

// Mind the argument order: here the playcard comes before the mode, while MoveToUiGangState takes
// the mode before the playcard.
void UiStateMachine::MoveToUiSquadPlaycardSelectState(WeaponType weaponType, Shared<PlaycardData> playcardData,
                                                      GangScreenMode gangScreenMode) {
    Parameters.WeaponType.SetSilently(weaponType);
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.GangScreenMode.SetSilently(gangScreenMode);
    NamedMove<UiSquadPlaycardSelectState>();
}

// The slot is not written. After an equipment selection for slot 2, SlotId still holds 2 here, so
// this screen must not rely on it.
void UiStateMachine::MoveToUiUtilityItemSelectState(Shared<PlaycardData> playcardData, ItemType itemType) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.ItemType.SetSilently(itemType);
    NamedMove<UiUtilityItemSelectState>();
}

// Differs from the utility selection by the slot, which is written on every call and so always
// belongs to this playcard and item type.
void UiStateMachine::MoveToUiItemEquipmentSelectState(Shared<PlaycardData> playcardData, ItemType itemType,
                                                      std::int32_t slotId) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.ItemType.SetSilently(itemType);
    Parameters.SlotId.SetSilently(slotId);
    NamedMove<UiItemEquipmentSelectState>();
}

// Leaves SquadData alone, so a squad stored by an earlier single battle move is still there.
void UiStateMachine::MoveToUiSingleSelectState(const CampaignMission* campaignMission) {
    Parameters.CampaignMission.SetSilently(campaignMission);
    NamedMove<UiSingleSelectState>();
}

// Mission and squad travel together through the single battle screens: the playcard and car
// selections take both again, so that a way back to the preparation can pass on the same pair.
void UiStateMachine::MoveToUiSingleBattlePrepareState(const CampaignMission* campaignMission,
                                                      Shared<SquadData> squadData) {
    Parameters.CampaignMission.SetSilently(campaignMission);
    Parameters.SquadData.SetSilently(std::move(squadData));
    NamedMove<UiSingleBattlePrepareState>();
}

// Writes the most parameters of these moves. A new argument needs its own silent write before
// NamedMove, or the screen opens with whatever was stored last.
void UiStateMachine::MoveToUiSinglePlaycardSelectState(WeaponType weaponType, Shared<PlaycardData> playcardData,
                                                       const CampaignMission* campaignMission,
                                                       Shared<SquadData> squadData, GangScreenMode gangScreenMode) {
    Parameters.WeaponType.SetSilently(weaponType);
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.CampaignMission.SetSilently(campaignMission);
    Parameters.SquadData.SetSilently(std::move(squadData));
    Parameters.GangScreenMode.SetSilently(gangScreenMode);
    NamedMove<UiSinglePlaycardSelectState>();
}

// The weapon type and the playcard keep their earlier values, as choosing a car needs neither.
void UiStateMachine::MoveToUiSingleCarSelectState(const CampaignMission* campaignMission, Shared<SquadData> squadData) {
    Parameters.CampaignMission.SetSilently(campaignMission);
    Parameters.SquadData.SetSilently(std::move(squadData));
    NamedMove<UiSingleCarSelectState>();
}

void UiStateMachine::MoveToUiGangState(WeaponType weaponType, GangScreenMode gangScreenMode,
                                       Shared<PlaycardData> playcardData) {
    Parameters.WeaponType.SetSilently(weaponType);
    Parameters.GangScreenMode.SetSilently(gangScreenMode);
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiGangState>();
}

// This and the following playcard screens share one PlaycardData parameter. With two moves in a
// row, the second playcard is what remains, even while the first transition is still queued.
void UiStateMachine::MoveToUiPlaycardManagementState(Shared<PlaycardData> playcardData) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiPlaycardManagementState>();
}

void UiStateMachine::MoveToUiPlaycardUnlockedState(Shared<PlaycardData> playcardData) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiPlaycardUnlockedState>();
}

// The target is looked up by the name of the class, so the spelling has to stay the same in the
// class and in ui_states.def, which sets its creation order.
void UiStateMachine::MoveToUiPlaycardSrollState(Shared<PlaycardData> playcardData) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiPlaycardSrollState>();
}

void UiStateMachine::MoveToUiPlaycardLevelUpState(Shared<PlaycardData> playcardData) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiPlaycardLevelUpState>();
}

// Carries the whole list of upgrades and leaves PlaycardData untouched, unlike the move for a
// single level-up.
void UiStateMachine::MoveToUiPlaycardLevelUpListState(SharedList<const UpgradeTokenTemplate*> playcardUpgradeEvents) {
    Parameters.PlaycardUpgradeEvents.SetSilently(std::move(playcardUpgradeEvents));
    NamedMove<UiPlaycardLevelUpListState>();
}

void UiStateMachine::MoveToUiPlaycardSkinSelectState(Shared<PlaycardData> playcardData) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    NamedMove<UiPlaycardSkinSelectState>();
}

// The payment flag is shared with the weapon screen. Both moves write it, so a true from one
// cannot leak into the other.
void UiStateMachine::MoveToUiPlaycardInfoState(Shared<PlaycardData> playcardData, bool isPremiumPayment) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.IsPremiumPayment.SetSilently(isPremiumPayment);
    NamedMove<UiPlaycardInfoState>();
}

void UiStateMachine::MoveToUiWeaponInfoState(Shared<PlaycardData> playcardData, bool isPremiumPayment) {
    Parameters.PlaycardData.SetSilently(std::move(playcardData));
    Parameters.IsPremiumPayment.SetSilently(isPremiumPayment);
    NamedMove<UiWeaponInfoState>();
}

// The reward is shared, not copied, so later changes to the object show through the parameter.
void UiStateMachine::MoveToUiTournamentRewardState(Shared<api::PendingRewardInfo> pendingRewardInfo) {
    Parameters.PendingRewardInfo.SetSilently(std::move(pendingRewardInfo));
    NamedMove<UiTournamentRewardState>();
}

void UiStateMachine::MoveToUiLeagueRewardState(Shared<UiSeasonFinishedEvent> uiSeasonFinishedEvent) {
    Parameters.UiSeasonFinishedEvent.SetSilently(std::move(uiSeasonFinishedEvent));
    NamedMove<UiLeagueRewardState>();
}

// Stores the mission in the same parameter as the single battle screens, replacing the one chosen
// there.
void UiStateMachine::MoveToUiTutorialBattleState(const CampaignMission* campaignMission) {
    Parameters.CampaignMission.SetSilently(campaignMission);
    NamedMove<UiTutorialBattleState>();
}

}  // namespace scorvex
