#include "client/battle/presentations/revenge_ability_behaviour.h"

#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(RevengeAbilityBehaviour, SingleAttackAbilityBehaviour)

void RevengeAbilityBehaviour::OnCreated() {
    SingleAttackAbilityBehaviour::OnCreated();
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return;
    const std::int32_t ownerId = owner->model()->Id;
    const engine::Handle<RevengeAbilityBehaviour> self(this);
    queue->ReplaceActionOnExecute(
        [ownerId](const WrapperPtr& e) { return e->Holds<EntityHasDiedEvent>() && e->targetId == ownerId; },
        [self](const WrapperPtr& e) -> SequencePtr { return self ? self->DeferredDeath(e) : nullptr; });
}

SequencePtr RevengeAbilityBehaviour::DeferredDeath(const WrapperPtr& e) {
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return e->GetActions();
    const std::int32_t ownerId = owner->model()->Id;
    for (const WrapperPtr& w : queue->events) {
        const auto* used = w && !w->isWithdrawn ? w->evt.As<AbilityIsUsedEvent>() : nullptr;
        if (used && w->linkId == e->linkId && OrEmpty(used->AbilityTemplateId) == "Revenge" && w->sourceId == ownerId) {
            // Kept only while a counter-attack will play it, so that no later use plays the death again.
            _deferredDeath = e->GetActions();
            auto nothing = std::make_shared<SequenceOfAction>();
            nothing->SetEvent(e);
            return nothing;
        }
    }
    return e->GetActions();
}

SequencePtr RevengeAbilityBehaviour::Use(const WrapperPtr& evt) {
    SequencePtr sequence = SingleAttackAbilityBehaviour::Use(evt);
    // Also when the use shows nothing of its own: the death it holds must still play, and only once.
    if (SequencePtr death = std::exchange(_deferredDeath, nullptr)) sequence->AddRange(*death);
    return sequence;
}

}  // namespace scorvex
