#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace scorvex {

/// What the tutorial's cut scene asks of the battle screen around it.
class ITutorialBattleScreen {
public:
    virtual ~ITutorialBattleScreen() = default;
    /// The HUD plays its way out.
    virtual void HideInterface() = 0;
    /// Opens the tutorial's character dialogue; `onClosed` runs once when the player has read it.
    virtual void ShowDialogue(std::string_view dialogueId, std::function<void()> onClosed) = 0;
    /// Leaves the battle for the story video of that name.
    virtual void MoveToComicsState(std::string comicsName) = 0;
};

}  // namespace scorvex
