#pragma once

#include <array>

#include "client/core/time_elapser.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

class PopUpBlob;
class UiFullscreenButton;
class UiRectTransformFollower;
struct CheatModeChangedEvent;

/// The strip across the top of the city's screens: the currencies that lead to the bank, the way back, the screen's
/// name, and the tools of testers. It also holds the tooltip bubble of the whole game.
class UiTopPanelCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr int FpsArraySize = 10;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void Hide() override;
    void UpdateLocalization() override {
        if (currentState_) UpdateStateName();
    }

    void UpdateResources();
    void UpdateStateName();
    void UpdateFps();
    void ShowUiBlockerForLeftPanel();
    void CloseLeftPanel();
    void OnCheatModeChangedEvent(const CheatModeChangedEvent& event);

    scorvex::PopUpBlob& PopUpBlob() const { return *blobHint_; }

    // The parts of the tutorial's overlay, made over everything that the panel shows.

    struct TutorialArrowParts {
        /// Full-screen, with its own canvas, in the colour that the overlay gives it.
        engine::Node& Blocker;
        engine::Graphic& BlockerImage;
        engine::Node& Arrow;
        UiRectTransformFollower& ArrowFollower;
    };
    struct TutorialHintParts {
        engine::Node& Hint;
        UiRectTransformFollower& HintFollower;
        scorvex::PopUpBlob& Bubble;
    };
    struct TutorialInfoParts {
        engine::Node& Info;
        engine::Label& InfoText;
        engine::Button& InfoButton;
    };
    TutorialArrowParts InstantiateTutorialArrow();
    TutorialHintParts InstantiateTutorialHint();
    TutorialInfoParts InstantiateTutorialInfo();
    UiFullscreenButton& FullScreenButton() const { return *fullScreenButton_; }

protected:
    void OnUpdate() override;

private:
    engine::Handle<engine::Node> centerPanel_;
    engine::Handle<engine::Button> dronesButton_;
    engine::Handle<engine::Label> dronesText_;
    engine::Handle<engine::Button> tournamentMoneyButton_;
    engine::Handle<engine::Label> tournamentMoneyText_;
    engine::Handle<engine::Button> moneyButton_;
    engine::Handle<engine::Label> moneyText_;
    engine::Handle<engine::Button> goldButton_;
    engine::Handle<engine::Label> goldText_;
    engine::Handle<engine::Button> cheatsButton_;
    engine::Handle<UiFullscreenButton> fullScreenButton_;
    engine::Handle<engine::Button> backButton_;
    engine::Handle<engine::Label> stateNameText_;
    engine::Handle<engine::Button> logsButton_;
    engine::Handle<engine::Label> logsBranchNameText_;
    engine::Handle<engine::Label> logFpsText_;
    engine::Handle<scorvex::PopUpBlob> blobHint_;
    engine::Handle<engine::Button> uiBlockerForLeftPanel_;
    engine::Handle<engine::Node> emptyBlock_;

    UiState* currentState_ = nullptr;
    bool isCheatsEnabled_ = false;
    std::array<float, FpsArraySize> fpsDeltaTimes_{};
    int fpsIndex_ = 0;
    TimeElapser timer_{true};
    float yellowFps_ = 0;
    float redFps_ = 0;
};

}  // namespace scorvex
