#pragma once

#include "client/ui/framework/ui_state.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/label.h"

namespace scorvex {

class GameData;
class UiLoadingTextCanvas;

/// Every way out of a battle ends here: the battle is torn down, the city is loaded, and the hub takes over.
class UiMainLoadingState final : public UiState,
                                 public IAnchorUiState,
                                 public IBattleUiState,
                                 public ISelfDrivenUiState,
                                 public ITutorialIgnoreState {
public:
    explicit UiMainLoadingState(UiStateMachine& machine);

    /// Started when the screen has come in; not awaited. A failure leaves the screen where it is.
    engine::Task<> LoadCity();
    void MoveToUiMainState() { DriveTo<UiMainState>(); }

protected:
    void OnEnterForCanvases() override;
    void OnEnter() override;
    void OnTransitionEnded(const UiStateMoveTransition& transition) override;
    void OnExitForCanvases() override {}
};

/// A tip of the game on a loading screen, one at random.
class UiLoadingTextAdvice final : public engine::Component {
public:
    static const RecordType& Table();

    /// Nothing without game data. With `forceSystemLanguage` the data first takes the language that the device
    /// suggests.
    void SetGameData(GameData* data);

    const std::string& Text() const { return adviceText_->Text; }

protected:
    void OnCreated() override;

private:
    engine::Label& AdviceText();

    engine::OptionalHandle<engine::Label> adviceText_;
    bool forceSystemLanguage_ = false;
};

}  // namespace scorvex
