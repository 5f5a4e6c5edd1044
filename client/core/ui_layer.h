#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/shared.h"
#include "client/core/game_actions.h"

namespace scorvex {

class CoreService;
class GameInstance;
class ItemsCache;
class UiService;
struct UpgradeTokenTemplate;

/// Everything that the core asks of the screens, their helpers and the tutorial, which it cannot include.
/// The program gives one to `GameInstance::Init`; tests of the core give a recording one.
class IUiLayer : public IStateParameters {
public:
    // Building the client, in the order of the calls.

    /// Switches on the background and loading-text canvases of the game instance, and hides them.
    virtual void PrepareStartupCanvases(GameInstance& gameInstance) = 0;
    /// Gives the service its `ComicsController`, `UiCanvasHelper`, `UiStateMachine` and `UiTutorial`, in this order,
    /// then initialises the canvas helper.
    virtual void CreateRoots(UiService& uiService) = 0;
    virtual Shared<ItemsCache> CreateItemsCache(CoreService& coreService) = 0;
    /// Registers every helper, the analytics helper first.
    virtual void AddUiHelpers(UiService& uiService) = 0;
    virtual void AttachLoadingCanvas(CoreService& coreService) = 0;

    // Each frame.

    virtual void UpdateResolution() = 0;
    virtual void UpdateStateMachine() = 0;
    virtual void UpdateInput() = 0;

    // The state machine.

    virtual bool IsCityState() const = 0;
    virtual bool IsBattleState() const = 0;
    virtual void MoveToUiWaitBattleState() = 0;
    virtual void MoveToUiPlaycardLevelUpState(const std::string& playcardTemplateId) = 0;
    virtual void MoveToUiPlaycardLevelUpListState(std::vector<const UpgradeTokenTemplate*> tokens) = 0;

    // Helpers.

    /// A popup with only an OK button.
    virtual void ShowNotification(const std::string& title, const std::string& description) = 0;
    /// For the attention markers.
    virtual void CarAdded(const std::string& carTemplateId) = 0;
    virtual void PlaycardAdded(const std::string& playcardTemplateId) = 0;
    virtual void CheckIfLocationIsUnlocked() = 0;
    virtual void RequestPendingRewards() = 0;

    // The tutorial.

    /// Whether a tutorial battle is on screen.
    virtual bool IsTutorial() const = 0;
    /// Whether its overlay keeps the player's input from the screens.
    virtual bool IsBlockedByTutorial() const { return false; }
    /// Starts the director and refreshes its overlay, unless the player has completed the tutorial.
    virtual void StartTutorialIfUnfinished() = 0;
    /// Hides every piece of the tutorial's overlay: the blocker, the arrow, the hints and the info.
    virtual void HideTutorialOverlay() {}
};

}  // namespace scorvex
