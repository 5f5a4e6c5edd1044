/*
 * Plays a story video and moves on to the hub's loading when the play task ends, or sets up a
 * dialogue canvas over a background. The comics name lives in the state parameters and is read
 * once on entering, so it has to be set before that.
 */
#include "client/screens/dialogue/dialogue_states.h"

#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/ui/framework/state_machine.h"

namespace scorvex {

UiComicsState::UiComicsState(UiStateMachine& machine)
    : UiState(machine, Classes<UiVideoComicsCanvas>(), Classes<UiMainLoadingState>()) {
    Provide(StateParameters().ComicsName);
}

const std::string& UiComicsState::ComicsName() const { return StateParameters().ComicsName.Value(); }

void UiComicsState::SetComicsName(std::string comicsName) { StateParameters().ComicsName.Set(std::move(comicsName)); }

void UiComicsState::OnEnterForCanvases() {
    // The video's canvas takes only its place among the others: playing is asked for below.
    if (IsCanvasesLoaded()) Canvas<UiVideoComicsCanvas>().SetSortingOrder(10);
}

void UiComicsState::OnEnter() {
    UiState::OnEnter();
    PlayThenMoveOn(ComicsName()).Forget();
}

// Takes the name by value: the coroutine goes on after OnEnter has returned, and a reference into
// the parameter could change or dangle meanwhile.
engine::Task<> UiComicsState::PlayThenMoveOn(std::string comicsName) {
    co_await Canvas<UiVideoComicsCanvas>().ShowComics(comicsName);
    MoveToMain();
}

void UiComicsState::MoveToUiMainLoadingState() { DriveTo<UiMainLoadingState>(); }

UiSingleDialogueState::UiSingleDialogueState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiCharacterDialogue>(), Classes<UiSingleBattlePrepareState>()) {
    Provide(StateParameters().CharacterDialogue);
}

}  // namespace scorvex
