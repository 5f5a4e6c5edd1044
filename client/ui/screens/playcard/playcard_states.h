#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiPlaycardParametersInfoCanvas;
struct PlaycardTemplate;

/// One owned playcard in full, with its equipment slots. It redraws when a fitting has been collected.
class UiPlaycardManagementState final : public UiState, public IPlaycardTemplateUiState {
public:
    explicit UiPlaycardManagementState(UiStateMachine& machine);

    /// The template of the playcard shown.
    const scorvex::PlaycardTemplate* PlaycardTemplate() const;

protected:
    void OnExitForCanvases() override;
    void OnLoaded() override;
};

}  // namespace scorvex
