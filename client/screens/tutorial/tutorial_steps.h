#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/popups/popup_blob.h"
#include "engine/core/owner.h"

namespace engine {
class Node;
}

namespace scorvex {

class CoreService;
class GameLog;
class PlaycardData;
class SingleCampaignHelper;
class StrategyHelpers;
class UiState;
class UiTutorialUi;
struct CommandExecutedEvent;
template <class T>
class Shared;

/// What the city's tutorial steps are told of: a change of screen, a strategy command, or the player's word that the
/// info panel has been read.
struct UiTutorialEvent {
    enum class Kind { InfoClosed, RaidCreated, StateChanged, StateEntered, StateFinallyChanged, Command };

    Kind Type = Kind::Command;
    /// The screen that a change leads to.
    const UiState* State = nullptr;
    /// The executed command.
    const CommandExecutedEvent* Command = nullptr;
};

/// One of the tutorial's steps in the city. It says when it may start, when it is over, and what the overlay shows on
/// the screen that is open; it sends the few commands that the tutorial needs and opens its dialogues, each once.
class UiTutorialStep : public engine::Owner {
public:
    UiTutorialStep(std::string name, CoreService* service, UiTutorialUi* uiTutorialUi, std::string messageInfoId = {});
    ~UiTutorialStep() override;

    const std::string& Name() const { return name_; }
    bool IsStarted() const { return isStarted_; }
    bool IsCompleted() const { return isCompleted_; }
    bool IsInfoMessageShowed() const { return isInfoMessageShowed_; }
    bool IsDialogOpen() const { return isDialog_; }

    /// Starts the step when it may start now and has not started before.
    bool CheckStartRestriction();
    /// Whether the step is over, after this event.
    bool CheckEndRestriction(const UiTutorialEvent& event);
    /// Draws the step for the screen that is open: the whole screen dark, but for the one control to touch.
    void UpdateTutorial(const UiState* state);
    void ShowInfoMessage();

protected:
    virtual bool StartRestriction() = 0;
    virtual bool EndRestriction(const UiTutorialEvent& event) = 0;
    /// On a screen that the tutorial leaves alone.
    virtual void UpdateInfoOnMoveState(const UiState& state);
    virtual void UpdateTutorialUi(const UiState& state) = 0;

    template <class TCommand>
    static bool CompareOnCompletedCommand(const UiTutorialEvent& event);
    /// Remembers what the step points at.
    bool ReplaceAndCheckLast(const engine::Node* node);

    CoreService& Core() const { return coreService_; }
    UiTutorialUi& Overlay() const { return uiTutorialUi_; }
    GameLog& Log() const;
    StrategyHelpers& Strategy() const;
    SingleCampaignHelper& Campaign() const;
    /// The player's own playcard of that template, or null.
    Shared<PlaycardData> OwnedPlaycard(std::string_view templateId) const;
    std::int64_t PvpVictoryStreak() const;

    /// Opens the dialogue once: the id is cleared as it opens. Nothing is drawn while it is open.
    void OpenDialogue(std::string& dialogueId, bool closeExternalOnly = false);
    /// An arrow on that side of the control, which is lifted above the blocker. A control of a screen that is not up
    /// leaves the screen to the player.
    void PointAt(engine::Node& control, PopUpPosition side);
    /// An arrow from below at the top panel's back button.
    void PointAtBackButton();
    /// An arrow at the first card of the gang list that shows that playcard; answers the card, or null.
    engine::Node* PointAtGangCard(std::string_view templateId, PopUpPosition side);

private:
    std::string name_;
    CoreService& coreService_;
    UiTutorialUi& uiTutorialUi_;
    std::string messageInfoHintId_;
    bool isCompleted_ = false;
    bool isStarted_ = false;
    bool isInfoMessageShowed_ = false;
    const UiState* lastState_ = nullptr;
    bool isDialog_ = false;
    const engine::Node* lastObject_ = nullptr;
    /// This drawing found its control on a screen that is not up.
    bool isControlGone_ = false;
};

/// The first mission is completed where the battle could not report it, and its reward collected on the map.
class GetMissionReward1 final : public UiTutorialStep {
public:
    GetMissionReward1(CoreService* service, UiTutorialUi* uiTutorialUi);

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;
};

/// The second tutorial battle, with "President" and a grenade in the squad.
class StartMission3 final : public UiTutorialStep {
public:
    StartMission3(CoreService* service, UiTutorialUi* uiTutorialUi);

    std::int32_t GrenadeCount() const;

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;

private:
    void DrawSquad();
    void DrawGrenade();
    void DrawPlaycardChoice();

    std::string playcardUnlockedDialogue_ = "TutorialPresidentReceive";
    std::string buyGrenadeDialog_ = "TutorialBuyGrenade";
    std::string grenadeInfoDialog_ = "TutorialGrenadeInfo";
};

/// The second mission's reward, collected at once.
class GetMissionReward3 final : public UiTutorialStep {
public:
    GetMissionReward3(CoreService* service, UiTutorialUi* uiTutorialUi);

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;
};

/// The first training, of "VovevAvuvi".
class StartTraining final : public UiTutorialStep {
public:
    static constexpr std::string_view targetPlaycardId = "VovevAvuvi";

    StartTraining(CoreService* service, UiTutorialUi* uiTutorialUi);

    static bool IsTrainingAvailable(const CoreService& service);

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;

private:
    std::string capturedDialog_ = "TutorialCampainMissionsCompleted";
};

/// The first battle against another player. From here on the battles are ordinary ones.
class StartPvpMission final : public UiTutorialStep {
public:
    StartPvpMission(CoreService* service, UiTutorialUi* uiTutorialUi);

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;

private:
    std::string startPvpDialog_ = "TutorialStartPvp";
    std::string trainingDialog_ = "TutorialTrainingStarted";
};

/// The first upgrade of a playcard, "Ivan"'s, which ends the tutorial.
class UpgradePlaycard final : public UiTutorialStep {
public:
    static constexpr std::string_view targetPlaycardId = "Ivan";

    UpgradePlaycard(CoreService* service, UiTutorialUi* uiTutorialUi);

    static bool IsUpgradeAvailable(const CoreService& service);

protected:
    bool StartRestriction() override;
    bool EndRestriction(const UiTutorialEvent& event) override;
    void UpdateTutorialUi(const UiState& state) override;

private:
    std::string afterBattleDialog_ = "TutorialUpgradePlaycard";
};

/// The six steps in the order in which a new player meets them.
std::vector<std::unique_ptr<UiTutorialStep>> CityTutorialSteps(CoreService& service, UiTutorialUi& uiTutorialUi);

}  // namespace scorvex
