#pragma once

#include "base/shared.h"
#include "client/ui/framework/ui_state.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class UiPlaycardParametersInfoCanvas;
class PlaycardData;
struct PlaycardTemplate;
struct UpgradeTokenTemplate;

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

    const Shared<scorvex::PlaycardData>& PlaycardData() const;

protected:
    void OnEnterForCanvases() override;
    void OnEnter() override;
    void OnExitForCanvases() override;
};

/// A playcard's big pictures, one for each level it has reached, full screen.
class UiPlaycardSrollState final : public UiState {
public:
    explicit UiPlaycardSrollState(UiStateMachine& machine);

    const Shared<scorvex::PlaycardData>& PlaycardData() const;

protected:
    void OnExitForCanvases() override;
};

/// The outfits of one playcard, to choose from. It is left backward only.
class UiPlaycardSkinSelectState final : public UiState {
public:
    explicit UiPlaycardSkinSelectState(UiStateMachine& machine);

protected:
    void OnEnter() override;
    void OnExitForCanvases() override;
};

/// The level-ups that a purchase of upgrade tokens brought: each entry shows the celebration of the last token left
/// and takes it off the list, so that going back from it shows the one before; an empty list goes back.
class UiPlaycardLevelUpListState final : public UiState {
public:
    explicit UiPlaycardLevelUpListState(UiStateMachine& machine);

protected:
    void OnExitForCanvases() override {}
    void OnEnter() override;
};

/// What the next level of a playcard brings, and its purchase with spare cards or with gold.
class UiPlaycardInfoState final : public UiState {
public:
    explicit UiPlaycardInfoState(UiStateMachine& machine);

protected:
    void OnExitForCanvases() override;
};

/// What the next level of a playcard's weapon brings.
class UiWeaponInfoState final : public UiState {
public:
    explicit UiWeaponInfoState(UiStateMachine& machine);

protected:
    void OnExitForCanvases() override;
};

/// The experience that playcards have gained, a row each. Next, skip and a tap beside it all go back.
class UiPlaycardExpState final : public UiState, public IThroughUiState, public ITutorialIgnoreState {
public:
    explicit UiPlaycardExpState(UiStateMachine& machine);

    const Shared<scorvex::ItemsWithQuantity>& ItemsWithQuantity() const;
    void Close();

protected:
    void OnLoaded() override;
    void OnExit() override;
    void OnExitForCanvases() override {}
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
