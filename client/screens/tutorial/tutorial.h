#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reactive.h"
#include "client/screens/tutorial/battle_step.h"
#include "engine/core/owner.h"
#include "engine/tasks/task.h"

namespace scorvex {

class CoreService;
class GameLog;
class GameWorld;
class UiBattleState;
class UiGameAction;
class UiStateMachine;
class UiService;
class UiState;
class UiTutorialStep;
class UiTutorialUi;
struct CommandExecutedEvent;
struct UiTutorialEvent;
struct GameAction;

/// The tutorial's director. In the offline tutorial battles it follows the battle script: after every command it
/// finds the step that the battle is in, lets the player give only that step's command, and shows its dialogues and
/// the control or cell to use next. In the city it leads the player through its steps, one at a time, up to the first
/// upgrade of a playcard. It also tells the rest of the client whether the tutorial runs.
class UiTutorial final : public engine::Owner {
public:
    /// Those that are played offline, in the order of the story.
    static constexpr std::string_view FirstMission = "TutorialMission1";
    static constexpr std::string_view SecondMission = "TutorialMission3";

    explicit UiTutorial(UiService& uiService);
    ~UiTutorial() override;

    /// While a tutorial battle, its loading or its result is on screen.
    bool IsTutorial() const;
    void SetIsTutorial(bool value) { isTutorial_ = value; }
    /// The flag alone, whatever is on screen.
    bool IsTutorialOn() const { return isTutorial_; }
    static bool IsTutorialCompleted(const GameWorld* gameWorld);
    static bool IsFirstBattleFinished(const CoreService* coreService);

    void Init();
    void StartTutorial();
    void StartTutorialMission(std::string_view mapId);
    /// Completes what the tutorial would have: both tutorial missions with their rewards, and the first upgrade.
    void SkipTutorial();
    void StopTutorial() { isTutorial_ = false; }
    void UpdateTutorialUi();
    void OnEvent(const UiTutorialEvent& event);
    void OnTacticalCommandExecutedEvent(const CommandExecutedEvent& commandExecutedEvent);
    /// Finds the step that the battle is in after a command, and lets the player give only its command.
    void ChooseBattleStep();
    void ShowAction();
    void OnUpgradePlaycardCommandEvent(const CommandExecutedEvent& commandExecutedEvent);
    void SetTutorialSteps() { battleSteps_ = TutorialBattleScript(); }

    UiTutorialUi* TutorialUi() const { return tutorialUi_.get(); }
    void SetTutorialUi(std::unique_ptr<UiTutorialUi> tutorialUi);
    bool IsBlocked() const;
    bool IsInited() const { return isInited_; }
    /// The city's steps in their order; none before the overlay could be built.
    const std::vector<std::unique_ptr<UiTutorialStep>>& Steps() const { return steps_; }
    UiTutorialStep* CurrentStep() const { return currentStep_; }
    bool IsSubscribed() const { return !subscribers_.empty(); }
    const std::vector<UiTutorialBattleStep>& BattleSteps() const { return battleSteps_; }
    /// The step that the battle is in, and the game action that it allows; none between steps.
    const UiTutorialBattleStep& CurrentBattleStep() const { return currentBattleStep_; }
    const GameAction* CurrentBattleAction() const { return currentBattleAction_; }
    bool IsDialogActive() const { return dialogIsActive_; }

private:
    GameLog& Log() const;
    UiStateMachine& Machine() const;
    /// The running battle's screen, or null.
    UiBattleState* BattleState() const;
    /// Builds the overlay on the top panel when it is missing and the panel is open.
    bool TryBuildOverlay();
    void HideOverlay();
    void SetCurrentStep(UiTutorialStep* step);
    /// The first step that may start now, started; or none.
    UiTutorialStep* StartNextStep();
    void TutorialUiBlockOnly();
    void OnStateChanged();
    const UiGameAction* FirstElementOf(const GameAction& action, std::string_view checkValue, bool check) const;
    void ShowArrowUi(const GameAction& action, const UiGameAction& element);
    void ShowGridAction(const GameAction& action, Point cell);
    void FocusCamera(Point cell);
    engine::Task<> FocusCameraSoon(Point cell);
    void HideTutorialPoint();
    void ShowDialogue(std::string dialogueId, bool isAfter);
    engine::Task<> ShowAfterMessage(std::string message);
    /// The battle's screen takes input and its view has shown every command run so far, the last one included.
    bool IsBattleAtRest() const;
    engine::Task<> WaitForTheBattleToRest() const;
    engine::Task<> ShowActionOnceAtRest();
    engine::Task<> DownloadBundlesAsync();

    UiService& uiService_;
    CoreService& coreService_;
    bool isTutorial_ = false;
    const UiState* currentState_ = nullptr;
    bool hideBlockerInBattle_ = true;
    bool isInited_ = false;
    std::unique_ptr<UiTutorialUi> tutorialUi_;
    std::vector<std::unique_ptr<UiTutorialStep>> steps_;
    UiTutorialStep* currentStep_ = nullptr;
    std::vector<Subscription> subscribers_;
    std::vector<UiTutorialBattleStep> battleSteps_;
    const GameAction* currentBattleAction_ = nullptr;
    UiTutorialBattleStep currentBattleStep_;
    bool dialogIsActive_ = false;
    engine::Task<> afterMessage_;
    engine::Task<> actionAtRest_;
    engine::Task<> cameraFocus_;
    /// The frame in which the last battle command ran: its events reach the view a frame later.
    std::int64_t commandFrame_ = 0;
    engine::Task<> finalDialogue_;
};

}  // namespace scorvex
