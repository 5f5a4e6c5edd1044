/*
 * Fires the weapon from the events of the ability's own animation. The sequence triggers "Shot"
 * and suspends itself; the start event attacks, starts the dodge and shows the results, and the
 * end event resumes the sequence, which then restores the base weapon.
 */
#include "client/battle/presentations/poison_bullet_ability_behaviour.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(PoisonBulletAbilityBehaviour, SingleAttackAbilityBehaviour)
SCORVEX_COMPONENT(PoisonDartAbilityBehaviour, PoisonBulletAbilityBehaviour)

PoisonBulletAbilityBehaviour::PoisonBulletAbilityBehaviour() {
    Expose("OnShotAnimationStart", [this] { OnShotAnimationStart(); });
    Expose("OnShotAnimationEnd", [this] { OnShotAnimationEnd(); });
}

SequencePtr PoisonBulletAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    IDynamicObject* aimed = target.Get();
    // A missing or dead target leaves only the base actions, so no shot is triggered and nothing
    // is suspended.
    if (!aimed || aimed->IsDead()) return actions;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](PoisonBulletAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) {
            c->SetAbilityController(self._controller);
            c->SetTrigger("Shot");
            if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(true);
        }
        return ActionStatus::NextFrame;
    }));
    // Must carry the same key as the UnSuspend in OnShotAnimationEnd, the only place here that
    // resumes the sequence.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void PoisonBulletAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    // Works on a copy, so the loop does not depend on effects staying in place while hits are
    // shown.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        ShowWeaponHudInfo(t.Id, t.IsCriticalStrike && !t.IsMissing, t.IsMissing, false);
        ShowHit(t, {.lightingPositive = false, .caption = AbilityTypeEffect::Negative});
    }
    // Shown once a use: a second start event fires the weapon again, but shows no results.
    effects = nullptr;
}

void PoisonBulletAbilityBehaviour::OnShotAnimationStart() {
    if (!ActivatedAbility()) return;
    if (ICharacter* c = card.Get(); c && c->Weapon()) c->Weapon()->StartAttack();
    // Targets start to dodge before the results appear, the same order as in a volley of several
    // shots.
    StartDodge(DamageType::None, AttackType::None);
    ShowEffects();
}

void PoisonBulletAbilityBehaviour::OnShotAnimationEnd() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
