#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/shared.h"
#include "client/ui/framework/ui_state.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class GameData;
class UiLoseAnimation;
class UiPlaycardExperienceReceivedCanvas;
class UiRewardReceivedCanvas;
class UiScoreReceivedCanvas;
class UiSkipCanvas;
class UiWinAnimation;
struct BattleCompletedEvent;

/// Which reward screens a battle's reward calls for. "Score" is the change of the league score, a playcard template's
/// id is experience for that playcard, and anything else is an item.
namespace UiBattleRewardStateHelper {

/// A change of the score, up or down.
bool TryStateScore(const BattleCompletedEvent& event);
bool TryStatePlaycardExperience(const BattleCompletedEvent& event, const GameData& gameData);
bool TryStateRewards(const BattleCompletedEvent& event, const GameData& gameData);

}  // namespace UiBattleRewardStateHelper

/// Shows the title of a battle's end in the graphics drawn for Russian, or in those for every other language.
class UiBattleResultsLanguageSetterController final : public engine::Component {
public:
    static const RecordType& Table();

    void SetLanguage(const std::string& language);

private:
    engine::Handle<engine::Node> rusGraphics_;
    engine::Handle<engine::Node> enGraphics_;
};

/// The screens after a battle, from its end animation through the score, the experience and the items it brought, to
/// what comes next: a campaign's finish video or dialogue, the tournament's rating, the lose advice or the city. Each
/// passes the same `BattleCompletedEvent` on, and each decides the next step in the same way, from the reward screens
/// that follow its own.
class UiBattleRewardChainState : public UiState,
                                 public IAnchorUiState,
                                 public IBattleUiState,
                                 public ISelfDrivenUiState {
public:
    /// The reward screens in the order in which they come.
    enum class Step { Score, PlaycardExperience, Rewards, None };

    UiBattleRewardChainState(UiStateMachine& machine, UiClasses canvases, UiClasses routes, Step firstCheck);

    const Shared<scorvex::BattleCompletedEvent>& BattleCompletedEvent() const;
    void SetBattleCompletedEvent(Shared<scorvex::BattleCompletedEvent> event);

    /// Moves on to the next screen that the battle needs; started by the screen's next button, not awaited.
    virtual engine::Task<> ExitOrNextState();
    virtual void NextPressed();
    virtual void SkipPressed();

    void MoveToUiMainLoadingState() { DriveTo<UiMainLoadingState>(); }
    void MoveToUiBattleLoseAdviceState() { DriveTo<UiBattleLoseAdviceState>(); }
    void MoveToUiTournamentRatingState() { DriveTo<UiTournamentRatingState>(); }
    void MoveToUiComicsState(std::string comicsName);
    void MoveToUiBattleRewardStateScore(Shared<scorvex::BattleCompletedEvent> event);
    void MoveToUiBattleRewardStatePlaycardExperience(Shared<scorvex::BattleCompletedEvent> event);
    void MoveToUiBattleRewardStateRewards(Shared<scorvex::BattleCompletedEvent> event);

    bool DialogWatched() const { return dialogWatched_; }
    bool VideoWatched() const { return videoWatched_; }

protected:
    void OnLoaded() override;
    void OnEnter() override;
    /// The canvases keep their state from one screen of the chain to the next.
    void OnExitForCanvases() override {}
    /// When the finish dialogue of a won campaign mission has ended.
    virtual void OnFinishDialogueEnded() { ExitOrNextState().Forget(); }
    /// The decision itself, after its first frame.
    engine::Task<> Decide();

private:
    Step firstCheck_;
    bool dialogWatched_ = false;
    bool videoWatched_ = false;
};

class UiBattleRewardState;

/// The animation of a battle's end over the battle's scene: it plays the win or the loss, and its end asks the state
/// for the next step.
class BattleEndAnimationHelper {
public:
    explicit BattleEndAnimationHelper(UiBattleRewardState& battleRewardState) : battleRewardState_(battleRewardState) {}

    void SetData(const scorvex::BattleCompletedEvent& event);
    void ActivateAnimation(MissionCompletionStatus completionStatus);
    void Stop();
    /// The object stays in the battle's scene until the city replaces it, but no longer over the screens that follow.
    void Hide();
    void OnAnimationEnded();
    void OnSkullEarned() {}

    engine::OptionalHandle<engine::Node> AnimationObject;

private:
    /// Fills the object's texts in the current language.
    void WriteTexts();

    UiBattleRewardState& battleRewardState_;
    std::int32_t starsCollected_ = 0;
    engine::OptionalHandle<UiLoseAnimation> loseAnimation_;
    engine::OptionalHandle<UiWinAnimation> winAnimation_;
};

/// Where a battle ends: the win or the loss over the battle's scene, then the first screen that the battle needs.
class UiBattleRewardState final : public UiBattleRewardChainState, public ITutorialIgnoreState {
public:
    explicit UiBattleRewardState(UiStateMachine& machine);
    ~UiBattleRewardState() override;

    /// Runs once a visit, whether the animation's end or the next button asks first.
    engine::Task<> ExitOrNextState() override;
    void NextPressed() override;
    void SkipPressed() override;
    std::string GetCurrentLanguage() const;

    BattleEndAnimationHelper& EndAnimation() const { return *battleEndAnimationHelper_; }

protected:
    void Initialize() override;
    void OnEnter() override;
    void OnExit() override;
    void OnFinishDialogueEnded() override { MoveToUiMainLoadingState(); }

private:
    std::unique_ptr<BattleEndAnimationHelper> battleEndAnimationHelper_;
    bool opened_ = false;
};

/// The league score that the battle won or lost.
class UiBattleRewardStateScore final : public UiBattleRewardChainState {
public:
    explicit UiBattleRewardStateScore(UiStateMachine& machine);

protected:
    void OnEnterForCanvases() override;
};

/// The experience that the battle brought the playcards.
class UiBattleRewardStatePlaycardExperience final : public UiBattleRewardChainState {
public:
    explicit UiBattleRewardStatePlaycardExperience(UiStateMachine& machine);

protected:
    void OnEnterForCanvases() override;
    /// The city then does not show the same experience again.
    void OnExit() override;
};

/// The items that the battle brought, with the offer of a video for more.
class UiBattleRewardStateRewards final : public UiBattleRewardChainState {
public:
    explicit UiBattleRewardStateRewards(UiStateMachine& machine);

    /// While the video plays, the next and skip buttons do nothing.
    void ChangeLockState(bool locked);

protected:
    void OnEnterForCanvases() override;
};

}  // namespace scorvex
