#pragma once

#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/widgets/data_owner.h"
#include "engine/tasks/task.h"
#include "engine/ui/controls.h"

namespace scorvex {

class UiButtonComponent;
class UiMainBattleLostAdviceCanvas;
struct PlaycardTemplate;

/// A battle given up before its end, from its loading or from its middle: the player is told so, then taken back to
/// the city, however the notice is closed.
class UiBattleLostState final : public UiState,
                                public IAnchorUiState,
                                public IBattleUiState,
                                public ISelfDrivenUiState,
                                public ITutorialIgnoreState {
public:
    explicit UiBattleLostState(UiStateMachine& machine);

    /// Starts the notice, and returns at once.
    void ShowBattleLostMessage();
    void OnContinue() { MoveToUiMainLoadingState(); }
    void MoveToUiMainLoadingState() { DriveTo<UiMainLoadingState>(); }

protected:
    void OnEnter() override;

private:
    engine::Task<> ShowThenLeave();
};

/// After a lost battle: what would help next time, guns, a car or a stronger fighter. The choice opens in the city once
/// it has loaded; a new gang, still in its tutorial, goes straight back.
class UiBattleLoseAdviceState final : public UiState,
                                      public IAnchorUiState,
                                      public ISelfDrivenUiState,
                                      public ITutorialIgnoreState {
public:
    explicit UiBattleLoseAdviceState(UiStateMachine& machine);

    void MoveToMain() { MoveToUiMainLoadingState(); }
    void MoveToUiMainLoadingState() { DriveTo<UiMainLoadingState>(); }

protected:
    void OnLoaded() override;
    void OnEnterForCanvases() override;
    void OnEnter() override;
    void OnExitForCanvases() override {}
};

/// The three pieces of advice after a lost battle, and the way out without one.
class UiMainBattleLostAdviceCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;

    // Each remembers the screen for the city to open, then closes.
    void OnGunPressed();
    void OnCarPressed();
    /// The squad's fighter of the lowest level; of several, the first in the squad.
    void OnHeroPressed();
    void OnClosePressed();

    engine::Signal<> Closed;

private:
    engine::Handle<UiButtonComponent> gunButton_;
    engine::Handle<UiButtonComponent> carButton_;
    engine::Handle<UiButtonComponent> heroButton_;
    engine::Handle<engine::Button> closeButton_;
};

/// An item's picture on the screens of a lost battle, where the league score has a picture of its own.
class UiItemIconForLoseScreenComponent final : public UiDataOwnerComponent {
public:
    enum class IconSize { Big, Small };

    static const RecordType& Table();

    void ChangeEnableMode(bool mode) { isEnabled_ = mode; }
    void OnDataUpdated() override;

private:
    IconSize iconSize_ = IconSize::Small;
    bool isEnabled_ = false;
};
SCORVEX_ENUM(UiItemIconForLoseScreenComponent::IconSize, Big, Small)

}  // namespace scorvex
