/*
 * Fires a launcher whose grenade has no flight: the animation's fire event hides the loaded round,
 * places a pooled explosion on the target cell and shows each target's hit, all in one call. The
 * sequence equips, aims and waits, while the animation events do the work and at last release the
 * wait. The launcher prop just switches its visible round on and off.
 */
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
    // Readies the explosion ahead of the shot, as the fire event takes it from the pool by its
    // node's name.
    PrepareExplosion(explosion ? &explosion->GetNode() : nullptr);
}

SequencePtr GranadeLauncherAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), true);
    // Without a living main target there is nothing to aim at, so the sequence keeps its base
    // steps and gets no prop steps.
    if (!target || target->IsDead()) return actions;

    // As the shocker's, without a dodge.
    AddAimedPropSteps(nullptr);
    return actions;
}

void GranadeLauncherAbilityBehaviour::OnEquipGranadeLauncher() { EquipStuff(weapon ? &weapon->GetNode() : nullptr); }

void GranadeLauncherAbilityBehaviour::OnGranadeLauncherFire() {
    if (!ActivatedAbility()) return;
    engine::Node* held = _tempAbilityStuff.Get();
    if (auto* launcher = held ? held->GetComponent<GranadeLauncher>() : nullptr) launcher->Fire();

    TacticalViewInstance* world = World();
    // A missing explosion or world costs just the picture of the blast; the targets below are
    // shown regardless.
    engine::Node* blast = explosion && world ? Pool::GetItem(explosion->GetNode().Name()) : nullptr;
    if (auto* exploding = blast ? blast->GetComponent<scorvex::Explosion>() : nullptr) {
        // The parent comes first, because the position that follows is local to the view's node.
        blast->SetParent(&world->GetNode());
        blast->SetLocalPosition(UnitOf(world, targetOrthoPosition));
        // A pooled node may still carry the rotation of its last use.
        blast->SetRotation({});
        exploding->Explode();
    }
    if (!effects) return;
    const Point cell = Vector3Extend::ToPoint(targetOrthoPosition);
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    // The blast's own cell decides the look: with the shot at (3, 7), a target at (3, 7) is thrown
    // up and one at (2, 7) is struck.
    for (const EventTarget& t : gathered) {
        ShowHit(t,
                HitLook::Harmful(DamageType::Explode, t.position == cell ? AttackType::ThrowUp : AttackType::Attack1));
    }
}

void GranadeLauncherAbilityBehaviour::OnUnEquipGranadeLauncher() { UnEquipStuff(); }

// The name must be the one under which the sequence is suspended, or the sequence would stay
// waiting.
void GranadeLauncherAbilityBehaviour::OnGranadeLauncherComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
