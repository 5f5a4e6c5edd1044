/*
 * Registers the framework's and the popups' component types in a single call, with the popup icons
 * added through the separate data asset call because they are not a component placed on a node.
 */
#include "client/ui/framework/components.h"

#include "client/ui/framework/game_action_marker.h"
#include "client/ui/framework/small_canvases.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_timer.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiBlocker, UiServiceBackground, UiGameAction>();
    registry.Add<UiPopupCanvas, UiPopupTitleItem, UiPopupParameters, UiPopupParameter, UiPopupDescription, UiPopupTimer,
                 PopUpBlob>();
    registry.AddDataAsset<UiPopupIcons>();
}

}  // namespace scorvex
