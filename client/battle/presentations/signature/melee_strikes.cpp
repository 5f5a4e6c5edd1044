/*
 * Builds the action sequences of three close-combat abilities and shows what their blows did.
 * GetCustomAbilityBehaviour queues steps that run later, so the steps look up the fighter and the
 * target again and test them. The two punches stop at a wait named "wait", show their hits from
 * animation events and go on when the closing event ends that wait. The blinding strike has no
 * events and gives its hits to the weapon as a callback. The double punch gathers its own effects,
 * and its hit events pick entries by index, so the order of entries matters.
 */
#include "client/battle/presentations/signature/melee_strikes.h"

#include <algorithm>

#include "base/failures.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/logging/game_log.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(KnockoutPunchAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(DoublePunchAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(BlindingStrikeAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

// Members not named here keep the defaults of HitRow, so a change to those defaults also changes
// how this hit shows.
constexpr SignatureAbilityBehaviour::HitRow KnockoutHit{.damageType = DamageType::Fist,
                                                        .attackType = AttackType::Knockdown,
                                                        .lighting = Who::Every,
                                                        .label = Who::Every,
                                                        .labelEffect = Caption::Negative};

/// The two-knife attack's sound, of the animations' sounds.
constexpr const char* DoubleBladeSound = "JoeBarber2knifes";

std::int32_t IdOf(const IdentityRef& identity) { return EventQueueHandler::GetEntityID(identity); }

}  // namespace

// The knock-down punch.

KnockoutPunchAbilityBehaviour::KnockoutPunchAbilityBehaviour() {
    // The event is registered under this string, not under the method's name, so renaming the
    // method must leave the string as it is.
    Expose("OnKnockoutPunchgHit", [this] { OnKnockoutPunchgHit(); });
    Expose("OnKnockoutPunchComplete", [this] { OnKnockoutPunchComplete(); });
}

SequencePtr KnockoutPunchAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(RotateToTargetImmediately());
    // Made while the sequence is built but called inside the step below, so that the sound and the
    // target's turn come in the same step as the animation's start. Its answer becomes the answer
    // of that step.
    const QAction start = StartAbilityAnimation();
    actions->Add(Bind(this, [start](KnockoutPunchAbilityBehaviour& self) {
        self.PlaySound("AbilityKnockout");
        self.FaceOwner(self.target.Get());
        return start();
    }));
    // Held until OnKnockoutPunchComplete; the name must match the one given to UnSuspend there.
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](KnockoutPunchAbilityBehaviour& self) {
        IDynamicObject* aimed = self.target.Get();
        // The cast gives null both for no target and for a target that is not a character, so one
        // test covers both. A dead fighter's weapon is left as it is, while the HUD below is shown
        // for a dead target too.
        if (auto* fighter = dynamic_cast<ICharacter*>(aimed); fighter && !fighter->IsDead()) {
            if (IWeapon* weapon = fighter->Weapon()) weapon->SetVisible(false);
        }
        if (aimed) {
            if (HUDLayout* hud = aimed->HUD()) hud->SetVisible(true);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void KnockoutPunchAbilityBehaviour::ShowEffects() { ShowHits(KnockoutHit); }

// Without a use under way the event does nothing. The hits show here, while the sequence is still
// held at its wait.
void KnockoutPunchAbilityBehaviour::OnKnockoutPunchgHit() {
    if (ActivatedAbility()) ShowEffects();
}

void KnockoutPunchAbilityBehaviour::OnKnockoutPunchComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// The double punch.

DoublePunchAbilityBehaviour::DoublePunchAbilityBehaviour() {
    Expose("OnHitOneDoublePunch", [this] { OnHitOneDoublePunch(); });
    Expose("OnHitTwoDoublePunch", [this] { OnHitTwoDoublePunch(); });
    Expose("OnDoublePunchComplete", [this] { OnDoublePunchComplete(); });
}

SequencePtr DoublePunchAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // Visualize shows no ability caption and lights nobody, so both are done here, once for the
    // whole use and not once per blow.
    actions->Add(Bind(this, [](DoublePunchAbilityBehaviour& self) {
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, -1, AbilityTypeEffect::Auto);
        if (const IDynamicObject* aimed = self.target.Get(); aimed && aimed->model()) {
            self.ShowAbilityLighting(aimed->model()->Id, false);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](DoublePunchAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        self.PlaySound("AbilityDouble");
        // The ability's controller goes in before the trigger is set, so that "Shot" reaches this
        // controller and not the one it replaces.
        c->SetAbilityController(self._controller);
        if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->DiagonalPosition();
        c->SetTrigger("Shot");
        NewSoundManager::Instance().PlaySound(DoubleBladeSound, SoundsSection::Animations);
        // The second blade: a copy of the weapon in hand, which itself stays shown.
        if (IWeapon* weapon = c->Weapon()) {
            self.EquipProp(engine::OptionalHandle<engine::Node>(&weapon->GetNode()), Holder::LeftHand);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// Shows entry 0. With a single entry gathered, this event shows it and OnHitTwoDoublePunch shows
// nothing; an empty list is logged here only, so one use does not log it twice.
void DoublePunchAbilityBehaviour::OnHitOneDoublePunch() {
    if (!ActivatedAbility() || !effects) return;
    if (effects->targets.empty()) {
        Log().Error("DoublePunchAbilityBehaviour Target is Empty");
        return;
    }
    Visualize(effects->targets[0]);
}

void DoublePunchAbilityBehaviour::OnHitTwoDoublePunch() {
    if (ActivatedAbility() && effects && effects->targets.size() > 1) Visualize(effects->targets[1]);
}

// Lets the sequence go on to the restoring of the weapon and removes the copy from the left hand.
void DoublePunchAbilityBehaviour::OnDoublePunchComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    DestroyProp();
}

// Shows a blow from first to last: the target faces the owner, then come the text for a miss or a
// critical strike, the damage and the effects. The death is last, so that what the blow did is on
// show before the entity starts to die.
void DoublePunchAbilityBehaviour::Visualize(const EventTarget& shown) {
    // Copied: a death started here may reach back into this presentation.
    const EventTarget entry = shown;
    IDynamicObject* aimed = target.Get();
    FaceOwner(aimed);
    if ((entry.IsMissing || entry.IsCriticalStrike) && aimed && aimed->model()) {
        ShowWeaponHudInfo(aimed->model()->Id, entry.IsCriticalStrike, entry.IsMissing, true);
    }
    // Also when nothing changed, so that a missed blow floats a zero and the target still reels.
    VisualizeDamage(entry.Id, OwnerId(), entry.HitPoints, entry.ArmorPoints, DamageType::Fist, AttackType::Attack1,
                    true);
    for (const auto& applied : entry.appliedEffects) ShowAppliedEffects(applied);
    for (const auto& status : entry.statusEffects) UpdateStatusEffect(status);
    StartDeath(entry.deathEvent);
}

// Needs abilityEvent to be set already, as it is read without a test. A hit, a change of its
// target and then a miss give two entries: entry 0 is the hit with the change, entry 1 the miss.
// The two hit events then show them in that order.
std::shared_ptr<ExtractResult<EventTarget>> DoublePunchAbilityBehaviour::ExtractAbilityEffects(const WrapperPtr& evt) {
    const AbilityIsUsedEvent& e = *abilityEvent;
    auto result = std::make_shared<ExtractResult<EventTarget>>();
    result->abilityTemplateId = OrEmpty(e.AbilityTemplateId);
    result->mainTargetId = evt->targetId;
    result->mainTargetPosition = e.TargetPosition;
    EventQueueHandler* queue = Queue();
    // The blows are read from the queue of the owner's battle view, as every use's follow-up events are.
    if (!queue) throw NullReferenceException();
    std::vector<WrapperPtr>& events = queue->events;

    // One entry per blow, in the order they happened; the changes go to the latest entry of their entity.
    std::vector<EventTarget>& order = result->targets;
    const std::string& abilityId = result->abilityTemplateId;
    ForEachFollowUp(evt, *result, AfterEntryOf(events, evt), true, [&](const WrapperPtr& wrapper) {
        // What another ability of the fighter does in the same command (a heal for the kill, say) is its own to show.
        if (TakeChangeOfLatestBlow(order, wrapper, abilityId)) return;
        const AnyOf<IEvent>& event = wrapper->evt;
        // A death from another source is not taken: it ends in this branch with no entry changed.
        if (const auto* died = event.As<EntityHasDiedEvent>()) {
            if (IsByAbility(died->DamageSource, abilityId)) TakeDeathOfLatestBlow(order, *died, wrapper);
        } else if (const auto* hit = event.As<ShotHitTargetEvent>()) {
            // The ability is compared before anything is marked, so a shot of another ability adds
            // no entry and is not withdrawn here.
            if (OrEmpty(hit->AbilityTemplateId) != abilityId) return;
            order.push_back(
                {.Id = IdOf(hit->Target), .IsCriticalStrike = hit->IsCriticalStrike, .position = hit->TargetPosition});
            wrapper->isWithdrawn = true;
        } else if (const auto* miss = event.As<ShotMissTargetEvent>()) {
            if (OrEmpty(miss->AbilityTemplateId) != abilityId) return;
            order.push_back({.Id = IdOf(miss->Target), .IsMissing = true, .position = miss->TargetPosition});
            wrapper->isWithdrawn = true;
        } else if (const auto* critical = event.As<ShotCriticalStrikeTargetEvent>()) {
            // Withdrawn without an entry of its own, since the hit event already carries
            // IsCriticalStrike. An extra entry would shift the indexes, and the second animation
            // event would show the first blow's critical strike instead of the second blow.
            if (OrEmpty(critical->AbilityTemplateId) != abilityId) return;
            wrapper->isWithdrawn = true;
        } else if (event.As<EntityActionPointsChangedEvent>() || event.As<EntityWeaponMagazineShotsChangedEvent>()) {
            // These changes belong to no blow, so they go to the queue to be carried out and not
            // into an entry.
            queue->AddEventToExecute(wrapper);
        }
    });
    return result;
}

// The blinding strike.

SequencePtr BlindingStrikeAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // The answer of Open is not used, so the steps below are added in either case.
    Open(false);
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](BlindingStrikeAbilityBehaviour& self) {
        // The weapon keeps this callback and may call it later, so it holds a handle and not the
        // reference self; if the presentation is gone by then, nothing is shown.
        const auto strike = [presentation = engine::Handle<BlindingStrikeAbilityBehaviour>(&self)] {
            if (!presentation) return;
            const std::int32_t ownerId = presentation->OwnerId();
            // A copy, so that the loop does not depend on effects staying unchanged while hits are
            // shown. Without effects the list is empty.
            const auto gathered = presentation->effects ? presentation->effects->targets : std::vector<EventTarget>{};
            for (const EventTarget& t : gathered) {
                // Only an entry for the owner is lit as positive: with owner 4 and entries 9 and
                // 4, the flag is false and then true. The caption is negative for both.
                presentation->ShowHitOf(t, {.damageType = DamageType::Fist,
                                            .attackType = AttackType::HitInFace,
                                            .hitAnimation = false,
                                            .lighting = Who::Every,
                                            .positive = t.Id == ownerId,
                                            .label = Who::Every,
                                            .labelEffect = Caption::Negative});
            }
        };
        ICharacter* c = self.card.Get();
        if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
            weapon->SetDoAtTheMomentOfAttack(strike);
        } else {
            // No weapon to strike with, so no moment of attack: the strike shows at once.
            strike();
        }
        return ActionStatus::Next;
    }));
    // The weapon's own steps are added after the step above, so the callback is in place before
    // the attack runs. With no weapon, or no sequence from it, that step is all that is added
    // here.
    ICharacter* c = card.Get();
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
        if (const SequencePtr attack = weapon->Use(TargetUnitPosition())) actions->AddRange(*attack);
    }
    return actions;
}

}  // namespace scorvex
