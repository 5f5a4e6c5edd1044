#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/shared.h"
#include "client/battle/view/tutorial_battle_screen.h"
#include "client/screens/battle/battle_state_model.h"
#include "client/ui/framework/ui_state.h"
#include "engine/tasks/task.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/team_id.h"

namespace scorvex {

class BattleSceneController;
class GameWorld;
class PlaycardData;
class TacticalGameService;
class UiBattleAdditionalInfoCanvas;
class UiBattlePlaycardInfoCanvas;
class UiBattleStrategyCanvas;
struct AbilityHasBeenUsedEvent;
struct AbilityTemplate;
struct ActionPointsChangedEvent;
struct BattleCompletedEvent;
struct CommandExecutedEvent;
struct EntityHasMovedEvent;
struct PlaycardTemplate;
struct UiBattleCharacterGetDamageEvent;
struct UiBattleConfirmActionEvent;
struct UiBattleCurrentCharacterChangedEvent;
struct UiBattleEndTurnEvent;
struct UiBattleUpdateHudEvent;
struct UiBattleUpdateShootMarksEvent;
struct UiSetTemporaryInteractableEvent;
namespace api {
struct BattleHeartbeatEvent;
}

/// The screen of a running battle, from the moment its scene is ready until the battle is over. It is where the HUD
/// meets the battle: the HUD's buttons and card taps become calls on the battle view, the values that the HUD draws
/// are kept here (the HUD binds itself to them on entry), the battle's events keep them in step, and the state
/// decides when to leave for the rewards or the lost screen.
class UiBattleState : public UiState,
                      public UiBattleStateModel,
                      public IAnchorUiState,
                      public IBattleUiState,
                      public ISelfDrivenUiState,
                      public ITutorialBattleScreen {
public:
    explicit UiBattleState(UiStateMachine& machine);
    ~UiBattleState() override;

    /// The side whose turn it is.
    ReactiveProperty<TeamId> CurrentUiTeamId;

    // Leaving.

    void MoveToUiBattleLostState();
    void MoveToUiBattleRewardState(Shared<BattleCompletedEvent> completedEvent);
    void MoveToComicsState(std::string comicsName) override;
    /// The HUD and the round information play their way out, as for the move to the rewards.
    void HideInterface() override;
    /// The tutorial's dark dialogue.
    void ShowDialogue(std::string_view dialogueId, std::function<void()> onClosed) override;

    void UpdateEndTurnTimer(std::int32_t currentTurnTime, bool itsRealTime);
    /// Forgets how far the end of the mission has come, as leaving does.
    void Reset();

    // The debug kill mode.

    bool IsKillCheatEnabled() const;
    void KillCheatCmd(const BattleEntity& card);
    /// Once a frame, in a test build only: Left Alt holds the kill mode, F2 kills every opponent.
    void UpdateForCheat();

    // The choice of action.

    bool CanChangeActionType(ActionType type) const;
    bool TryToChangeActionType(ActionType type);
    void SelectFirstAvailableActionForSelectedPlaycard();
    bool CanSelectActionTypeFromGameDataSettings(ActionType type) const;
    static scorvex::ActionType ActionTypeConverter(ActionType type);

    // Cards.

    /// A request to select a card: a tap on it, or the state parameter. The view makes it current.
    void ChangePlaycardSelection(PlaycardSelection index, bool isMine);
    /// Applies a card that the view has made current.
    void PlaycardSelectionChanged(PlaycardSelection index, bool isMine);
    void ChangeOpponentSelection(PlaycardSelection index);
    bool CanSelectMyPlaycard() const { return IsMineTurnNow.Value(); }
    bool CanSelectOpponentPlaycard() const { return true; }
    const PlaycardTemplate* GetSelectedMyPlaycardTemplate() const;

    // Confirmation, the end of the turn and surrender.

    void UpdateCurrentSelectedAbility(Shared<Ability> ability);
    void UpdateCurrentSelectedUtility(Shared<Ability> ability);
    void CheckForSelfAbility();
    void CheckForSelfUtility();
    void ChangeWaitingForConfirm(bool value);
    void CancelWaitingForConfirmation();
    void SetCurrentTarget(BattleEntityRef target);
    /// The HUD's execute button.
    void ConfirmWaitingAction();
    bool TryEndTurn();
    void Surrender();

    // The end of the mission.

    void CompleteMission(const Shared<BattleCompletedEvent>& completedEvent);
    engine::Task<> WaitToEndMission(float timeOut);
    engine::Task<> EndMissionAnyway();
    engine::Task<> FinishWithoutTheRoom();

    // The values of the cards.

    void SetValuesFromData(bool forceUpdate);
    void SetMyPlaycards(bool forceUpdate);
    void SetOpponentsPlaycards(bool forUpdate);
    void CalculateHpValuesForCards(bool forceReset);
    void UpdateMyPlaycardsForUi();
    void UpdateMyAbilitiesParameters(PlaycardSelection index);
    void UpdateMyPlaycardAction(const BattleEntity* card);

    // What the state holds, for the tutorial and the tests.

    const BattleEntityRef& SelectedTarget() const { return selectedTarget_; }
    std::int32_t IndexOfOwnTargetWaiting() const { return indexOfPlaycardSelectedForAbilityAndWaitining_; }
    bool IsBattleCompleteEventCome() const { return battleCompleteEventIsCome_; }
    bool IsMissionFinished() const { return isMissionFinished_; }
    const Shared<BattleCompletedEvent>& StoredCompletedEvent() const { return battleCompletedEvent_; }
    /// The view of the battle, when it is the scene controller.
    BattleSceneController* View() const;

protected:
    void Initialize() override;
    void OnEnter() override;
    void OnExit() override;
    void OnExitForCanvases() override;
    /// The client's session is live; requests made without one are ignored.
    virtual bool IsConnected() const;

private:
    void Subscribe();
    void WireHud(UiBattleStrategyCanvas& hud);
    void ShowPlaycardInfo(std::int32_t index, bool isMine);

    // The events.
    void OnMissionCanceled();
    void OnCommandExecuted(const CommandExecutedEvent& event);
    void OnBattleCompleted(const BattleCompletedEvent& event);
    void OnUiBattleComplete();
    void OnHeartbeat(const api::BattleHeartbeatEvent& event);
    void OnEndTurn(const UiBattleEndTurnEvent& event);
    void OnCurrentCharacterChanged(const UiBattleCurrentCharacterChangedEvent& event);
    void OnUpdateHud(const UiBattleUpdateHudEvent& event);
    void OnShootMarks(const UiBattleUpdateShootMarksEvent& event);
    void OnDamage(const UiBattleCharacterGetDamageEvent& event);
    void OnTemporaryInteractable(const UiSetTemporaryInteractableEvent& event);
    void OnConfirmAction(const UiBattleConfirmActionEvent& event);
    void OnActionPoints(const ActionPointsChangedEvent& event);
    void OnEntityMoved(const EntityHasMovedEvent& event);
    void OnAbilityUsed(const AbilityHasBeenUsedEvent& event);
    engine::Task<> RestoreInteractable(float seconds);
    engine::Task<> CheatLoop();

    // Reads.
    TacticalGameService& Tactical() const;
    /// The HUD, once it is loaded.
    UiBattleStrategyCanvas* Hud() const;
    scorvex::GameWorld* BattleWorld() const;
    const scorvex::GameData& Data() const;
    BattleEntityRef FindPlaycard(std::int32_t id) const;
    std::optional<std::int32_t> MyIndexOf(std::int32_t id) const;
    std::optional<std::int32_t> OpponentIndexOf(std::int32_t id) const;
    std::int32_t SelectedIndex() const { return static_cast<std::int32_t>(MyPlaycardSelection.Value()); }
    const Ability* AbilityAt(const std::map<std::int32_t, Shared<Ability>>& abilities, std::int32_t index) const;
    /// None for no ability; an ability whose template the game data lacks fails, naming its id.
    const AbilityTemplate* TemplateOf(const Ability* ability) const;
    bool IsSelfTargeted(const Ability* ability) const;
    PlaycardActionState ActionsOf(const BattleEntity& card, std::int32_t index) const;
    Shared<PlaycardData> ViewModelOf(const BattleEntity& card) const;
    std::int32_t TurnSeconds() const;
    void AnnounceAShortTurn(TimeSpan turn);

    std::map<std::int32_t, BattleEntityRef> myBattleEntityByIndex_;
    std::map<std::int32_t, BattleEntityRef> opponentBattleEntityByIndex_;
    std::map<std::int32_t, std::int32_t> myPlaycardIndexById_;
    std::map<std::int32_t, std::int32_t> opponentBattlePlacardCardsById_;
    std::map<std::int32_t, Shared<Ability>> attackAbilitiesBySquadIndex_;
    std::map<std::int32_t, Shared<Ability>> activeAbilitiesBySquadIndex_;
    std::map<std::int32_t, Shared<Ability>> utilityAbilitiesBySquadIndex_;
    std::optional<engine::Task<>> timer_;
    std::optional<engine::Task<>> updateTimer_;
    std::optional<engine::Task<>> endMission_;
    std::optional<engine::Task<>> finishing_;
    std::optional<engine::Task<>> withoutTheRoom_;
    bool battleCompleteEventIsCome_ = false;
    bool isMissionFinished_ = false;
    Shared<BattleCompletedEvent> battleCompletedEvent_;
    BattleEntityRef selectedTarget_;
    bool killCheatEnabled_ = false;
    std::int32_t indexOfPlaycardSelectedForAbilityAndWaitining_ = -1;
    /// The player's turn has begun, and the server has not yet said how long it is.
    bool isTurnLengthAwaited_ = false;
    /// What the last heartbeat of the player's turn on show left of it.
    std::optional<TimeSpan> lastHeartbeatLeft_;
};

}  // namespace scorvex
