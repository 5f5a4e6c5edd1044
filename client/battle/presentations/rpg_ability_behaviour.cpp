/*
 * Plays a rocket launcher's use, with animation events and a step sequence running side by side.
 * The events equip the launcher, fire it and put it away, while the sequence waits on what they
 * leave behind: the held prop, the "wait" suspension and the `_landed` flag. The launcher moves
 * its rocket each update and raises `OnTargeted` on arrival, which shows the hits and lets the
 * sequence end. The animation may put the launcher away before or after the landing, and both
 * orders are handled.
 */
#include "client/battle/presentations/rpg_ability_behaviour.h"

#include <algorithm>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

// `world` is not in this list: `OnEquipRPG` sets it on each copy it puts in the hand.
SCORVEX_COMPONENT(RPG, engine::Component, projectile, explosion, speed)
SCORVEX_COMPONENT(RPGAbilityBehaviour, BaseAbilityBehaviour, rpg)

// The launcher.

void RPG::Fire(engine::Vec3 targetUnit) {
    TacticalViewInstance* view = world.Get();
    if (engine::Node* rocket = projectile.Get(); rocket && view) {
        // The rocket moves under the map's root before its local position is read, so that start
        // and target are in the same space and the hand's later movement no longer carries it.
        rocket->SetParentInPlace(&view->GetNode());
        _startPosition = rocket->LocalPosition();
    } else {
        // With no rocket or no view the flight starts at its own target, yet it still takes its
        // time and ends in `Arrive`, so `OnTargeted` is raised all the same.
        _startPosition = targetUnit;
    }
    _targetPos = targetUnit;
    _time = 0;
    _isFire = true;
}

void RPG::OnUpdate() {
    if (!_isFire) return;
    _time += engine::Time::Delta() * speed;
    if (engine::Node* rocket = projectile.Get()) {
        // Progress can overshoot 1 on the last update, so it is capped for the position. At speed
        // 5 and 0.06 seconds an update it runs 0.3, 0.6, 0.9, 1.2: the fourth update draws the
        // rocket at the target and arrives.
        rocket->SetLocalPosition(engine::Lerp(_startPosition, _targetPos, std::min(_time, 1.0f)));
    }
    if (_time >= 1) Arrive();
}

void RPG::Arrive() {
    // Cleared first, so that `IsFlying` is already false for whoever hears the signal and no later
    // update arrives a second time.
    _isFire = false;
    if (engine::Node* rocket = projectile.Get()) rocket->Destroy();
    const engine::Node* blastTemplate = explosion.Get();
    engine::Node* blast = blastTemplate ? Pool::GetItem(blastTemplate->Name()) : nullptr;
    if (blast) {
        if (TacticalViewInstance* view = world.Get()) blast->SetParent(&view->GetNode());
        // Only X and Z come from the target: its Y was raised for the flight, while the blast
        // belongs at ground level.
        blast->SetLocalPosition({_targetPos.X, -0.02f, _targetPos.Z});
        blast->SetLocalRotation({});
        blast->SetActive(true);
        if (auto* exploding = blast->GetComponent<Explosion>()) exploding->Explode();
    }
    // Raised last, because the handler destroys this launcher if it has been put away already.
    OnTargeted.Raise();
}

// The presentation.

RPGAbilityBehaviour::RPGAbilityBehaviour() {
    Expose("OnEquipRPG", [this] { OnEquipRPG(); });
    Expose("OnRPGFire", [this] { OnRPGFire(); });
    Expose("OnUnEquipRPG", [this] { OnUnEquipRPG(); });
    Expose("OnRPGComplete", [this] { OnRPGComplete(); });
}

void RPGAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    BaseAbilityBehaviour::Initialize(ability, type);
    const RPG* launcher = rpg ? rpg->GetComponent<RPG>() : nullptr;
    if (launcher) PrepareExplosion(launcher->explosion.Get(), 1);
}

SequencePtr RPGAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // Reset while the sequence is built, before any event of this use can fire; left true from the
    // use before, it would let the last wait pass at once.
    _landed = false;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](RPGAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        return ActionStatus::NextFrame;
    }));
    const engine::Handle<RPGAbilityBehaviour> self(this);
    // Holds the shot until `OnEquipRPG` has stored the prop. The wait also ends if the
    // presentation itself is gone.
    actions->Add(SequenceOfAction::While([self] { return self && !self->_tempAbilityStuff; }));
    actions->Add(Bind(this, [](RPGAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetTrigger("Shot");
        self.PlaySound("AbilityLauncherStart");
        for (const auto& passed : self.missTargets) {
            if (auto* dodger = dynamic_cast<ICharacter*>(passed.Get())) {
                dodger->Dodge(c->orthoPosition(), DamageType::SingleHit, AttackType::Attack1, false);
            }
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    // The animation may put the launcher away before its rocket lands; what the blast did shows first.
    actions->Add(SequenceOfAction::While([self] { return self && !self->_landed; }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void RPGAbilityBehaviour::OnEquipRPG() {
    if (!ActivatedAbility()) return;
    ICharacter* c = card.Get();
    if (!c) return;
    BodyHolders* body = c->holders();
    engine::Node* hand = body && body->RightHand ? body->RightHand.Get() : &c->GetNode();
    engine::Node& prop = engine::Instantiate(PropToHold(rpg.Get()), hand);
    prop.SetLocalPosition({});
    prop.SetLocalRotation(engine::Quat::AngleAxis(90, {0, 1, 0}));
    _tempAbilityStuff = engine::Handle<engine::Node>(&prop);
    if (auto* launcher = prop.GetComponent<RPG>()) {
        // The copy gets its view here, before `Fire` needs it to move the rocket to the map's
        // root.
        launcher->world = Owner() ? Owner()->world() : nullptr;
        launcher->OnTargeted.Connect(*this, [this] { OnTargeted(); });
    }
}

void RPGAbilityBehaviour::OnRPGFire() {
    if (!ActivatedAbility() || !abilityEvent) return;
    engine::Node* prop = _tempAbilityStuff.Get();
    auto* launcher = prop ? prop->GetComponent<RPG>() : nullptr;
    if (!launcher) {
        // Nothing to fly: the blast is shown where the rocket would have landed, at once.
        OnTargeted();
        return;
    }
    const engine::Vec3 cell = Vector3Extend::From(abilityEvent->TargetPosition);
    // The rocket flies to a point one unit above the cell.
    launcher->Fire(ViewTiles(World()).OrthoToUnit(cell) + engine::Vec3{0, 1, 0});
    PlaySound("AbilityLauncherEnd");
}

void RPGAbilityBehaviour::OnUnEquipRPG() {
    if (!ActivatedAbility()) return;
    if (engine::Node* prop = _tempAbilityStuff.Get()) {
        const auto* launcher = prop->GetComponent<RPG>();
        if (launcher && launcher->IsFlying()) {
            // Out of sight, but its rocket flies on.
            for (engine::Node* part : prop->Children()) part->SetActive(false);
            // Only the children are hidden; the launcher's own node stays, since its component
            // still moves the rocket. `OnTargeted` destroys it through this handle, as
            // `_tempAbilityStuff` is cleared below.
            _putAway = engine::Handle<engine::Node>(prop);
        } else {
            prop->Destroy();
        }
    }
    _tempAbilityStuff = nullptr;
}

void RPGAbilityBehaviour::OnRPGComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

void RPGAbilityBehaviour::OnTargeted() {
    ShowEffects();
    _landed = true;
    // Empty when the launcher is still in the hand at landing; `OnUnEquipRPG` then finds it no
    // longer flying and destroys it itself.
    if (engine::Node* prop = _putAway.Get()) prop->Destroy();
    _putAway = nullptr;
}

void RPGAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    // Loops over a copy, so the loop does not depend on `effects` staying unchanged while hits are
    // shown.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        ShowHit(t, {.damageType = DamageType::Explode,
                    .attackType = AttackType::ThrowUp,
                    .lightingPositive = false,
                    .caption = AbilityTypeEffect::Negative});
    }
}

}  // namespace scorvex
