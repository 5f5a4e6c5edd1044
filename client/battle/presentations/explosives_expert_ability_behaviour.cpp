/*
 * Joins the waiting grenade's steps and the owner's death into one sequence, which the queue plays
 * in the death's place. Unlike the base hook it starts no separate use and leaves _deferredDeath
 * unset. Without the grenade ability, a waiting use of it or a queue, the death's own steps are
 * returned as they are.
 */
#include "client/battle/presentations/explosives_expert_ability_behaviour.h"

#include <algorithm>

#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

SCORVEX_COMPONENT(ExplosivesExpertAbilityBehaviour, DeferredDeathAbilityBehaviour)

SequencePtr ExplosivesExpertAbilityBehaviour::DeferredDeath(const WrapperPtr& e) {
    const IDynamicObject* owner = Owner();
    const DynamicObjectModel* model = owner ? owner->model() : nullptr;
    const auto abilities = model && model->data ? model->data->Abilities() : nullptr;
    const bool hasGrenade = abilities && std::ranges::any_of(*abilities, [](const Shared<Ability>& a) {
                                return a && a->TemplateId == GrenadeAbilityId;
                            });
    const WrapperPtr grenade = hasGrenade ? FindWaitingUse(e, GrenadeAbilityId) : nullptr;
    EventQueueHandler* queue = Queue();
    if (!grenade || !queue) return e->GetActions();
    // The throw is built while its entry is still in the list, where it finds what follows it.
    auto throwThenDie = std::make_shared<SequenceOfAction>();
    throwThenDie->AddRange(*grenade->GetActions());
    throwThenDie->AddRange(*e->GetActions());
    throwThenDie->SetEvent(e);
    // Its steps are now part of the joined sequence, so an entry left in the queue would play the
    // throw a second time.
    queue->RemoveEvent(grenade);
    return throwThenDie;
}

}  // namespace scorvex
