#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiCharacterDialogue;
class UiPopupCanvas;
class UiVideoComicsCanvas;

/// Never entered: it owns the popup, dialogue and video canvases from the start, so that no other state's unloading
/// ever destroys them.
class UiPopupsState final : public UiState, public IPreloadedUiState {
public:
    explicit UiPopupsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiPopupCanvas, UiCharacterDialogue, UiVideoComicsCanvas>()) {}
};

}  // namespace scorvex
