/*
 * Holds back the death of an owner whose own ability, such as a blast, still waits in the queue,
 * so that the death plays after it. The hook set in OnCreated hands the death to DeferredDeath,
 * which stores its steps in _deferredDeath, starts the waiting use and answers with an empty
 * sequence. The use then takes the stored steps onto its own end; without a waiting use the death
 * plays its own actions.
 */
#include "client/battle/presentations/deferred_death_ability_behaviour.h"

#include <utility>

#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(DeferredDeathAbilityBehaviour, BaseAbilityBehaviour)

void HookDeathOf(EventQueueHandler& queue, std::int32_t ownerId, std::function<SequencePtr(const WrapperPtr&)> play) {
    queue.ReplaceActionOnExecute(
        [ownerId](const WrapperPtr& e) { return e->Holds<EntityHasDiedEvent>() && e->targetId == ownerId; },
        std::move(play));
}

WrapperPtr FindWaitingUse(const EventQueueHandler& queue, const WrapperPtr& death, std::int32_t ownerId,
                          const std::string& abilityId) {
    for (const WrapperPtr& w : queue.events) {
        // A withdrawn use has started already: starting it again would play its blast twice.
        const auto* used = w && !w->isWithdrawn ? w->evt.As<AbilityIsUsedEvent>() : nullptr;
        // The use must stem from the same command as the death: one with linkId 8 does not hold
        // back a death with linkId 7.
        if (used && w->linkId == death->linkId && OrEmpty(used->AbilityTemplateId) == abilityId &&
            w->sourceId == ownerId) {
            return w;
        }
    }
    return nullptr;
}

SequencePtr HeldBackDeath(const WrapperPtr& death) {
    auto nothing = std::make_shared<SequenceOfAction>();
    nothing->SetEvent(death);
    return nothing;
}

void DeferredDeathAbilityBehaviour::OnCreated() {
    BaseAbilityBehaviour::OnCreated();
    // A template, loaded without an owner, registers nothing.
    EventQueueHandler* queue = Queue();
    if (!queue) return;
    const engine::Handle<DeferredDeathAbilityBehaviour> self(this);
    queue->ReplaceActionOnExecute(
        [self](const WrapperPtr& e) {
            const IDynamicObject* owner = self ? self->Owner() : nullptr;
            return owner && owner->model() && e->Holds<EntityHasDiedEvent>() && e->targetId == owner->model()->Id;
        },
        [self](const WrapperPtr& e) -> SequencePtr { return self ? self->DeferredDeath(e) : nullptr; });
}

SequencePtr DeferredDeathAbilityBehaviour::DeferredDeath(const WrapperPtr& e) {
    EventQueueHandler* queue = Queue();
    const WrapperPtr use = FindWaitingUse(e, DeferringAbilityId());
    if (!queue || !use) return e->GetActions();
    // Stored before the use is handed to the queue below, because building the use's sequence
    // takes the death from here.
    _deferredDeath = std::make_shared<SequenceOfAction>();
    _deferredDeath->AddRange(*e->GetActions());
    _deferredDeath->SetEvent(e);
    queue->RemoveEvent(use);
    // Its sequence, built now, ends with the death.
    queue->AddEventToExecute(use);
    return HeldBackDeath(e);
}

WrapperPtr DeferredDeathAbilityBehaviour::FindWaitingUse(const WrapperPtr& death, const std::string& abilityId) const {
    const EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !death || !owner || !owner->model()) return nullptr;
    return scorvex::FindWaitingUse(*queue, death, owner->model()->Id, abilityId);
}

void DeferredDeathAbilityBehaviour::AppendDeferredDeath(SequenceOfAction& sequence) {
    // Emptied as it is taken, so a presentation that has appended the death itself does not get it
    // again from Use.
    if (const SequencePtr death = std::exchange(_deferredDeath, nullptr)) sequence.AddRange(*death);
}

SequencePtr DeferredDeathAbilityBehaviour::Use(const WrapperPtr& evt) {
    SequencePtr sequence = BaseAbilityBehaviour::Use(evt);
    // A failed roll gives no sequence, but a held-back death still needs one to play in.
    if (!sequence) sequence = std::make_shared<SequenceOfAction>();
    AppendDeferredDeath(*sequence);
    return sequence;
}

}  // namespace scorvex
