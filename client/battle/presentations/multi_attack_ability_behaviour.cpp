/*
 * Turns the queue's follow-up events into a list of shots and plays them one after another.
 * ExtractAbilityEffects opens a record at each hit or miss and adds later changes to the newest
 * record of the same entity. GetCustomAbilityBehaviour then queues the aiming, a shot step for
 * each record, and the return to idle. The weapon's callbacks drive an animated shot: the dodge
 * before the attack, ShowShot at its moment, and the end, which lowers a shared flag. The sequence
 * waits on that flag, so the next shot starts only after the last one has ended.
 */
#include "client/battle/presentations/multi_attack_ability_behaviour.h"

#include <algorithm>

#include "base/failures.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

SCORVEX_COMPONENT(MultiAttackAbilityBehaviour, BaseAbilityBehaviour)

namespace {

// These two ids get no ability caption and no lighting before the shots; any other id gets both.
bool IsDefaultAttack(const std::string& templateId) {
    return templateId == "RangedAttack" || templateId == "MeleeAttack";
}

std::int32_t IdOf(const IdentityRef& identity) { return EventQueueHandler::GetEntityID(identity); }

}  // namespace

// Returns null for a failed roll and throws without a queue. Otherwise the result may hold no
// shots at all, and the sequence then aims and returns to idle without firing.
std::shared_ptr<ExtractResult<EventTarget>> MultiAttackAbilityBehaviour::ExtractAbilityEffects(const WrapperPtr& evt) {
    const AbilityIsUsedEvent& e = *abilityEvent;
    const std::string& abilityId = OrEmpty(e.AbilityTemplateId);
    auto result = std::make_shared<ExtractResult<EventTarget>>();
    result->abilityTemplateId = abilityId;
    result->mainTargetId = evt->targetId;
    result->mainTargetPosition = e.TargetPosition;

    EventQueueHandler* queue = Queue();
    // The shots are read from the queue of the owner's battle view, as every presentation reads its follow-ups.
    if (!queue) throw NullReferenceException();
    std::vector<WrapperPtr>& events = queue->events;

    // Another fighter's failed roll of the same ability says nothing of this use.
    if (RollFailed(evt, abilityId)) return nullptr;

    // The scan starts behind this use's own entry, so events queued earlier are not taken for its
    // results.
    const std::size_t from = AfterEntryOf(events, evt);

    std::vector<EventTarget>& shots = result->targets;
    // The latest record of an entity: a shot's changes belong to that shot alone.
    const auto latest = [&shots](std::int32_t id) { return LatestRecordOf(shots, id); };

    // A withdrawn wrapper of the command still counts, since the queue keeps it until the frame ends.
    ForEachFollowUp(evt, *result, from, true, [&](const WrapperPtr& wrapper) {
        // What another ability of the fighter does in the same command (a heal of its gang for the kill, say) is that
        // ability's own to show.
        if (TakeChangeOfLatestBlow(shots, wrapper, abilityId)) return;
        const AnyOf<IEvent>& event = wrapper->evt;
        if (const auto* died = event.As<EntityHasDiedEvent>()) {
            // Kept on the record, not played here: ShowShot starts the death when the shot that
            // caused it is fired.
            TakeDeathOfLatestBlow(shots, *died, wrapper);
        } else if (const auto* hit = event.As<ShotHitTargetEvent>()) {
            // Adds a record even if the entity already has one. For example, hit on 7, critical on
            // 7, hit on 7 gives two records for 7, and only the first is marked critical by the
            // separate event.
            shots.push_back(
                {.Id = IdOf(hit->Target), .IsCriticalStrike = hit->IsCriticalStrike, .position = hit->TargetPosition});
            wrapper->isWithdrawn = true;
        } else if (const auto* miss = event.As<ShotMissTargetEvent>()) {
            // A miss takes a place in the list too, so it gets its own shot animation and keeps
            // the order of the volley.
            shots.push_back({.Id = IdOf(miss->Target), .IsMissing = true, .position = miss->TargetPosition});
            wrapper->isWithdrawn = true;
        } else if (const auto* critical = event.As<ShotCriticalStrikeTargetEvent>()) {
            // Needs an earlier hit or miss on the same entity; without one the mark is dropped,
            // yet the event is still withdrawn.
            if (EventTarget* t = latest(IdOf(critical->Target))) t->IsCriticalStrike = true;
            wrapper->isWithdrawn = true;
        } else if (const auto* status = event.As<EntityStatusEffectsChangedEvent>()) {
            if (EventTarget* t = latest(IdOf(status->Entity))) t->statusEffects.push_back(*status);
            wrapper->isWithdrawn = true;
        } else if (event.As<EntityActionPointsChangedEvent>() || event.As<EntityWeaponMagazineShotsChangedEvent>()) {
            // Played beside the ability; one that already plays is not started twice.
            if (!wrapper->isWithdrawn) queue->AddEventToExecute(wrapper);
        }
    });
    return result;
}

SequencePtr MultiAttackAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    // With no target, or one already dead, the use keeps only the base actions: no aiming and no
    // shots.
    IDynamicObject* aimed = target.Get();
    if (!aimed || aimed->IsDead()) return actions;

    // True from the start of a shot's animation until the weapon ends that attack; shared by the steps of this use.
    const auto waitShotAnimationEnd = std::make_shared<bool>(false);

    actions->Add(FocusOnTarget());
    if (!IsDefaultAttack(TemplateId())) {
        actions->Add(Bind(this, [](MultiAttackAbilityBehaviour& self) {
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, -1, AbilityTypeEffect::Auto);
            if (IDynamicObject* shown = self.target.Get(); shown && shown->model()) {
                self.ShowAbilityLighting(shown->model()->Id, false);
            }
            return ActionStatus::Next;
        }));
    }
    actions->Add(RotateToTargetImmediately());

    // Taken when the sequence is built, for the aiming step below; the shot steps ask the fighter
    // for its current weapon again.
    const engine::Handle<IWeapon> weapon = card->Weapon();
    actions->Add(Bind(this, [weapon](MultiAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        TacticalViewInstance* world = self.World();
        IDynamicObject* shown = self.target.Get();
        const engine::Node* aim = weapon ? weapon->Aim() : nullptr;
        if (!animation || !world || !shown || !aim) return ActionStatus::Next;
        const engine::Node* targetAim = shown->TargetAim();
        // Falls back to the target's own position if it has no aim node.
        const engine::Vec3 at = targetAim ? targetAim->Position() : shown->GetNode().Position();
        // The point is brought into the battle view's local space, the form in which it goes to
        // GetTargetRotation.
        const engine::Vec3 unit = world->GetNode().InverseTransformPoint(at);
        // The rotation is worked out on the aim pose, which is put back at once.
        const auto kept = animation->GetCurrentStateAndPlay(weapon->AttackAimNode(), weapon->AttackLayer(), 1.0f);
        self.aimingRotation = animation->GetTargetRotation(unit, *aim, false);
        animation->SetAnimationState(kept);
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](MultiAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        // The step reports whatever status AimTo gives; without an animation it moves on at once.
        return animation ? animation->AimTo(self.aimingRotation) : ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](MultiAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (CharacterAnimation* animation = c ? c->characterAnimation() : nullptr) animation->PrepareAttack(0);
        return ActionStatus::Next;
    }));

    // The number of steps is fixed while the sequence is built: 3 records queue 3 rounds of wait,
    // shot and wait. Each shot step checks its index again when it runs, because effects may have
    // changed by then.
    for (std::size_t shot = 0; shot < effects->targets.size(); ++shot) {
        // Holds the shot back while the shooter itself is still playing a reaction to a hit.
        actions->Add(SequenceOfAction::While([fighter = card] { return fighter && fighter->IsHitAnimationPlay(); }));
        actions->Add(Bind(this, [shot, waitShotAnimationEnd](MultiAttackAbilityBehaviour& self) {
            ICharacter* c = self.card.Get();
            IWeapon* current = c ? c->Weapon() : nullptr;
            CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
            if (!self.effects || shot >= self.effects->targets.size()) return ActionStatus::Next;
            if (!current || !animation) {
                // A figure without an animated body, or without a weapon object, shows the shot at once.
                self.StartDodge(DamageType::None, AttackType::None);
                // The shared flag is not raised on this path, so the wait that follows passes at
                // once.
                self.ShowShot(self.effects->targets[shot]);
                return ActionStatus::Next;
            }
            // The callbacks stay with the weapon and may outlive this presentation, so they hold a
            // handle and test it before use.
            const engine::Handle<MultiAttackAbilityBehaviour> presentation(&self);
            current->SetDoBeforeAttack([presentation] {
                if (presentation) presentation->StartDodge(DamageType::None, AttackType::None);
            });
            // Set anew for each shot, since the index is captured by value: a callback left from
            // shot 0 would show the first record again.
            current->SetDoAtTheMomentOfAttack([presentation, shot] {
                if (presentation && presentation->effects && shot < presentation->effects->targets.size()) {
                    presentation->ShowShot(presentation->effects->targets[shot]);
                }
            });
            // Captures only the shared flag, so it works even if the presentation is gone. In this
            // code nothing else lowers the flag.
            current->SetDoAfterAttack([waitShotAnimationEnd] { *waitShotAnimationEnd = false; });
            *waitShotAnimationEnd = true;
            // The flag must be up before this call. If the attack ended within it, raising the
            // flag afterwards would leave the next wait with nothing to end it.
            animation->PlayShotAnimation(AttackType::Custom);
            return ActionStatus::Next;
        }));
        actions->Add(SequenceOfAction::While([waitShotAnimationEnd] { return *waitShotAnimationEnd; }));
    }

    actions->Add(Bind(this, [](MultiAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        // Closes the attack opened by PrepareAttack once all shots are through; Cancel does the
        // same for a use that is cut short.
        if (CharacterAnimation* animation = c ? c->characterAnimation() : nullptr) animation->EndAttack();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](MultiAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        return animation ? animation->RotateTorsoToIdle() : ActionStatus::Next;
    }));
    return actions;
}

// Draws the result of one record: caption first, then damage, effects and statuses, and the death
// last, so that a fatal shot still shows what it did. Without a battle view it shows nothing.
void MultiAttackAbilityBehaviour::ShowShot(const EventTarget& t) {
    if (!World()) return;
    ICharacter* c = card.Get();
    const IWeapon* held = c ? c->Weapon() : nullptr;
    // An unarmed or missing shooter still needs a damage and attack type for the target's
    // reaction, hence the fallbacks.
    const DamageType damageType = held ? held->DamageType() : DamageType::SingleHit;
    const AttackType attackType = held ? held->AttackType() : AttackType::Attack1;
    const std::int32_t ownerId = Owner() && Owner()->model() ? Owner()->model()->Id : EventWrapper::DEFAULT_ID;
    // A miss outranks a critical strike: a record with both marks is captioned as a miss only.
    ShowWeaponHudInfo(t.Id, t.IsCriticalStrike && !t.IsMissing, t.IsMissing, false);
    // Either value is enough: 0 hit points with some armour lost still shows damage, while 0 and 0
    // leaves just the caption and any effects.
    if (t.HitPoints != 0 || t.ArmorPoints != 0) {
        VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, damageType, attackType, t.Id != ownerId);
    }
    for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
    for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
    if (t.deathEvent) StartDeath(t.deathEvent);
}

void MultiAttackAbilityBehaviour::Cancel() {
    // Read before the base's Cancel, which may change it; the attack pose is ended only if this
    // use was really playing.
    const bool active = ActivatedAbility();
    BaseAbilityBehaviour::Cancel();
    if (!active) return;
    ICharacter* c = card.Get();
    if (CharacterAnimation* animation = c ? c->characterAnimation() : nullptr) animation->EndAttack();
}

}  // namespace scorvex
