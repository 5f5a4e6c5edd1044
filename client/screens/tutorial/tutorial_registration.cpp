/*
 * Registers the tutorial's component, the canvas sorting enabler, with the registry that the
 * caller passes in.
 */
#include "client/screens/tutorial/tutorial_registration.h"

#include "client/screens/tutorial/canvas_sorting_enabler.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterTutorialComponents(engine::ComponentRegistry& registry) { registry.Add<UiTutorialCanvasSortingEnabler>(); }

}  // namespace scorvex
