#pragma once

// A state derives from these beside `UiState`. Ask with `state.Is<IAnchorUiState>()`.
namespace scorvex {

/// There is no way back from it, and reaching it clears the history.
struct IAnchorUiState {};
/// Going back skips it.
struct IThroughUiState {};
/// It goes only where it has itself decided to go; see `UiState::DriveTo`.
struct ISelfDrivenUiState {};
/// Its canvases are created at start-up.
struct IPreloadedUiState {};
struct IBattleUiState {};
/// It lets go of its canvases whenever it is left.
struct IDisposableUiState {};

// For the background canvas.
struct IDragonBackgroundUiState {};
struct IAlphaTransitionBackgroundUiState {};

// For the screens.
struct IPlaycardTemplateUiState {};
struct IInventoryCardSelectUiState {};

/// Entering it does not redraw the tutorial's overlay.
struct ITutorialIgnoreState {};

}  // namespace scorvex
