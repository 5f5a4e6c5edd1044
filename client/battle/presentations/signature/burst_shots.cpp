/*
 * Plays two gun abilities whose hits are shown by animation events while a sequence turns the
 * fighter, swaps its controller and finally restores its weapon. At gunpoint spreads the main
 * target's damage over three shots, counted in shotsShown_. The wrath shows everything gathered at
 * its first shot and then drops effects, so later shots show no hits. Both sequences park on
 * "wait", and only their completion event releases it.
 */
#include "client/battle/presentations/signature/burst_shots.h"

#include <algorithm>

#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(AtGunpointAbilityBehaviuor, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(WrathOfTheCartelAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

constexpr SignatureAbilityBehaviour::HitRow Wrath{.lighting = Who::Every,
                                                  .label = Who::Every,
                                                  .labelEffect = Caption::Negative,
                                                  .weaponText = Who::Every,
                                                  .melee = false,
                                                  .weaponTextFirst = true};

/// The shots of one use: right, left and right again.
constexpr int Shots = 3;

/// The burst of both guns, in the animations' sounds.
constexpr const char* BurstSound = "ZoriRivavo3shot";

// The node's animator serves only fighters without a CharacterAnimation; if there is one but its
// animator is null, the flag stays unset.
void SetBool(ICharacter& c, const char* name, bool value) {
    const CharacterAnimation* animation = c.characterAnimation();
    engine::Animator* animator = animation ? animation->animator() : c.GetNode().GetComponent<engine::Animator>();
    if (animator) animator->SetBool(name, value);
}

}  // namespace

// At gunpoint.

AtGunpointAbilityBehaviuor::AtGunpointAbilityBehaviuor() {
    // The animation finds the handlers by these strings. Right and left shots both end in
    // Damage(), which counts them together.
    Expose("OnEquipAtGunpoint", [this] { OnEquipAtGunpoint(); });
    Expose("OnStartShotAtGunpoint", [this] { OnStartShotAtGunpoint(); });
    Expose("OnShotRightAtGunpoint", [this] { OnShotRightAtGunpoint(); });
    Expose("OnShotLeftAtGunpoint", [this] { OnShotLeftAtGunpoint(); });
    Expose("OnCompleteAtGunpoint", [this] { OnCompleteAtGunpoint(); });
}

SequencePtr AtGunpointAbilityBehaviuor::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // Must restart with each use. If the count stayed at 3 from the last one, the next use would
    // show 0 hit points at every shot and no armour, effects or death.
    shotsShown_ = 0;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](AtGunpointAbilityBehaviuor& self) {
        if (ICharacter* c = self.card.Get()) c->SetAbilityController(self._controller);
        // One sound covers all three shots, so it starts with the animation and not in the shot
        // handlers.
        NewSoundManager::Instance().PlaySound(BurstSound, SoundsSection::Animations);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void AtGunpointAbilityBehaviuor::OnEquipAtGunpoint() {
    if (!ActivatedAbility()) return;
    ICharacter* c = card.Get();
    // The prop is made from the gun the fighter holds, which is why this class has no template
    // field for one. An unarmed fighter gets no copy.
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
        EquipProp(engine::OptionalHandle<engine::Node>(&weapon->GetNode()), Holder::LeftHand);
    }
}

void AtGunpointAbilityBehaviuor::OnStartShotAtGunpoint() {
    if (!ActivatedAbility()) return;
    // FocusOnTarget() returns a callable; the second pair of parentheses runs it at once instead
    // of queuing it as a step.
    FocusOnTarget()();
    if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, -1, AbilityTypeEffect::Auto);
    StartDodge(DamageType::None, AttackType::None);
}

void AtGunpointAbilityBehaviuor::OnShotRightAtGunpoint() {
    if (!ActivatedAbility()) return;
    ICharacter* c = card.Get();
    // A blade draws no shot; the damage of the moment still shows rather than being lost to the failed shot.
    if (IWeapon* weapon = c ? c->Weapon() : nullptr; weapon && weapon->IsRanged()) weapon->VisualizeShot();
    Damage();
}

void AtGunpointAbilityBehaviuor::OnShotLeftAtGunpoint() {
    if (!ActivatedAbility()) return;
    engine::Node* copy = Prop();
    if (auto* weapon = copy ? copy->GetComponent<IWeapon>() : nullptr; weapon && weapon->IsRanged()) {
        weapon->VisualizeShot();
    }
    // Called even when there is no copy or it is no ranged weapon. Skipping it would lose a share:
    // of 20 hit points only 6 and 6 would show, as the last shot would count as the second.
    Damage();
}

void AtGunpointAbilityBehaviuor::OnCompleteAtGunpoint() {
    if (!ActivatedAbility()) return;
    // The left-hand copy goes before the sequence is released to restore the base weapon.
    DestroyProp();
    UnSuspend("wait");
}

void AtGunpointAbilityBehaviuor::Damage() {
    const IDynamicObject* aimed = target.Get();
    if (!effects || !aimed || !aimed->model()) return;
    const auto found = std::ranges::find(effects->targets, aimed->model()->Id, &EventTarget::Id);
    // Only the main target's entry is shown; other entries are passed over. Leaving early here
    // does not use up a shot, as the count moves further down.
    if (found == effects->targets.end()) return;
    // Copied: a death started here may reach back into this presentation.
    const EventTarget t = *found;
    ICharacter* c = card.Get();
    const IWeapon* weapon = c ? c->Weapon() : nullptr;
    // The text appears at every shot, and a miss is never marked as critical.
    ShowWeaponHudInfo(t.Id, !t.IsMissing && t.IsCriticalStrike, t.IsMissing, false);
    // Each shot takes its third of the hit points (truncated) and the last one the rest; the armour goes once, with
    // the rest of the first hit.
    const int shot = shotsShown_++;
    const bool first = shot == 0;
    const std::int32_t third = t.HitPoints / Shots;
    // For 20 hit points the shots show 6, 6 and 8; for 2 they show 0, 0 and 2. A fourth shot would
    // show 0, so the total is never exceeded.
    const std::int32_t hitPoints = shot < Shots - 1 ? third : shot == Shots - 1 ? t.HitPoints - (Shots - 1) * third : 0;
    // Tests the whole entry and not this shot's share, so a share of 0 is still passed on when the
    // total is not zero.
    if (t.HitPoints != 0 || t.ArmorPoints != 0) {
        VisualizeDamage(t.Id, OwnerId(), hitPoints, first ? t.ArmorPoints : 0,
                        weapon ? weapon->DamageType() : DamageType::SingleHit,
                        weapon ? weapon->AttackType() : AttackType::Attack1, true);
    }
    // Later shots stop here; otherwise each effect and status change would be shown three times
    // and the death started three times.
    if (!first) return;
    for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
    for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
    StartDeath(t.deathEvent);
}

// The wrath of the cartel.

WrathOfTheCartelAbilityBehaviour::WrathOfTheCartelAbilityBehaviour() {
    Expose("OnShotWrath", [this] { OnShotWrath(); });
    Expose("OnWrathOfTheCartelComplete", [this] { OnWrathOfTheCartelComplete(); });
}

float WrathOfTheCartelAbilityBehaviour::SquaredUp(const TileMath& tiles, engine::Vec3 fromOrtho, engine::Vec3 toOrtho) {
    // Measures the angle from Forward and snaps it to a multiple of 45, which leaves eight
    // possible facings.
    return TileMath::SnapNumber(tiles.GetSideAngle(fromOrtho, toOrtho, TileMath::Forward), 45);
}

SequencePtr WrathOfTheCartelAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](WrathOfTheCartelAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        // Set once the ability controller is in, and cleared by the step after the 4 s delay.
        SetBool(*c, "Fire", true);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(true);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Bind(this, [](WrathOfTheCartelAbilityBehaviour& self) {
        self.StartDodge(DamageType::None, AttackType::None);
        return ActionStatus::Next;
    }));
    actions->Add(SequenceOfAction::Delay(Fires));
    actions->Add(Bind(this, [](WrathOfTheCartelAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        SetBool(*c, "Fire", false);
        if (const IDynamicObject* aimed = self.target.Get()) {
            const TacticalViewInstance* world = self.World();
            const Map3D* map = world ? world->mapGrid.Get() : nullptr;
            const TileMath tiles = map ? map->Tiles : TileMath();
            // The target's place is converted from unit to ortho, so that both ends of the angle
            // are in the same coordinates. Without a map a default TileMath does the conversion.
            const float facing = SquaredUp(tiles, c->orthoPosition(), tiles.UnitToOrtho(aimed->GetLocalPosition()));
            c->GetNode().SetRotation(engine::Quat::AngleAxis(facing, engine::Vec3::Up()));
        }
        return ActionStatus::Next;
    }));
    // Reached after the firing time and the turn; OnWrathOfTheCartelComplete releases it.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void WrathOfTheCartelAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    ShowHits(Wrath);
    // A later OnShotWrath in the same use still fires the gun, but stops at the check above and
    // shows no hit twice.
    effects = nullptr;
}

void WrathOfTheCartelAbilityBehaviour::OnShotWrath() {
    if (!ActivatedAbility()) return;
    ICharacter* c = card.Get();
    // An unarmed fighter fires nothing, yet the hits below are still shown.
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) weapon->StartAttack();
    ShowEffects();
}

void WrathOfTheCartelAbilityBehaviour::OnWrathOfTheCartelComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
