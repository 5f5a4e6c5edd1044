/*
 * Marks the choice ready and skipped on the first frame, offering nothing.
 */
#include "client/ui/screens/notices/server_choice.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiServerChoice, UiCanvas)

void UiServerChoice::OnFirstFrame() {
    IsReady = true;
    IsSkipped = true;
}

}  // namespace scorvex
