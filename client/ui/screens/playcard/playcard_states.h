#pragma once

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiPlaycardParametersInfoCanvas;
class PlaycardData;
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

/// The celebration of a playcard's new level, over the playcard it shows. It is left backward only.
class UiPlaycardLevelUpState final : public UiState {
public:
    explicit UiPlaycardLevelUpState(UiStateMachine& machine);

protected:
    void OnExitForCanvases() override;
};

/// A playcard that has just joined the gang, shown as its management screen is, without the equipment choice.
class UiPlaycardUnlockedState final : public UiState, public IPlaycardTemplateUiState {
public:
    explicit UiPlaycardUnlockedState(UiStateMachine& machine);

    const Shared<scorvex::PlaycardData>& PlaycardData() const;

protected:
    void OnExitForCanvases() override;
};

}  // namespace scorvex
