#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/reactive.h"
#include "base/subscription.h"
#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/battle_state_model.h"
#include "client/screens/battle/battle_view_subscriptions.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class CameraControl;
class PlaycardData;
class UiButton;

/// The screen over a running battle: both teams' cards, the selected fighter's actions with their counters, the
/// action points, the confirm button, the turn timer, end turn, zoom and surrender. It keeps no game state: it
/// mirrors the battle screen's values (`Subscribe`) and reports the player's taps as commands.
class UiCommonBattleCanvas : public UiCanvas {
public:
    std::string GetAbilityIconPath(const Ability* ability) const;
    std::string GetUtilityIconPath(const Ability* ability) const;
    using ActionType = UiBattleStateModel::ActionType;
    using PlaycardSelection = UiBattleStateModel::PlaycardSelection;
    using PlaycardActionState = UiBattleStateModel::PlaycardActionState;

    enum class ActionActiveStatusUiButton : std::int32_t { Locked, Unselected, Selected };
    /// The action buttons, in the panel's order.
    static constexpr ActionType ActionKeys[] = {ActionType::Move, ActionType::Attack, ActionType::Ability,
                                                ActionType::Utility};
    struct PlaycardSelectionOnTurn {
        PlaycardSelection playcardSelection{};
        bool IsMineTurn = false;
    };
    /// One card slot, handed to every handler of that slot.
    struct AdvancedInt {
        std::int32_t Index = 0;
    };

    /// What `Subscribe` starts with, and what a battle's end leaves.
    static constexpr std::int32_t UnknownTurnSeconds = 1000;
    /// How far past its end a turn is ended from here.
    static constexpr double EndTurnGraceSeconds = 2.0;
    /// How long a held clock stays held with no heartbeat to hold it (they come every second): after that it runs by
    /// itself, as while the server is away.
    static constexpr double HeldClockLapseSeconds = 2.0;

    static const RecordType& Table();

    UiCommonBattleCanvas();

    void EachSecondUpdate() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void UpdateLocalization() override;
    void OnLateUpdate() override;

    // What the battle screen calls.

    /// Fills a row. Without both lists the small ability and utility marks are left as they are.
    void SetPlaycards(const std::vector<Shared<PlaycardData>>& playcardData,
                      const std::vector<Shared<Ability>>& ability, const std::vector<Shared<Ability>>& utility,
                      bool isMine);
    /// Binds the canvas to the battle screen's values, which brings every part of it up to date.
    void Subscribe(const UiBattleStateModel& uiBattleState);
    /// Ends what `Subscribe` started, as the battle view's end does.
    void Unsubscribe();
    void UpdateEndTurnTimer(std::int32_t turnTimeTotalSeconds, bool itsRealTime);
    void UpdateTimer();
    /// Whether the server holds the player's clock at the start of the turn (it gives the view time to play the
    /// opponent's moves, and starts it at the player's first action at the latest): the caption says so, since a
    /// clock that does not move reads as frozen. Each heartbeat that holds it says so again.
    void ShowTurnClockHeld(bool held);
    void UpdatePlaycardTargetMode(bool isTarget, bool isMine, std::int32_t index);
    void ResetTargetMode();

    // The player's taps.

    ReactiveCommand<> attackButtonReactiveCommand;
    ReactiveCommand<> moveButtonReactiveCommand;
    ReactiveCommand<> abilityButtonReactiveCommand;
    ReactiveCommand<> utilityButtonReactiveCommand;
    ReactiveCommand<> zoomOutButtonReactiveCommand;
    ReactiveCommand<> zoomInButtonReactiveCommand;
    ReactiveCommand<> endTurnButtonReactiveCommand;
    ReactiveCommand<> runAwayButtonReactiveCommand;
    ReactiveCommand<> executeButtonReactiveCommand;
    ReactiveCommand<std::int32_t> myPlaycardPressedReactiveCommand;
    ReactiveCommand<std::int32_t> opponentPlaycardPressedReactiveCommand;
    ReactiveCommand<std::int32_t> opponentPlaycardInfoPressedReactiveCommand;
    ReactiveCommand<std::int32_t> myPlaycardInfoPressedReactiveCommand;

    /// The surrender question; a yes executes `runAwayButtonReactiveCommand`.
    engine::Task<> OnBackButtonClicked();
    /// What a surrender now would cost in score: 0 when it costs nothing.
    std::int32_t SurrenderScoreLoss() const;

    // What it shows, for the battle screen's tests and the tutorial.

    UiBattlePlaycardCard& MyCard(std::size_t slot) const { return *myPlaycards_.at(slot); }
    UiBattlePlaycardCard& OpponentCard(std::size_t slot) const { return *opponentPlaycards_.at(slot); }
    UiBattlePlaycardTypes& MyCardTypes(std::size_t slot) const { return *myPlaycardsTypes_.at(slot); }
    UIBattlePlaycardStatus& MyCardStatus(std::size_t slot) const { return *myBattlePlaycardStatuses_.at(slot); }
    UIBattlePlaycardStatus& OpponentCardStatus(std::size_t slot) const {
        return *opponentBattlePlaycardStatuses_.at(slot);
    }
    std::size_t MySlotCount() const { return myPlaycards_.size(); }
    std::int32_t OpponentPlaycardsCount() const { return opponentPlaycardsCount_; }
    ActionActiveStatusUiButton ButtonStatus(ActionType type) const { return buttonsStatus_.at(type); }
    const UiPlayCardStatus* EffectStatusOf(std::int32_t index) const;
    std::int32_t SelectedMyPlaycard() const { return selectedMyPlaycard_; }
    std::int32_t LastActive() const { return lastActive_; }
    bool SelectedAbilityIsAttackType() const { return selectedAbilityIsAttackType_; }
    DateTime EndTurnTime() const { return endTurnTime_; }
    engine::Node& Node(const char* path) const;

private:
    void OnCreated() override;
    /// The camera of the battle on show, if any.
    CameraControl* BattleCamera() const;
    void ShowRunAwayButton();

    // The action panel.
    void UpdateActionButtonsUi();
    void LockActionTypeButton(ActionType type);
    void UnLockActionTypeButton(ActionType type);
    void SelectActionType(ActionType type);
    void UpdateActionButtonsStatusForSelected();
    void LockUiStatus(bool status);
    void TryToPressMoveButton(const UiPlayCardStatus& status);
    void TryToPressAttackButton(const UiPlayCardStatus& status);
    void TryToPressAbilityButton(const UiPlayCardStatus& status);
    void TryToPressUtilityButton(const UiPlayCardStatus& status);
    void ShowPopUp(const std::string& textToShow, engine::Node& parent);
    void AbilityChargesChanged(AdvancedInt slot, std::int32_t value);
    void AbilityCoolDownChanged(AdvancedInt slot, std::int32_t value);
    void UtilityChargesChanged(AdvancedInt slot, std::int32_t value);
    void UtilityCoolDownChanged(AdvancedInt slot, std::int32_t value);
    void AttackCoolDownChanged(AdvancedInt slot, std::int32_t value);
    void UpdateMyPlaycardActionState(AdvancedInt slot, PlaycardActionState state);
    void EffectStatusOfCurrentSelectedCardChanged(AdvancedInt slot, const std::vector<EffectStatus>& statuses);
    void UpdateAttackCoolDown(std::int32_t value);
    void UpdateAbilityCoolDown(std::int32_t value);
    void UpdateUtilityCoolDown(std::int32_t value);
    void UpdateUtilityCharges(std::int32_t value);
    void UpdateAbilityIcon(const Ability* ability);
    void UpdateUtilityIcon(const Ability* ability);
    void AttackSelected(const BattleEntity* entity);
    void MoveSelected(const BattleEntity* entity);
    void UpdateAbilityPopUp(const Ability* ability);
    /// What the player does next with the ability or item: choose its target, or only confirm one that takes none.
    std::string ChoiceLabel(const Ability* ability, const std::string& chooseTarget) const;
    void SetSelectedPopUpValues(const std::string& title, const std::string& description);
    void ChangeSelectedPopUpState(bool state);
    void UpdateActionTypeLabels(const std::string& text);
    void UpdateActionPointsGlow(std::int32_t haveFreeActionPoints, ActionType actionType);
    void UpdateConfirmState(bool state);
    void SelectedEntityChanged(const BattleEntity* entity);
    void RefreshSmallIcons(std::int32_t index);
    UiPlayCardStatus& Entry(std::int32_t index) { return uiEffectStatusByIndex_[index]; }
    void UpdateBadge(engine::Node& container, const std::vector<engine::Handle<engine::Label>>& labels, bool shown,
                     const std::string& text) const;

    // The cards and the turn.
    void MinePlaycardSelectionChanged(PlaycardSelection selection);
    void OpponentPlaycardSelectionChanged(PlaycardSelectionOnTurn selection);
    void TurnOwnerChanged(bool isMineTurn);
    void UpdateTimerCaption();
    void UpdatePlaycardHealth(std::int32_t currentHp, bool isMine, AdvancedInt index);
    void UpdatePlaycardArmor(std::int32_t currentArmor, bool isMine, AdvancedInt index);
    void UpdateMaxHealth(std::int32_t maxHp, bool isMine, AdvancedInt index);
    void OnPlaycardEffectStatusChanged(AdvancedInt index, const std::vector<EffectStatus>& statuses, bool isMine);
    void MyPlaycardPressed(std::int32_t index, bool infoMode);
    void OpponentPlaycardPressed(std::int32_t index, bool infoMode);
    void ActionTypeChanged(ActionType actionType);
    void UpdateTurnTimerLabel(const std::string& value);
    bool IsCampaignMission() const;
    bool IsOpponentSlotUsed(std::int32_t index) const { return index >= 0 && index < opponentPlaycardsCount_; }

    engine::Handle<engine::Node> fullscreenButton_;
    engine::Handle<UiButton> attackButton_;
    engine::Handle<UiButton> moveButton_;
    engine::Handle<UiButton> abilityButton_;
    engine::Handle<UiButton> utilityButton_;
    engine::Handle<UiButton> zoomButton_;
    engine::Handle<UiButton> endTurnButton_;
    engine::Handle<UiButton> runAwayButton_;
    engine::Handle<UiButton> executeButton_;
    std::vector<engine::Handle<engine::Graphic>> actionPoints_;
    std::vector<engine::Handle<engine::Graphic>> actionPointGlows_;
    std::vector<engine::Handle<UiBattlePlaycardCard>> myPlaycards_;
    std::vector<engine::Handle<UiBattlePlaycardCard>> opponentPlaycards_;
    std::vector<engine::Handle<UiBattlePlaycardTypes>> myPlaycardsTypes_;
    std::vector<engine::Handle<UIBattlePlaycardStatus>> myBattlePlaycardStatuses_;
    std::vector<engine::Handle<UIBattlePlaycardStatus>> opponentBattlePlaycardStatuses_;
    std::vector<engine::Handle<engine::Label>> selectedActionTypeLabels_;
    engine::Handle<engine::Label> selectedPopUpTitleLabel_;
    engine::Handle<engine::Label> selectedPopUpDescriptionLabel_;
    engine::Handle<engine::Node> selectedPopUpContainer_;
    engine::Color buttonSelectedColor_ = engine::Color::White();
    engine::Color buttonUnSelectedColor_ = engine::Color::White();
    engine::Color buttonLockedColor_ = engine::Color::White();
    engine::Color buttonLockedIconColor_ = engine::Color::White();
    engine::Color buttonUnLockedIconColor_ = engine::Color::White();
    engine::Handle<engine::Image> attackButtonIcon_;
    engine::Handle<engine::Image> moveButtonIcon_;
    engine::Handle<engine::Image> abilityButtonIcon_;
    engine::Handle<engine::Image> utilityButtonIcon_;
    engine::Handle<engine::Node> actionsContainer_;
    engine::Handle<engine::Node> executeContainer_;
    engine::Handle<engine::Node> abilityContainer_;
    std::vector<engine::Handle<engine::Label>> battleTimerLabel_;
    std::vector<engine::Handle<engine::Label>> battleTimer_;
    engine::Handle<engine::Node> utilityCoolDownContainer_;
    engine::Handle<engine::Node> abilityCoolDownContainer_;
    engine::Handle<engine::Node> utilityChargesContainer_;
    engine::Handle<engine::Node> attackCoolDownContainer_;
    std::vector<engine::Handle<engine::Label>> utilityCoolDownLabels_;
    std::vector<engine::Handle<engine::Label>> abilityCoolDownLabels_;
    std::vector<engine::Handle<engine::Label>> utilityChargesLabels_;
    std::vector<engine::Handle<engine::Label>> attackCoolDownLabels_;

    engine::Graphic* attackButtonBackGround_ = nullptr;
    engine::Graphic* moveButtonBackGround_ = nullptr;
    engine::Graphic* abilityButtonBackGround_ = nullptr;
    engine::Graphic* utilityButtonBackGround_ = nullptr;
    std::map<ActionType, ActionActiveStatusUiButton> buttonsStatus_;
    std::int32_t opponentPlaycardsCount_ = 0;
    std::int32_t selectedMyPlaycard_ = 0;
    std::map<std::int32_t, UiPlayCardStatus> uiEffectStatusByIndex_;
    bool selectedAbilityIsAttackType_ = false;
    DateTime endTurnTime_ = DateTime::MaxValue;
    std::int32_t lastActive_ = -1;
    /// The surrender button is wanted by the action type; it stays away while its question is open, where a press on
    /// its dimmed copy under the question would only close the question.
    bool runAwayWanted_ = false;
    bool surrenderAsked_ = false;

    /// What was last asked of the battle screen, for the handlers that read it.
    const UiBattleStateModel* state_ = nullptr;
    /// The player's slots that have a fighter; the others stay hidden and unbound.
    std::int32_t myPlaycardsCount_ = 0;
    bool isMineTurn_ = false;
    bool isTurnClockHeld_ = false;
    /// When a heartbeat last held the clock.
    DateTime clockHeldAt_;
    BattleViewSubscriptions battleSubscriptions_;
    SubscriptionBag cardSubscriptions_;
};

/// The battle screen's canvas as it is loaded.
class UiBattleStrategyCanvas final : public UiCommonBattleCanvas {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
