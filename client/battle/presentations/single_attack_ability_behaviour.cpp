/*
 * Builds and plays one weapon attack. The sequence is put together first: opening, camera, a step
 * that hands the weapon two callbacks, then the weapon's own attack steps. While it plays, the
 * weapon calls back before the blow and at the blow, and the second call turns the gathered
 * effects into numbers, statuses and deaths. For a crushing kill, a last step polls a flag that
 * the blow clears and an animation event sets.
 */
#include "client/battle/presentations/single_attack_ability_behaviour.h"

#include <algorithm>

#include "client/battle/scene/decal_manager.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(SingleAttackAbilityBehaviour, BaseAbilityBehaviour)

namespace {

bool IsDefaultAttack(const std::string& templateId) {
    return templateId == "RangedAttack" || templateId == "MeleeAttack";
}

}  // namespace

SingleAttackAbilityBehaviour::SingleAttackAbilityBehaviour() {
    Expose("OnStartFinishing", [this] { OnStartFinishing(); });
    Expose("OnFinishingAnimationComplete", [this] { OnFinishingAnimationComplete(); });
}

SequencePtr SingleAttackAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    // The parameters have to be in place before `target` and `effects` are read below.
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    IDynamicObject* aimed = target.Get();
    if (!aimed || aimed->IsDead()) return actions;

    const engine::Handle<IWeapon> weapon = card->Weapon();
    const std::int32_t mainId = effects->mainTargetId;
    // Decided once, while building, and handed to the callbacks, so that the waiting step and the
    // blow agree on whether this is a finishing kill.
    const bool targetHasDeath = std::ranges::any_of(
        effects->targets, [mainId](const EventTarget& t) { return t.Id == mainId && t.deathEvent; });

    actions->Add(FocusOnTarget());

    if (!weapon) {
        // A fighter whose weapon failed to load still shows what the attack did, at once.
        actions->Add(Bind(this, [targetHasDeath, weapon](SingleAttackAbilityBehaviour& self) {
            self.BeforeTheBlow();
            self.AtTheBlow(targetHasDeath, weapon);
            return ActionStatus::Next;
        }));
        return actions;
    }

    actions->Add(Bind(this, [targetHasDeath, weapon](SingleAttackAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        IWeapon* current = c ? c->Weapon() : nullptr;
        if (!current) return ActionStatus::Next;
        const engine::Handle<SingleAttackAbilityBehaviour> presentation(&self);
        // The weapon may call after this presentation is gone, so both callbacks check a handle
        // first.
        current->SetDoBeforeAttack([presentation] {
            if (presentation) presentation->BeforeTheBlow();
        });
        current->SetDoAtTheMomentOfAttack([presentation, targetHasDeath, weapon] {
            if (presentation) presentation->AtTheBlow(targetHasDeath, weapon);
        });
        return ActionStatus::Next;
    }));

    TacticalViewInstance* world = World();
    const engine::Node* aim = aimed->TargetAim();
    const engine::Vec3 aimAt = aim ? aim->Position() : aimed->GetNode().Position();
    // The weapon expects its aim in the view's local space, so the world position is converted;
    // without a view it is passed on unchanged.
    const engine::Vec3 unit = world ? world->GetNode().InverseTransformPoint(aimAt) : aimAt;
    if (const SequencePtr attack = weapon->Use(unit)) actions->AddRange(*attack);

    if (weapon->IsCrushing() && targetHasDeath && dynamic_cast<ICharacter*>(aimed)) {
        // Holds the sequence until the finishing animation reports its end. A destroyed
        // presentation makes the condition false as well, so the wait cannot outlive it.
        actions->Add(SequenceOfAction::While([self = engine::Handle<SingleAttackAbilityBehaviour>(this)] {
            return self && !self->_finishingAnimationComplete;
        }));
    }
    return actions;
}

void SingleAttackAbilityBehaviour::BeforeTheBlow() {
    TacticalViewInstance* world = World();
    // Outside a tactical game nothing is shown here, the dodge included.
    if (!world || !world->tacticalGame()) return;
    if (!IsDefaultAttack(TemplateId())) {
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, -1, AbilityTypeEffect::Auto);
        if (IDynamicObject* aimed = target.Get(); aimed && aimed->model())
            ShowAbilityLighting(aimed->model()->Id, false);
    }
    StartDodge(DamageType::None, AttackType::None);
}

void SingleAttackAbilityBehaviour::AtTheBlow(bool targetHasDeath, const engine::Handle<IWeapon>& weapon) {
    if (!World() || !effects) return;
    ICharacter* c = card.Get();
    const IWeapon* held = c ? c->Weapon() : nullptr;
    const DamageType damageType = held ? held->DamageType() : DamageType::SingleHit;
    const AttackType attackType = held ? held->AttackType() : AttackType::Attack1;
    // An owner without a model gets the default id, which is then compared with each target's id
    // to tell a self-inflicted hit from one on others.
    const std::int32_t ownerId = Owner() && Owner()->model() ? Owner()->model()->Id : EventWrapper::DEFAULT_ID;
    // The same conditions under which the builder adds the waiting step: a crushing weapon, a main
    // target that dies, and that target being a character.
    const bool finishing = targetHasDeath && dynamic_cast<ICharacter*>(target.Get()) && weapon && weapon->IsCrushing();
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        ShowWeaponHudInfo(t.Id, t.IsCriticalStrike && !t.IsMissing, t.IsMissing, false);
        // Entries that changed neither value skip the numbers: 0 and 0 shows none, 0 hit points
        // with 3 armour points does.
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, damageType, attackType, t.Id != ownerId);
        }
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        if (!t.deathEvent) continue;
        if (finishing && c) {
            // Cleared before the animation starts, so that a value left by an earlier use cannot
            // end the wait early and the completion event is not overwritten.
            _finishingAnimationComplete = false;
            c->PlayFinishingAnimation();
            // Played without the figure's own death, and the body goes after 5 s.
            t.deathEvent->custominfo = 5;
        }
        // The death comes last, after the numbers and statuses of the same target and after
        // `custominfo` is set, since it reads the event as it is now.
        StartDeath(t.deathEvent);
    }
}

void SingleAttackAbilityBehaviour::OnStartFinishing() {
    if (!ActivatedAbility()) return;
    IDynamicObject* aimed = target.Get();
    if (!aimed) return;
    if (DecalManager* decals = DecalManager::Instance()) decals->AddFinishingBlood(aimed->GetNode());
}

void SingleAttackAbilityBehaviour::OnFinishingAnimationComplete() {
    // An event that arrives while no ability is active is ignored and leaves the flag as it was.
    if (ActivatedAbility()) _finishingAnimationComplete = true;
}

}  // namespace scorvex
