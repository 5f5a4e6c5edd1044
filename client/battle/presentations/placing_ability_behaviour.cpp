/*
 * Places an object by taking its spawn event from the queue and showing the object later, when the
 * setup animation says so. Use keeps the id in stuffId and builds the sequence, and OnSetupStuff
 * spawns that id. OnStuffAbilityAnimationComplete then raises the flag on which the sequence waits
 * before it gives the weapon back and reports completion. Both events are ignored unless the use
 * is active. For an enemy owner the object is spawned at once and the sequence is empty.
 */
#include "client/battle/presentations/placing_ability_behaviour.h"

#include "base/failures.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(PlacingAbilityBehaviour, BaseAbilityBehaviour)

PlacingAbilityBehaviour::PlacingAbilityBehaviour() {
    Expose("OnSetupStuff", [this] { OnSetupStuff(); });
    Expose("OnStuffAbilityAnimationComplete", [this] { OnStuffAbilityAnimationComplete(); });
}

SequencePtr PlacingAbilityBehaviour::Use(const WrapperPtr&) {
    SetActivatedAbility(true);
    card = GetOwnerAsCharacter();
    EventQueueHandler* queue = Queue();
    WrapperPtr spawn;
    if (queue) {
        for (const WrapperPtr& w : queue->events) {
            // The first spawn not yet withdrawn wins. With two waiting, this use takes the earlier
            // one and marks it, so the next use finds the second.
            if (w && !w->isWithdrawn && w->Holds<StuffIsSpawnedEvent>()) {
                spawn = w;
                break;
            }
        }
    }
    if (!spawn) {
        // The queue logs the failure and plays on; no later event of this use may place a stale object.
        SetActivatedAbility(false);
        throw ArgumentException("StuffIsSpawnedEvent not found");
    }
    stuffId = spawn->evt.Get<StuffIsSpawnedEvent>().StuffId;
    spawn->isWithdrawn = true;

    const IDynamicObject* owner = Owner();
    // Returns before the animation is queued, so the active flag has to be lowered here.
    if (owner && owner->model() && owner->model()->IsEnemy) {
        if (TacticalViewInstance* world = World()) world->SpawnStuff(stuffId);
        SetActivatedAbility(false);
        return std::make_shared<SequenceOfAction>();
    }

    actions = std::make_shared<SequenceOfAction>();
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](PlacingAbilityBehaviour& self) {
        // Cleared before the Setup trigger; a value left from an earlier placing would end the
        // wait below too soon.
        self._isReadyDrop = false;
        if (ICharacter* c = self.card.Get()) {
            if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
            c->SetAbilityController(self._controller);
            c->SetTrigger("Setup");
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<PlacingAbilityBehaviour>(this)] { return self && !self->_isReadyDrop; }));
    actions->Add(Bind(this, [](PlacingAbilityBehaviour& self) {
        // Lowered first, so that a late animation event can no longer spawn the object or touch
        // the flag.
        self.SetActivatedAbility(false);
        if (ICharacter* c = self.card.Get()) {
            if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(true);
            c->RestoreWeaponController(baseAnimationNode, 0);
        }
        if (IDynamicObject* user = self.Owner()) user->OnActionComplete(&self);
        // Tells the owner that the action is over, after its weapon and controller are back.
        return ActionStatus::NextFrame;
    }));
    return actions;
}

QAction PlacingAbilityBehaviour::PlayUseSound() {
    const IDynamicObject* owner = Owner();
    if (owner && owner->model() && owner->model()->IsEnemy) return [] { return ActionStatus::Next; };
    return BaseAbilityBehaviour::PlayUseSound();
}

void PlacingAbilityBehaviour::OnSetupStuff() {
    if (!ActivatedAbility()) return;
    if (TacticalViewInstance* world = World()) world->SpawnStuff(stuffId);
}

void PlacingAbilityBehaviour::OnStuffAbilityAnimationComplete() {
    if (ActivatedAbility()) _isReadyDrop = true;
}

}  // namespace scorvex
