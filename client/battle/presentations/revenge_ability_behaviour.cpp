#include "client/battle/presentations/revenge_ability_behaviour.h"

#include "client/battle/presentations/deferred_death_ability_behaviour.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(RevengeAbilityBehaviour, SingleAttackAbilityBehaviour)

void RevengeAbilityBehaviour::OnCreated() {
    SingleAttackAbilityBehaviour::OnCreated();
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return;
    HookDeathOf(*queue, owner->model()->Id,
                [self = engine::Handle<RevengeAbilityBehaviour>(this)](const WrapperPtr& e) -> SequencePtr {
                    return self ? self->DeferredDeath(e) : nullptr;
                });
}

SequencePtr RevengeAbilityBehaviour::DeferredDeath(const WrapperPtr& e) {
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return e->GetActions();
    if (!FindWaitingUse(*queue, e, owner->model()->Id, "Revenge")) return e->GetActions();
    // Kept only while a counter-attack will play it, so that no later use plays the death again.
    _deferredDeath = e->GetActions();
    return HeldBackDeath(e);
}

SequencePtr RevengeAbilityBehaviour::Use(const WrapperPtr& evt) {
    SequencePtr sequence = SingleAttackAbilityBehaviour::Use(evt);
    // Also when the use shows nothing of its own: the death it holds must still play, and only once.
    if (SequencePtr death = std::exchange(_deferredDeath, nullptr)) sequence->AddRange(*death);
    return sequence;
}

}  // namespace scorvex
