/*
 * Adds to a reload the showing of its effects, and a celebration when a following shot lands a
 * critical hit. Building the reload's sequence also registers a watch on the queue for the owner's
 * next ranged attack. When that use comes up, OnShotReplace supplies its steps, may set one
 * further watch, and appends the celebration if the queue holds a critical strike of the owner and
 * no miss. The celebration waits for its own animation event before it gives the weapon back.
 */
#include "client/battle/presentations/handful_bullets_ability_behaviour.h"

#include <algorithm>

#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/scene/fields.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(HandfulBulletsAbilityBehaviour, ReloadAbilityBehaviour)

HandfulBulletsAbilityBehaviour::HandfulBulletsAbilityBehaviour() {
    Expose("OnAnimCompleteHandfulBullets", [this] { OnAnimCompleteHandfulBullets(); });
}

SequencePtr HandfulBulletsAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    // Allows one more watch after the first: the first use caught takes it from 1 to 0 and watches
    // again, the second takes it to -1 and stops.
    tryCount = 1;
    // The returned sequence is not needed, as the code below goes on with the actions member.
    ReloadAbilityBehaviour::GetCustomAbilityBehaviour(evt);

    // Right after the reload animation starts, before the wait for its end; before the use sound without a reload.
    const std::int32_t at = std::max(actions->Count() - 2, 0);
    // With 5 steps this goes in at index 3, ahead of the last two; with a single step 1 - 2 is
    // negative, so the index is raised to 0 and it goes in front.
    actions->Insert(at, Bind(this, [](HandfulBulletsAbilityBehaviour& self) {
                        if (!self.effects) return ActionStatus::Next;
                        // Copied: a death started here may reach back into this presentation.
                        const auto gathered = self.effects->targets;
                        // A target's death is started after its effects and statuses, so these are
                        // shown on it first.
                        for (const EventTarget& t : gathered) {
                            for (const auto& applied : t.appliedEffects) self.ShowAppliedEffects(applied);
                            for (const auto& status : t.statusEffects) self.UpdateStatusEffect(status);
                            if (t.deathEvent) self.StartDeath(t.deathEvent);
                        }
                        return ActionStatus::Next;
                    }));
    // The first watch accepts nothing but a ranged attack; the one set from OnShotReplace accepts
    // a use of whatever ability by the owner.
    WatchNextUse(true);
    return actions;
}

void HandfulBulletsAbilityBehaviour::WatchNextUse(bool rangedAttackOnly) {
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return;
    const std::int32_t ownerId = owner->model()->Id;
    const engine::Handle<HandfulBulletsAbilityBehaviour> self(this);
    // The condition captures plain values and the replacement a handle, so the queue may keep both
    // longer than this presentation lives; the use then plays its own steps.
    queue->ReplaceActionOnExecute(
        [ownerId, rangedAttackOnly](const WrapperPtr& e) {
            const auto* used = e ? e->evt.As<AbilityIsUsedEvent>() : nullptr;
            return used && e->sourceId == ownerId &&
                   (!rangedAttackOnly || OrEmpty(used->AbilityTemplateId) == "RangedAttack");
        },
        [self](const WrapperPtr& e) -> SequencePtr { return self ? self->OnShotReplace(e) : e->GetActions(); });
}

SequencePtr HandfulBulletsAbilityBehaviour::OnShotReplace(const WrapperPtr& evt) {
    // This has to come before the search below, since it is what gathers the follow-ups that the
    // search reads.
    SequencePtr use = evt->GetActions();
    if (--tryCount >= 0) WatchNextUse(false);

    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model() || !use) return use;
    const std::int32_t ownerId = owner->model()->Id;
    // The use has just gathered its follow-ups, which stay in the queue, withdrawn, until the frame ends: they count.
    const auto byOwner = [ownerId](const WrapperPtr& w) { return w && w->sourceId == ownerId; };
    const bool critical = std::ranges::any_of(
        queue->events, [&](const WrapperPtr& w) { return byOwner(w) && w->Holds<ShotCriticalStrikeTargetEvent>(); });
    const bool missed = std::ranges::any_of(
        queue->events, [&](const WrapperPtr& w) { return byOwner(w) && w->Holds<ShotMissTargetEvent>(); });
    // One miss cancels the celebration: a use with two critical strikes and one miss gets none.
    if (critical && !missed) {
        if (const SequencePtr celebration = OnCritHappens()) use->AddRange(*celebration);
    }
    return use;
}

SequencePtr HandfulBulletsAbilityBehaviour::OnCritHappens() {
    auto celebration = std::make_shared<SequenceOfAction>();
    card = GetOwnerAsCharacter();
    celebration->Add(Bind(this, [](HandfulBulletsAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetAbilityController(self._controller);
        NewSoundManager::Instance().PlaySound(celebrationSound, SoundsSection::Animations);
        return ActionStatus::Next;
    }));
    // The sequence stops here until OnAnimCompleteHandfulBullets releases the same name.
    celebration->Add(Suspend("wait"));
    celebration->Add(Bind(this, [](HandfulBulletsAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        // The ordinary weapon animation is put back before the owner is told that the action is
        // over.
        c->RestoreWeaponController(baseAnimationNode, 0);
        c->OnActionComplete(&self);
        return ActionStatus::NextFrame;
    }));
    return celebration;
}

// Releases the celebration, which runs within the sequence of the shot and not within this
// ability's own use.
void HandfulBulletsAbilityBehaviour::OnAnimCompleteHandfulBullets() { UnSuspend("wait"); }

}  // namespace scorvex
