/*
 * Plays a shocker's use: the fighter aims a held prop, and animation events switch its arc on and
 * off. Firing stretches the arc to the target cell, puts a spark there and shows the damage,
 * effects and deaths; the stop event clears arc and spark. The sequence stays on its "wait" until
 * the complete event, or `Cancel`, lets go of it. The prop in `_tempAbilityStuff` and the spark in
 * `_eEffect` are what the events share, and `Cancel` has to remove both.
 */
#include "client/battle/presentations/shocker_ability_behaviour.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/ability_props.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

// `world` is not listed because `OnShockerFire` sets it before each shot.
SCORVEX_COMPONENT(Shocker, engine::Component, lighting)
SCORVEX_COMPONENT(ShockerAbilityBehaviiour, BaseAbilityBehaviour, electroEffect, weapon)

float Shocker::ArcLength(float distance) { return distance > 1 ? distance + 0.8f * distance : distance - 1; }

void Shocker::Fire(engine::Vec3 orthoPosition) {
    engine::ParticleSystem* arc = lighting.Get();
    if (!arc) return;
    const TacticalViewInstance* view = world.Get();
    const engine::Vec3 unit = UnitOf(view, orthoPosition);
    // The cell's position is local to the map's root, whereas the arc's tip is read in world
    // space, so it is transformed before the two are compared.
    const engine::Vec3 target = view ? view->GetNode().TransformPoint(unit) : unit;
    engine::Vec3 tip = arc->GetNode().Position();
    // Drops the tip to height zero, which keeps the height of the hand out of the measured
    // distance.
    tip.Y = 0;
    engine::Node& node = arc->GetNode();
    const engine::Vec3 scale = node.LocalScale();
    // Only Z is replaced, and by an absolute value, so repeated shots do not stretch the arc
    // further and its thickness stays. A target 5 away gives 5 + 4 = 9.
    node.SetLocalScale({scale.X, scale.Y, ArcLength(Distance(tip, target))});
    arc->Play();
}

void Shocker::Stop() {
    if (engine::ParticleSystem* arc = lighting.Get()) {
        arc->Stop();
        arc->Clear();
    }
}

ShockerAbilityBehaviiour::ShockerAbilityBehaviiour() {
    Expose("OnEquipShocker", [this] { OnEquipShocker(); });
    Expose("OnShockerFire", [this] { OnShockerFire(); });
    Expose("OnShockerFireStop", [this] { OnShockerFireStop(); });
    Expose("OnUnEquipShocker", [this] { OnUnEquipShocker(); });
    Expose("OnShockerComplete", [this] { OnShockerComplete(); });
}

SequencePtr ShockerAbilityBehaviiour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    // With nobody alive to shock, only the base character steps play: no prop is taken and no shot
    // follows.
    if (!target || target->IsDead()) return actions;

    AddAimedPropSteps([](BaseAbilityBehaviour& self) { self.StartDodge(DamageType::SingleHit, AttackType::Attack1); });
    return actions;
}

void ShockerAbilityBehaviiour::OnEquipShocker() { EquipStuff(weapon ? &weapon->GetNode() : nullptr); }

void ShockerAbilityBehaviiour::OnShockerFire() {
    if (!ActivatedAbility()) return;
    TacticalViewInstance* world = World();
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* shocker = held ? held->GetComponent<Shocker>() : nullptr) {
        shocker->world = engine::Handle<TacticalViewInstance>(world);
        // The arc and the spark both go to `targetOrthoPosition`, so they meet at the same cell
        // even if the target has moved.
        shocker->Fire(targetOrthoPosition);
    }
    if (const engine::Node* spark = electroEffect.Get(); spark && world) {
        engine::Node& copy = engine::Instantiate(*spark, &world->GetNode());
        copy.SetLocalPosition(UnitOf(world, targetOrthoPosition));
        copy.SetRotation({});
        _eEffect = engine::Handle<engine::Node>(&copy);
    }
    // The main target reels, with what the shock took from it: a stun gun that takes no points shows a zero, one
    // that does must not leave the target's bar where it was. The other entries' points are not shown.
    const IDynamicObject* owner = Owner();
    const IDynamicObject* shocked = target.Get();
    if (shocked && shocked->model() && owner && owner->model()) {
        const std::int32_t id = shocked->model()->Id;
        // The zeros stand when the target has no entry among the effects. For a target with id 7
        // and entries 7 and 9, only the points of 7 are taken.
        std::int32_t hitPoints = 0, armorPoints = 0;
        for (const EventTarget& t : effects ? effects->targets : std::vector<EventTarget>{}) {
            if (t.Id != id) continue;
            hitPoints = t.HitPoints;
            armorPoints = t.ArmorPoints;
        }
        VisualizeDamage(id, owner->model()->Id, hitPoints, armorPoints, DamageType::Electro, AttackType::Attack1, true);
        ShowAbilityLighting(id, false);
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, id, AbilityTypeEffect::Negative);
    }
    if (!effects) return;
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // Unlike the points above, this part covers every entry, the main target's included, and
        // each entry's death starts after its effects and statuses are shown.
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        StartDeath(t.deathEvent);
    }
}

void ShockerAbilityBehaviiour::OnShockerFireStop() {
    if (!ActivatedAbility()) return;
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* shocker = held ? held->GetComponent<Shocker>() : nullptr) shocker->Stop();
    if (engine::Node* spark = _eEffect.Get()) spark->Destroy();
    // Emptying the handle makes a second stop event harmless.
    _eEffect = nullptr;
}

void ShockerAbilityBehaviiour::OnUnEquipShocker() { UnEquipStuff(); }

void ShockerAbilityBehaviiour::OnShockerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

void ShockerAbilityBehaviiour::Cancel() {
    if (!ActivatedAbility()) return;
    // The order counts: the sequence is broken first, so that letting go of the wait below cannot
    // carry it on to its next steps.
    if (actions) actions->Break();
    // Breaking has let go of the wait already, unless the sequence had ended.
    if (IsSuspended("wait")) UnSuspend("wait");
    // From here the fire, stop and complete events return at once, so a late one cannot start a
    // new arc or spark.
    SetActivatedAbility(false);
    if (engine::Node* held = _tempAbilityStuff.Get()) held->Destroy();
    _tempAbilityStuff = nullptr;
    // The stop event would normally remove the spark, but it does nothing once the ability is
    // inactive.
    if (engine::Node* spark = _eEffect.Get()) spark->Destroy();
    _eEffect = nullptr;
}

}  // namespace scorvex
