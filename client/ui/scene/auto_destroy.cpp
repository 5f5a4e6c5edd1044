/*
 * Sends an effect back to its pool, or destroys it if it has none, on the first frame when warming
 * and otherwise after LifeTime; its destruction is reported to the pool.
 */
#include "client/ui/scene/auto_destroy.h"

#include "client/ui/scene/delayed_calls.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(AutoDestroy, engine::Component, LifeTime, IsWarming)

void AutoDestroy::OnFirstFrame() {
    if (IsWarming) return GoBack();
    if (LifeTime > 0) ComponentExtend::WaitTime(*this, [this] { GoBack(); }, LifeTime);
}

void AutoDestroy::GoBack() {
    if (Pool) return Pool->RestoreOrDestroyItem(GetNode());
    GetNode().Destroy();
}

void AutoDestroy::OnDestroyed() {
    if (Pool) Pool->RemoveRefAndAddNewItem(GetNode());
}

}  // namespace scorvex
