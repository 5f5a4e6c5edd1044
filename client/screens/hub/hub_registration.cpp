/*
 * Lists what the hub adds to the client: its two states and the components that its layouts use.
 */
#include "client/screens/hub/hub_registration.h"

#include "client/screens/hub/city_widgets.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/hub/offers/one_time_offer_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterHubStates(UiStateTable& states) {
    states.Add<UiInitializingState>();
    states.Add<UiMainState>();
}

void RegisterHubComponents(engine::ComponentRegistry& registry) {
    // A new component for the hub's layouts belongs in this list. It holds the canvases that
    // UiMainState names, apart from UiBackgroundCanvas, and so includes the matchmaker's canvas
    // from another folder.
    registry.Add<LeaguePicture, UiMainCanvas, UiTopPanelCanvas, UiFullscreenButton, UIWeaponTypeButtonElement,
                 UiCarIconComponent, PlaycardSkinCardComponent, UiSpecialOffersOneTimeShowCanvas, UiMatchmakerCanvas,
                 PointsOfInterest, MissionOnMapElement, UiLocationMapCanvas>();
}

}  // namespace scorvex
