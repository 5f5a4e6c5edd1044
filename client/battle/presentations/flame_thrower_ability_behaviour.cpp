#include "client/battle/presentations/flame_thrower_ability_behaviour.h"

#include "client/battle/presentations/ability_props.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(FlameThrower, engine::Component, flame, particles, playbackSpeed)
SCORVEX_COMPONENT(FlameThrowerAbilityBehaviour, BaseAbilityBehaviour, weapon)

namespace {

/// A record that the flame has shown already.
constexpr std::int32_t Shown = EventWrapper::DEFAULT_ID;
/// The cosine of the cone in which the flame reaches a target.
constexpr float Aimed = 0.99f;

engine::Vec3 Flat(engine::Vec3 v) { return engine::Vec3{v.X, 0, v.Z}.Normalized(); }

}  // namespace

void FlameThrower::Fire() {
    _time = 0;
    isFire = true;
    if (engine::Node* lit = flame.Get()) lit->SetActive(true);
}

void FlameThrower::OnUpdate() {
    if (!isFire) return;
    _time += engine::Time::Delta();
    const float speed = playbackSpeed.Evaluate(_time);
    for (const auto& system : particles) {
        if (system) system->SimulationSpeed = speed;
    }
}

FlameThrowerAbilityBehaviour::FlameThrowerAbilityBehaviour() {
    Expose("OnEquipFlameThrower", [this] { OnEquipFlameThrower(); });
    Expose("OnFireFlame", [this] { OnFireFlame(); });
    Expose("OnFireFlameComplete", [this] { OnFireFlameComplete(); });
    Expose("OnUnEquipFlameThrower", [this] { OnUnEquipFlameThrower(); });
    Expose("OnFlameThrowerComplete", [this] { OnFlameThrowerComplete(); });
}

SequencePtr FlameThrowerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // A use broken off while its flame was on must not sweep the next use's targets before that one fires.
    isStartFlame = false;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](FlameThrowerAbilityBehaviour& self) {
        // The opening's end lets bullets hit the fighter again.
        if (ICharacter* c = self.card.Get()) c->SetEnableBulletCollider(false);
        return ActionStatus::Next;
    }));
    actions->Add(SwitchToAbilityAnimation());
    actions->Add(Bind(this, [](FlameThrowerAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetTrigger("Shot");
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](FlameThrowerAbilityBehaviour& self) {
        // Those that the flame never pointed at.
        for (std::size_t i = 0; self.effects && i < self.effects->targets.size(); ++i) {
            if (self.effects->targets[i].Id != Shown) {
                self.Burn(std::exchange(self.effects->targets[i], EventTarget{.Id = Shown}));
            }
        }
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

bool FlameThrowerAbilityBehaviour::IsAimedAt(engine::Vec3 unit) const {
    const engine::Node* prop = _tempAbilityStuff.Get();
    const IDynamicObject* owner = Owner();
    TacticalViewInstance* world = World();
    if (!prop || !owner || !world) return false;
    // The prop turns with the hand in the scene; the cells are in the view's space. Both are taken level: the
    // figure's hand tilts its prop up or down in the picture's plane as the pose goes, which says nothing of aim.
    const engine::Node& view = world->GetNode();
    const engine::Vec3 from = prop->Position();
    const engine::Vec3 forward = view.InverseTransformPoint(from + prop->Forward()) - view.InverseTransformPoint(from);
    return Dot(Flat(forward), Flat(unit - owner->GetLocalPosition())) >= Aimed;
}

void FlameThrowerAbilityBehaviour::OnUpdate() {
    if (!ActivatedAbility() || !isStartFlame || !effects) return;
    TacticalViewInstance* world = World();
    for (std::size_t i = 0; effects && i < effects->targets.size(); ++i) {
        const EventTarget& t = effects->targets[i];
        if (t.Id == Shown || !IsAimedAt(UnitOf(world, Vector3Extend::From(t.position)))) continue;
        Burn(std::exchange(effects->targets[i], EventTarget{.Id = Shown}));
    }
}

void FlameThrowerAbilityBehaviour::Burn(const EventTarget& t) {
    ShowHit(t, HitLook::Harmful(DamageType::Burn, AttackType::Attack1));
}

void FlameThrowerAbilityBehaviour::OnEquipFlameThrower() { EquipStuff(weapon ? &weapon->GetNode() : nullptr); }

void FlameThrowerAbilityBehaviour::OnFireFlame() {
    if (!ActivatedAbility()) return;
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* prop = held ? held->GetComponent<FlameThrower>() : nullptr) prop->Fire();
    isStartFlame = true;
}

void FlameThrowerAbilityBehaviour::OnFireFlameComplete() {
    if (ActivatedAbility()) isStartFlame = false;
}

void FlameThrowerAbilityBehaviour::OnUnEquipFlameThrower() { UnEquipStuff(); }

void FlameThrowerAbilityBehaviour::OnFlameThrowerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
