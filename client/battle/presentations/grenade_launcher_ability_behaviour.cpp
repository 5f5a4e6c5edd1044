#include "client/battle/presentations/grenade_launcher_ability_behaviour.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(GranadeLauncher, engine::Component, projectile)
SCORVEX_COMPONENT(GranadeLauncherAbilityBehaviour, BaseAbilityBehaviour, explosion, weapon)

void GranadeLauncher::OnFirstFrame() {
    if (engine::Node* loaded = projectile.Get()) loaded->SetActive(true);
}

void GranadeLauncher::Fire() {
    if (engine::Node* loaded = projectile.Get()) loaded->SetActive(false);
}

GranadeLauncherAbilityBehaviour::GranadeLauncherAbilityBehaviour() {
    Expose("OnEquipGranadeLauncher", [this] { OnEquipGranadeLauncher(); });
    Expose("OnGranadeLauncherFire", [this] { OnGranadeLauncherFire(); });
    Expose("OnUnEquipGranadeLauncher", [this] { OnUnEquipGranadeLauncher(); });
    Expose("OnGranadeLauncherComplete", [this] { OnGranadeLauncherComplete(); });
}

void GranadeLauncherAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    BaseAbilityBehaviour::Initialize(ability, type);
    PrepareExplosion(explosion ? &explosion->GetNode() : nullptr);
}

SequencePtr GranadeLauncherAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    if (!target || target->IsDead()) return actions;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](GranadeLauncherAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        if (IWeapon* held = c->Weapon()) held->SetVisible(false);
        return ActionStatus::NextFrame;
    }));
    // Until the animation has put the launcher in the hand.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<GranadeLauncherAbilityBehaviour>(this)] { return self && !self->_tempAbilityStuff; }));
    actions->AddRange(*AimingWithHeldStuff(attackAimNode, attackLayer, 1.0f));
    actions->Add(Bind(this, [](GranadeLauncherAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetTrigger("Shot");
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](GranadeLauncherAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
        return animation ? animation->RotateTorsoToIdle() : ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void GranadeLauncherAbilityBehaviour::OnEquipGranadeLauncher() { EquipStuff(weapon ? &weapon->GetNode() : nullptr); }

void GranadeLauncherAbilityBehaviour::OnGranadeLauncherFire() {
    if (!ActivatedAbility()) return;
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* launcher = held ? held->GetComponent<GranadeLauncher>() : nullptr) launcher->Fire();

    TacticalViewInstance* world = World();
    engine::Node* blast = explosion && world ? Pool::GetItem(explosion->GetNode().Name()) : nullptr;
    if (auto* exploding = blast ? blast->GetComponent<scorvex::Explosion>() : nullptr) {
        blast->SetParent(&world->GetNode());
        blast->SetLocalPosition(UnitOf(world, targetOrthoPosition));
        blast->SetRotation({});
        exploding->Explode();
    }
    if (!effects) return;
    const Point cell = Vector3Extend::ToPoint(targetOrthoPosition);
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        ShowHit(t,
                HitLook::Harmful(DamageType::Explode, t.position == cell ? AttackType::ThrowUp : AttackType::Attack1));
    }
}

void GranadeLauncherAbilityBehaviour::OnUnEquipGranadeLauncher() { UnEquipStuff(); }

void GranadeLauncherAbilityBehaviour::OnGranadeLauncherComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
