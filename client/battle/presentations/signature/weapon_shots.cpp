/*
 * Plays abilities that are fired through the fighter's own weapon. The shared opening adds a
 * camera step and a step that hangs two callbacks on the weapon, then appends the weapon's own
 * attack, so the callbacks are set before the attack plays. The first callback shows dodges,
 * caption and light; the second comes from the derived ability and shows the results. Both reach
 * the presentation through a handle and stop when it is gone. The holy bullet takes the main
 * target's entry out of the shared gathered effects, so what remains there is what its closing
 * animation event shows.
 */
#include "client/battle/presentations/signature/weapon_shots.h"

#include <algorithm>

#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(WeaponShotAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(HolyBulletAbilityBehaviour, WeaponShotAbilityBehaviour, lightFX_asset, lightFull_asset)
SCORVEX_COMPONENT(DetonatingBulletAbilityBehaviour, WeaponShotAbilityBehaviour, explosion)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// The others that a killing holy bullet touched: numbers without a reaction, in red light.
constexpr SignatureAbilityBehaviour::HitRow Blessed{.hitAnimation = false, .lighting = Who::Every};

bool IsPlainAttack(const std::string& id) { return id == "RangedAttack" || id == "MeleeAttack"; }

}  // namespace

// The shared shot.

engine::Vec3 WeaponShotAbilityBehaviour::AimPosition() const {
    TacticalViewInstance* world = World();
    const IDynamicObject* aimed = target.Get();
    // The aim node's position is turned into the battle view's local space. Without a view, a
    // target or an aim node, the fallback below is used.
    if (world && aimed && aimed->TargetAim()) {
        return world->GetNode().InverseTransformPoint(aimed->TargetAim()->Position());
    }
    return TargetUnitPosition();
}

// The result points into `effects->targets`, so it goes stale as soon as that vector changes; copy
// the entry before erasing. Should an Id occur twice, the first entry is found and the second
// stays.
const EventTarget* WeaponShotAbilityBehaviour::MainEntry() const {
    const IDynamicObject* aimed = target.Get();
    if (!effects || !aimed || !aimed->model()) return nullptr;
    const auto found = std::ranges::find(effects->targets, aimed->model()->Id, &EventTarget::Id);
    return found == effects->targets.end() ? nullptr : &*found;
}

bool WeaponShotAbilityBehaviour::OpenWeaponShot(const WrapperPtr& evt, bool labelOnlyInAGame,
                                                std::function<void()> atTheShot) {
    if (!Open(true)) return false;
    actions->Add(FocusOnTarget());
    // The used event of the wrapper that plays, kept with the sequence for the moment before the shot.
    actions->Add(Bind(this, [evt, labelOnlyInAGame, atTheShot](WeaponShotAbilityBehaviour& self) {
        // The weapon keeps this callback after the step has ended, so it holds a handle instead of
        // the reference `self`.
        const auto beforeTheShot = [presentation = engine::Handle<WeaponShotAbilityBehaviour>(&self), evt,
                                    labelOnlyInAGame] {
            WeaponShotAbilityBehaviour* alive = presentation.Get();
            if (!alive) return;
            // Dodges start ahead of the checks below: with `labelOnlyInAGame` set and no tactical
            // game, they still show while the caption and the light do not.
            alive->StartDodge(DamageType::None, AttackType::None);
            const TacticalViewInstance* world = alive->World();
            if (labelOnlyInAGame && (!world || !world->tacticalGame())) return;
            if (IsPlainAttack(alive->TemplateId())) return;
            if (const auto* used = evt ? evt->evt.As<AbilityIsUsedEvent>() : nullptr) {
                alive->ShowAbilityHudInfo(*used, -1, Caption::Auto);
            }
            if (const IDynamicObject* aimed = alive->target.Get(); aimed && aimed->model()) {
                alive->ShowAbilityLighting(aimed->model()->Id, false);
            }
        };
        // The weapon is looked up when the step plays, not when the sequence is built, since the
        // owner or its weapon may have changed in between.
        ICharacter* c = self.card.Get();
        if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
            weapon->SetDoBeforeAttack(beforeTheShot);
            weapon->SetDoAtTheMomentOfAttack(atTheShot);
        } else {
            // No weapon to fire, so no shot to wait for: its moments come at once.
            beforeTheShot();
            // Calling an empty `std::function` would throw, hence the check.
            if (atTheShot) atTheShot();
        }
        return ActionStatus::Next;
    }));
    ICharacter* c = card.Get();
    // `Use` is called now, while the sequence is being built, but the steps it returns are queued
    // behind the one that sets the callbacks. A null result adds nothing, and the opening still
    // counts as made.
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) {
        if (const SequencePtr attack = weapon->Use(AimPosition())) actions->AddRange(*attack);
    }
    return true;
}

// Shows one gathered entry in a fixed order: text, numbers, applied effects if asked for,
// statuses, and the death last, because starting it may change the state that the earlier calls
// use.
void WeaponShotAbilityBehaviour::ShowShotHit(const EventTarget& shown, DamageType damageType, AttackType attackType,
                                             bool effectsToo) {
    // Copied: a death started here may reach back into this presentation.
    const EventTarget t = shown;
    ShowWeaponHudInfo(t.Id, !t.IsMissing && t.IsCriticalStrike, t.IsMissing, false);
    // One value other than zero is enough: 0 hit points with 5 armour points still shows, while 0
    // and 0 shows no numbers. The last argument turns false when the shooter hit itself.
    if (t.HitPoints != 0 || t.ArmorPoints != 0) {
        VisualizeDamage(t.Id, OwnerId(), t.HitPoints, t.ArmorPoints, damageType, attackType, t.Id != OwnerId());
    }
    if (effectsToo) {
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
    }
    for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
    StartDeath(t.deathEvent);
}

// The holy bullet.

HolyBulletAbilityBehaviour::HolyBulletAbilityBehaviour() {
    Expose("OnShowLightFX", [this] { OnShowLightFX(); });
    Expose("OnShowLightFull", [this] { OnShowLightFull(); });
    Expose("OnHolyBulletComplete", [this] { OnHolyBulletComplete(); });
}

SequencePtr HolyBulletAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    const auto atTheShot = [presentation = engine::Handle<HolyBulletAbilityBehaviour>(this)] {
        HolyBulletAbilityBehaviour* self = presentation.Get();
        if (!self || !self->World() || !self->effects) return;
        const EventTarget* main = self->MainEntry();
        if (!main) return;
        // Taken out, so that the end of the light does not show it again.
        const EventTarget shown = *main;
        // `main` points into this vector, so its distance from the start is its index: for the
        // third entry that is 2, and `begin() + 2` is erased. The copy above has to come first, as
        // erasing shifts the later entries down.
        auto& gathered = self->effects->targets;
        gathered.erase(gathered.begin() + (main - gathered.data()));
        IWeapon* weapon = self->card ? self->card->Weapon() : nullptr;
        self->ShowShotHit(shown, weapon ? weapon->DamageType() : DamageType::SingleHit,
                          weapon ? weapon->AttackType() : AttackType::Attack1, true);
    };
    if (!OpenWeaponShot(evt, true, atTheShot)) return actions;
    // Counted while the sequence is built, before the shot takes the main entry out. Asked after
    // the shot, a kill of the main target alone would be missed.
    const bool killed =
        effects && std::ranges::any_of(effects->targets, [](const EventTarget& t) { return t.deathEvent != nullptr; });
    if (!killed) return actions;
    AddAnimationSteps(Facing::AsItStands);
    return actions;
}

void HolyBulletAbilityBehaviour::OnShowLightFX() {
    const ICharacter* c = card.Get();
    const engine::Node* original = lightFX_asset.Get();
    if (!ActivatedAbility() || !c || !original) return;
    // A light left by a cancelled use would otherwise stay in the scene for good.
    if (engine::Node* left = tmpLigtFx.Get()) left->Destroy();
    // Created without a parent, so the light stays where the shooter stood and does not move with
    // the figure.
    engine::Node& copy = engine::Instantiate(*original, nullptr);
    copy.SetPosition(c->GetNode().Position());
    copy.SetLocalRotation({});
    tmpLigtFx = engine::Handle<engine::Node>(&copy);
}

void HolyBulletAbilityBehaviour::OnShowLightFull() {
    if (!ActivatedAbility()) return;
    TacticalViewInstance* world = World();
    auto* camera = world ? world->GetNode().GetComponentInChildren<CameraControl>() : nullptr;
    if (const engine::Node* original = lightFull_asset.Get(); original && camera) {
        // The previous prop goes before its handle is overwritten, or nothing would be left to
        // remove it by. The new one hangs on the camera's node and so follows the view.
        DestroyProp();
        engine::Node& copy = engine::Instantiate(*original, &camera->GetNode());
        copy.SetLocalPosition({});
        copy.SetLocalRotation({});
        _tempAbilityStuff = engine::Handle<engine::Node>(&copy);
    }
    // The exchange empties the member, so the delayed removal works on its own handle. A small
    // light made by a later use within that 0.1 s is left alone.
    if (const engine::Handle<engine::Node> small = std::exchange(tmpLigtFx, nullptr)) {
        engine::After(*this, SmallLightOutlives, [small] {
            if (engine::Node* light = small.Get()) light->Destroy();
        }).Forget();
    }
}

void HolyBulletAbilityBehaviour::OnHolyBulletComplete() {
    if (!ActivatedAbility()) return;
    // Releases the sequence, removes the full-screen light and shows the entries still gathered.
    // The main target is no longer among them, because the shot already took it out.
    UnSuspend("wait");
    DestroyProp();
    ShowHits(Blessed);
}

// The detonating bullet.

void DetonatingBulletAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    WeaponShotAbilityBehaviour::Initialize(ability, type);
    PrepareExplosion(explosion ? &explosion->GetNode() : nullptr);
}

SequencePtr DetonatingBulletAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    const auto atTheShot = [presentation = engine::Handle<DetonatingBulletAbilityBehaviour>(this)] {
        DetonatingBulletAbilityBehaviour* self = presentation.Get();
        if (!self) return;
        TacticalViewInstance* world = self->World();
        // The pool is asked by the template node's name. Without a template, a view or a free copy
        // the blast is skipped, yet the hits further down still show if there is a view.
        engine::Node* blast = self->explosion && world ? Pool::GetItem(self->explosion->GetNode().Name()) : nullptr;
        if (auto* exploding = blast ? blast->GetComponent<scorvex::Explosion>() : nullptr) {
            const Map3D* map = world->mapGrid.Get();
            const engine::Vec3 cell = Vector3Extend::From(self->effects ? self->effects->mainTargetPosition : Point{});
            blast->SetParent(&world->GetNode());
            // The cell becomes a position local to the view's node, which is why the parent is set
            // first. Without a map a default `TileMath` does the conversion.
            blast->SetLocalPosition(map ? map->Tiles.OrthoToUnit(cell) : TileMath().OrthoToUnit(cell));
            blast->SetRotation({});
            exploding->Explode();
        }
        if (!world || !self->effects) return;
        // The whole list is copied, since a death started for one entry may change the original
        // while the loop is still running.
        const auto gathered = self->effects->targets;
        // With `effectsToo` false the applied effects are left out, but status changes and deaths
        // still show for each entry.
        for (const EventTarget& t : gathered) self->ShowShotHit(t, DamageType::Explode, AttackType::ThrowUp, false);
    };
    // The result can be ignored: when the opening fails, nothing more is added and `actions` is
    // returned as it stands. Passing false lets the caption show outside a tactical game too.
    OpenWeaponShot(evt, false, atTheShot);
    return actions;
}

}  // namespace scorvex
