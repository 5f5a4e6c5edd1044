#pragma once

#include <string>

#include "client/ui/framework/ui_state.h"
#include "engine/tasks/task.h"

namespace scorvex {

class UiCharacterDialogue;
class UiVideoComicsCanvas;

/// Plays a story video over everything, then hands over to the loading of the hub. Nothing else leaves it.
class UiComicsState final : public UiState, public ISelfDrivenUiState, public ITutorialIgnoreState {
public:
    explicit UiComicsState(UiStateMachine& machine);

    const std::string& ComicsName() const;
    /// Tells those who follow the parameter, unlike the machine's move.
    void SetComicsName(std::string comicsName);

    void MoveToMain() { MoveToUiMainLoadingState(); }
    void MoveToUiMainLoadingState();

protected:
    void OnEnterForCanvases() override;
    void OnEnter() override;

private:
    engine::Task<> PlayThenMoveOn(std::string comicsName);
};

/// The dialogue before a single mission, over the city. Its close leads on to the mission's preparation.
class UiSingleDialogueState final : public UiState, public IThroughUiState {
public:
    explicit UiSingleDialogueState(UiStateMachine& machine);
};

}  // namespace scorvex
