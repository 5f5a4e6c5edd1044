/*
 * Switches a list of scene nodes from physics trigger callbacks, and hands the warming flag on to
 * the `AutoDestroy` of a short-lived effect. Enter and exit both go through `Activate`, and the
 * collider is marked as a trigger at creation.
 */
#include "client/battle/scene/trigger_collider.h"

#include "client/ui/scene/auto_destroy.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(TriggerCollider, engine::Component, objectsForActivation)
SCORVEX_COMPONENT(AfterExplosionHole, engine::Component)
SCORVEX_COMPONENT(Line, engine::Component, p0, p1)

void TriggerCollider::OnCreated() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->IsTrigger = true;
}

void TriggerCollider::Activate(bool value) {
    for (const auto& object : objectsForActivation) {
        // A handle whose node has gone gives null and is skipped, so the rest of the list still
        // switches.
        if (engine::Node* node = object.Get()) node->SetActive(value);
    }
}

void TriggerCollider::OnTriggerEnter(engine::Collider& /*other*/) { Activate(true); }

void TriggerCollider::OnTriggerExit(engine::Collider& /*other*/) { Activate(false); }

void AfterExplosionHole::SetIsWarming(bool warming) {
    if (auto* life = GetComponent<AutoDestroy>()) life->IsWarming = warming;
}

}  // namespace scorvex
