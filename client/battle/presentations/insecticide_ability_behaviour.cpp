/*
 * Plays a fighter spraying gas around itself, in step with the events of its animation. The
 * sequence starts the animation and then holds on _waitGass; OnInsecticide releases the spray and
 * the cloud and starts the timer that clears the flag. Only then are the gathered targets shown.
 * The sequence then stays suspended on "wait" until OnInsecticideComplete lets the fighter take
 * its weapon back.
 */
#include "client/battle/presentations/insecticide_ability_behaviour.h"

#include "client/battle/scene/pool.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(InsecticideThrower, engine::Component, particles)
SCORVEX_COMPONENT(InsecticideAbilityBehaviour, BaseAbilityBehaviour, weapon, particlesEffect)

void InsecticideThrower::Fire() {
    if (engine::Node* spray = particles.Get()) spray->SetActive(true);
}

InsecticideAbilityBehaviour::InsecticideAbilityBehaviour() {
    Expose("OnEquipInsecticide", [this] { OnEquipInsecticide(); });
    Expose("OnInsecticide", [this] { OnInsecticide(); });
    Expose("OnUnEquipInsecticide", [this] { OnUnEquipInsecticide(); });
    Expose("OnInsecticideComplete", [this] { OnInsecticideComplete(); });
}

void InsecticideAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    BaseAbilityBehaviour::Initialize(ability, type);
    if (const engine::Node* cloud = particlesEffect.Get()) {
        // The pool is made before any use, and OnInsecticide later asks for the cloud by this
        // node's name.
        Pool::CreatePool(cloud, 1, EmptyActionType::create);
        WarmUp::Up(cloud);
    }
}

SequencePtr InsecticideAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // Raised anew for each use: a flag left lowered by the previous one would show the hits before
    // any gas was out.
    _waitGass = true;

    // The ability's animation starts as it takes over.
    actions->Add(SwitchToAbilityAnimation());
    // Holds a handle, so the wait ends if the presentation is destroyed.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<InsecticideAbilityBehaviour>(this)] { return self && self->_waitGass; }));
    actions->Add(Bind(this, [](InsecticideAbilityBehaviour& self) {
        if (!self.effects) return ActionStatus::Next;
        // Copied: a death started here may reach back into this presentation.
        const auto gathered = self.effects->targets;
        for (const EventTarget& t : gathered) self.ShowHit(t, HitLook::Harmful(DamageType::Smoke, AttackType::Attack1));
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void InsecticideAbilityBehaviour::OnEquipInsecticide() { EquipStuff(weapon ? &weapon->GetNode() : nullptr); }

void InsecticideAbilityBehaviour::OnInsecticide() {
    if (!ActivatedAbility()) return;
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* sprayer = held ? held->GetComponent<InsecticideThrower>() : nullptr) sprayer->Fire();
    const IDynamicObject* owner = Owner();
    if (const engine::Node* cloud = particlesEffect.Get(); cloud && owner) {
        Pool::GetItem(cloud->Name(), owner->GetNode().Position(), engine::Quat{}, true);
    }
    PlaySound("AbilityGas");
    // Counted from the spray event: if that comes 0.8 seconds into the animation, the targets show
    // at about 2.8.
    engine::After(*this, GasTime, [this] { _waitGass = false; }).Forget();
}

void InsecticideAbilityBehaviour::OnUnEquipInsecticide() { UnEquipStuff(); }

void InsecticideAbilityBehaviour::OnInsecticideComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
