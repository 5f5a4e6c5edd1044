#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/screens/gang/gang_state.h"
#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiItemSelectCanvas;

// The screens that change one part of a squad before a battle. The choice is made on their canvases; a campaign's
// is written into the `SquadData` parameter, a multiplayer one is a command on the player's world.

/// The gang list for one place of the squad, with the picked fighter's panel and the filters.
class UiPlaycardSlotSelectState : public UiGangListState, public IPlaycardTemplateUiState {
public:
    /// The fighter remembered for the place being changed, or empty.
    const std::string& GetLastSelectedTemplateId() const { return lastSelectedTemplateId_; }

protected:
    UiPlaycardSlotSelectState(UiStateMachine& machine, UiClasses routes, std::string_view preparationState);

    void OnTransitionEnded(const UiStateMoveTransition& transition) override;
    void OnLoaded() override;

private:
    std::string_view preparationState_;
    std::string lastSelectedTemplateId_;
};

/// A campaign's place: the choice goes into the campaign squad, and the player's own squad stays as it is.
class UiSinglePlaycardSelectState final : public UiPlaycardSlotSelectState {
public:
    explicit UiSinglePlaycardSelectState(UiStateMachine& machine);
};

/// A place of the squad for multiplayer battles: the choice puts the fighter into the squad.
class UiSquadPlaycardSelectState final : public UiPlaycardSlotSelectState, public IInventoryCardSelectUiState {
public:
    explicit UiSquadPlaycardSelectState(UiStateMachine& machine);
};

/// The player's cars for a squad.
class UiCarSelectState : public UiState {
protected:
    using UiState::UiState;

    void OnExitForCanvases() override;
    void OnEnter() override;
};

/// A campaign's car, written into the campaign squad.
class UiSingleCarSelectState final : public UiCarSelectState {
public:
    explicit UiSingleCarSelectState(UiStateMachine& machine);
};

/// The car of the squad for multiplayer battles.
class UiSquadCarSelectState final : public UiCarSelectState {
public:
    explicit UiSquadCarSelectState(UiStateMachine& machine);
};

/// The utility items, armour or ammunition that one fighter may take into a battle, to equip or to buy.
class UiUtilityItemSelectState final : public UiState {
public:
    explicit UiUtilityItemSelectState(UiStateMachine& machine);

    ItemType GetItemType() const;
    /// Lists the goods anew.
    void NeedUpdateUi();

protected:
    void OnExitForCanvases() override;
    void OnEnter() override;
    void OnLoaded() override;

private:
    bool subscribed_ = false;
};

}  // namespace scorvex
