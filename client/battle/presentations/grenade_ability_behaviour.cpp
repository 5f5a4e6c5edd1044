/*
 * Plays a grenade throw as a sequence that waits on outside signals. Its steps put a pooled
 * grenade in the hand, start the animation, then wait first for the animation's end and next for
 * the blast; the animation events and the grenade's OnExploded signal change the members that
 * those waits read. ShowBlast shows the targets once per use, from the blast or else from the
 * closing step. The suicide variant hooks its owner's death, keeps the death's steps in
 * _deferredDeath, starts the waiting use and puts those steps into the throw's sequence.
 */
#include "client/battle/presentations/grenade_ability_behaviour.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/presentations/deferred_death_ability_behaviour.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

SCORVEX_COMPONENT(GrenadeAbilityBehaviour, BaseAbilityBehaviour, grenade_template)
SCORVEX_COMPONENT(GrenadeSuicideAbilityBehaviour, GrenadeAbilityBehaviour)

GrenadeAbilityBehaviour::GrenadeAbilityBehaviour() {
    // The strings are the names by which the animation events reach these methods, so renaming one
    // here breaks the link to the clips.
    Expose("OnDroppedGrenade", [this] { OnDroppedGrenade(); });
    Expose("OnGrenadeAbilityAnimationComplete", [this] { OnGrenadeAbilityAnimationComplete(); });
}

void GrenadeAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    BaseAbilityBehaviour::Initialize(ability, type);
    const Grenade* grenade = grenade_template.Get();
    if (!grenade) return;
    // The pool must exist before the first throw, which asks for an item by the name of this same
    // template node.
    Pool::CreatePool(&grenade->GetNode(), 2, EmptyActionType::create);
    if (const scorvex::Explosion* blast = grenade->explosion_template.Get()) PrepareExplosion(&blast->GetNode());
}

// The set-up here runs when the sequence is built, but the steps run later and read the members as
// they are then, so state of the last use has to be reset before they start.
SequencePtr GrenadeAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    // Holds a handle instead of a bare pointer, so a call after this presentation is gone does
    // nothing.
    executeAction = [self = engine::Handle<GrenadeAbilityBehaviour>(this)] {
        if (self) self->ShowBlast();
    };
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // The same presentation serves later uses too; with the mark left set, the next throw would
    // show no hits.
    blastShown_ = false;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](GrenadeAbilityBehaviour& self) {
        self._isReadyDrop = false;
        ICharacter* c = self.card.Get();
        const Grenade* pattern = self.grenade_template.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetBusy(true);
        // With no template or no free item the throw is still animated without a grenade; the wait
        // for the blast then passes at once and the closing step shows the targets.
        if (engine::Node* taken = pattern ? Pool::GetItem(pattern->GetNode().Name()) : nullptr) {
            const BodyHolders* holders = c->holders();
            engine::Node* hand = holders ? holders->RightHand.Get() : nullptr;
            // The figure's own node stands in when it has no right hand to hold the grenade.
            taken->SetParent(hand ? hand : &c->GetNode());
            taken->SetLocalPosition({});
            taken->SetActive(true);
            if (auto* grenade = taken->GetComponent<Grenade>()) {
                self._activeGrenade = grenade;
                grenade->world = engine::Handle<TacticalViewInstance>(self.World());
                grenade->targetOrthoPosition = self.targetOrthoPosition;
                // Connected while the grenade is still in the hand, so the signal cannot be missed
                // however soon after the drop it comes.
                grenade->OnExploded.Connect(self, [&self](Grenade* g) { self.Explode(g); });
            }
        }
        StartThrow(*c, self._controller, UnitOf(self.World(), self.targetOrthoPosition));
        return ActionStatus::NextFrame;
    }));
    actions->Add(Bind(this, [](GrenadeAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        const DynamicObjectModel* model = c->model();
        NewSoundManager::Instance().PlaySound("AbilityConsumable_GrenadeWhoosh", SoundsSection::Animations,
                                              model && model->data ? &*model->data : nullptr);
        c->SetTrigger("ThrowGrenade");
        return ActionStatus::NextFrame;
    }));
    // The animation's end sets the flag that this waits for. If the blast came earlier, the handle
    // is already empty and the next wait ends at once.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<GrenadeAbilityBehaviour>(this)] { return self && !self->_isReadyDrop; }));
    // Until the blast, which may come after the throw's animation: the use shows its damage and deaths itself.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<GrenadeAbilityBehaviour>(this)] { return self && self->_activeGrenade; }));
    actions->Add(Bind(this, [](GrenadeAbilityBehaviour& self) {
        // A grenade that went without a blast still leaves the targets to show.
        self.ShowBlast();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// Lets go of the grenade at the frame the clip marks; the sequence itself does not move on here.
void GrenadeAbilityBehaviour::OnDroppedGrenade() {
    if (!ActivatedAbility()) return;
    if (Grenade* grenade = _activeGrenade.Get()) grenade->Dropped();
}

void GrenadeAbilityBehaviour::OnGrenadeAbilityAnimationComplete() {
    if (ActivatedAbility()) _isReadyDrop = true;
}

// The argument is not used: the grenade in _activeGrenade is the one that counts, so once that
// handle is cleared a repeated signal does nothing.
void GrenadeAbilityBehaviour::Explode(Grenade*) {
    Grenade* grenade = _activeGrenade.Get();
    if (!ActivatedAbility() || !grenade) return;
    PlaySound("AbilityLauncherEnd");
    // The grenade is a pooled object that can be thrown again, and a link left on it would add up
    // with the one made at the next throw.
    grenade->OnExploded.Disconnect(*this);
    // An empty handle is what ends the sequence's second wait.
    _activeGrenade = nullptr;
    if (executeAction) executeAction();
}

void GrenadeAbilityBehaviour::ShowBlast() {
    // The exchange sets the mark at the first call, even if there is nothing to show, so the
    // closing step's call after a blast returns here and no target is hit twice.
    if (std::exchange(blastShown_, true) || !effects || !abilityEvent) return;
    const Point cell = abilityEvent->TargetPosition;
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // With the target cell at (4, 4), a target at (4, 4) is thrown up and one at (4, 5) gets
        // the ordinary strike.
        ShowHit(t,
                HitLook::Harmful(DamageType::Explode, t.position == cell ? AttackType::ThrowUp : AttackType::Attack1));
    }
}

// The grenade of the dying.

void GrenadeSuicideAbilityBehaviour::OnCreated() {
    GrenadeAbilityBehaviour::OnCreated();
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    if (!queue || !owner || !owner->model()) return;
    // The queue keeps this hook, which may outlast the presentation; the death then plays its own
    // steps.
    HookDeathOf(*queue, owner->model()->Id,
                [self = engine::Handle<GrenadeSuicideAbilityBehaviour>(this)](const WrapperPtr& e) -> SequencePtr {
                    return self ? self->DeferredDeath(e) : e->GetActions();
                });
}

// Each early return hands back the death's own steps, so the death plays where it stands unless a
// throw is certain to carry it.
SequencePtr GrenadeSuicideAbilityBehaviour::DeferredDeath(const WrapperPtr& e) {
    EventQueueHandler* queue = Queue();
    const IDynamicObject* owner = Owner();
    const DynamicObjectModel* model = owner ? owner->model() : nullptr;
    if (!queue || !model || !model->data) return e->GetActions();
    const std::int32_t ownerId = model->Id;

    Shared<Ability> grenade;
    if (const auto abilities = model->data->Abilities()) {
        // The search stops at the first ability that a utility item provides; if that one is not
        // the grenade, later ones are not looked at.
        for (const Shared<Ability>& a : *abilities) {
            if (a && a->ProvidedBy && a->ProvidedBy->Type == IdentityType::UtilityItem) {
                grenade = a;
                break;
            }
        }
    }
    // It takes a count of charges above 0: an ability that keeps no count has no charge left to throw.
    if (!grenade || grenade->TemplateId != "ItemGrenadeF1" || !grenade->Charges || *grenade->Charges <= 0) {
        return e->GetActions();
    }
    const WrapperPtr use = FindWaitingUse(*queue, e, ownerId, "ExplosivesExpert");
    if (!use) return e->GetActions();
    // Stored before the use is started, because Use looks for it when it builds the throw's
    // sequence.
    _deferredDeath = e->GetActions();
    _deferredDeath->SetEvent(e);
    // Taken out of the waiting entries before it is started, so that it cannot come up again from
    // its old place.
    queue->RemoveEvent(use);
    queue->AddEventToExecute(use);
    return HeldBackDeath(e);
}

SequencePtr GrenadeSuicideAbilityBehaviour::Use(const WrapperPtr& evt) {
    SequencePtr sequence = GrenadeAbilityBehaviour::Use(evt);
    // Taking the steps out empties the member, so a later use cannot play the same death again.
    SequencePtr death = std::exchange(_deferredDeath, nullptr);
    if (!death) return sequence;
    // The death plays after the throw and before the weapon comes back; with nothing gathered, on its own, since it
    // is held back from the queue and must still play once.
    if (sequence->Count() > 0) {
        // In a sequence of 8 steps the death goes in at index 7, which pushes the last step, the
        // weapon's return, behind it.
        sequence->InsertRange(sequence->Count() - 1, *death);
    } else {
        sequence->AddRange(*death);
    }
    return sequence;
}

}  // namespace scorvex
