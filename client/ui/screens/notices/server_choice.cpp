#include "client/ui/screens/notices/server_choice.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiServerChoice, UiCanvas)

void UiServerChoice::OnFirstFrame() {
    IsReady = true;
    IsSkipped = true;
}

void UiServerChoice::Close() {
    if (IsDestroyed()) return;
    Log().InfoFormat("Canvas {0} Destroyed", GetNode().Name());
    GetNode().Destroy();
}

}  // namespace scorvex
