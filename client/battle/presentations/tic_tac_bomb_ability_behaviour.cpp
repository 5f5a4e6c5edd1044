/*
 * Plants a bomb on a victim and shows its blast later, when the damage arrives. Using the ability
 * registers a replacement on the event queue and builds the planting sequence, which waits until
 * the animation event has attached the bomb. When the matching hit-point change is executed, the
 * replacement puts the blast in front of that change's own actions. A shared `Planted` record
 * links the two moments, so the blast can still find its bomb and victim after the user has gone.
 */
#include "client/battle/presentations/tic_tac_bomb_ability_behaviour.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/attribute_events.h"

namespace scorvex {

SCORVEX_COMPONENT(TicTacBombAbilityBehaviour, BaseAbilityBehaviour, stuff, explosion)

TicTacBombAbilityBehaviour::TicTacBombAbilityBehaviour() {
    Expose("OnPutBomb", [this] { OnPutBomb(); });
}

SequencePtr TicTacBombAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    IDynamicObject* victim = target.Get();
    // Dropped first, so that a use which registers no hook cannot have its animation event write
    // into an earlier use's record.
    planting_ = nullptr;
    if (EventQueueHandler* queue = Queue(); victim && victim->model() && abilityEvent) {
        // Each hook keeps its own victim and bomb: a second use before the first bomb goes off must not take the
        // first one's blast away to its own victim.
        planting_ = std::make_shared<Planted>(Planted{
            .victim = engine::Handle<IDynamicObject>(victim), .victimId = victim->model()->Id, .use = *abilityEvent});
        const std::shared_ptr<Planted> planted = planting_;
        const engine::Handle<TicTacBombAbilityBehaviour> self(this);
        // Registered before the check for a dead victim further down, so the damage is still
        // played through `Explode` when only the opening is returned.
        queue->ReplaceActionOnExecute(
            [planted](const WrapperPtr& e) {
                // All three must match: a hit-point change, on this victim, caused by this
                // ability. With victim 7, bomb damage to 8 and a gunshot on 7 both play as usual.
                const auto* change = e->evt.As<EntityHitPointsChangedEvent>();
                return change && e->targetId == planted->victimId &&
                       OrEmpty(EventQueueHandler::GetAbilityTemplateId(change->ChangeSource)) == "TicTacBomb";
            },
            [self, planted](const WrapperPtr& e) -> SequencePtr { return self ? self->Explode(e, planted) : nullptr; });
    }
    actions = InitializeBaseCharacterActions(card.Get(), true);
    if (!victim || victim->IsDead()) return actions;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](TicTacBombAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetAbilityController(self._controller);
        return ActionStatus::NextFrame;
    }));
    // `OnPutBomb` ends this wait; the base weapon comes back only afterwards.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void TicTacBombAbilityBehaviour::OnPutBomb() {
    IDynamicObject* victim = target.Get();
    if (!victim || !planting_) return;
    auto* struck = dynamic_cast<ICharacter*>(victim);
    if (const engine::Node* bombTemplate = stuff.Get()) {
        BodyHolders* body = struck ? struck->holders() : nullptr;
        // A character with a chest holder wears the bomb there; any other victim carries it on its
        // own node. Either way it moves along with the victim.
        engine::Node* chest = body && body->Chest ? body->Chest.Get() : &victim->GetNode();
        engine::Node& bomb = engine::Instantiate(*bombTemplate, chest);
        bomb.SetLocalPosition(bomb.Forward() * 0.17f);
        bomb.SetLocalRotation({});
        _tempAbilityStuff = engine::Handle<engine::Node>(&bomb);
        // The record keeps its own handle, because the shared prop slot may hold something else by
        // the time of the blast.
        planting_->bomb = _tempAbilityStuff;
    }
    if (struck && Owner()) struck->Hit(Owner()->orthoPosition(), DamageType::SingleHit, AttackType::Attack1, 1);
    ShowAbilityLighting(planting_->victimId, false);
    ShowAbilityHudInfo(planting_->use, planting_->victimId, AbilityTypeEffect::Negative);
    UnSuspend("wait");
}

SequencePtr TicTacBombAbilityBehaviour::Explode(const WrapperPtr& e, const std::shared_ptr<Planted>& planted) {
    auto sequence = std::make_shared<SequenceOfAction>();
    // The template is fetched now and captured, since the step below may run when this
    // presentation no longer exists.
    const engine::Handle<engine::Node> blastTemplate = explosion.Get();
    const engine::Handle<TicTacBombAbilityBehaviour> self(this);
    // The user may be gone by now: the bomb still goes off, and its damage still shows.
    sequence->Add([self, planted, blastTemplate] {
        if (self) {
            self->ShowAbilityLighting(planted->victimId, false);
            self->ShowAbilityHudInfo(planted->use, planted->victimId, AbilityTypeEffect::Negative);
        }
        if (engine::Node* bomb = planted->bomb.Get()) bomb->Destroy();
        planted->bomb = nullptr;
        IDynamicObject* victim = planted->victim.Get();
        TacticalViewInstance* world = victim ? victim->world() : nullptr;
        // The bomb is already removed by this point; the blast itself needs a template, a victim
        // and its view, and is skipped without them. The damage that follows does not depend on
        // it.
        if (blastTemplate && victim && world) {
            engine::Node& blast = engine::Instantiate(*blastTemplate, &world->GetNode());
            blast.SetPosition(victim->GetNode().Position());
            blast.SetRotation({});
            blast.SetActive(true);
            if (auto* exploding = blast.GetComponent<Explosion>()) exploding->Explode();
        }
        return ActionStatus::Next;
    });
    // The event's own actions follow the blast step, so the bomb bursts before the loss of hit
    // points shows. The sequence then takes over the event it stands in for.
    sequence->AddRange(*e->GetActions());
    sequence->SetEvent(e);
    return sequence;
}

}  // namespace scorvex
