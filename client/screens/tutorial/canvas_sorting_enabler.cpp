/*
 * Sets OverrideSorting on its node's canvas at every update, and destroys itself once the node has
 * no canvas.
 */
#include "client/screens/tutorial/canvas_sorting_enabler.h"

#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"

namespace scorvex {

SCORVEX_COMPONENT(UiTutorialCanvasSortingEnabler, engine::Component)

void UiTutorialCanvasSortingEnabler::OnUpdate() {
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->OverrideSorting = true;
    } else {
        Destroy();
    }
}

}  // namespace scorvex
