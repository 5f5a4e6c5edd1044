#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiCharacterDialogue;
class UiPopupCanvas;
class UiVideoComicsCanvas;

/// No route leads here. It is there to have the canvases that open over any screen loaded at start-up, and kept.
class UiPopupsState final : public UiState, public IPreloadedUiState {
public:
    explicit UiPopupsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiPopupCanvas, UiCharacterDialogue, UiVideoComicsCanvas>()) {}
};

}  // namespace scorvex
