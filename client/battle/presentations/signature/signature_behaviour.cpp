/*
 * Gives one-off ability presentations their common parts: opening a use, starting and awaiting its
 * animation, handling its prop and showing its hits. Open sets the character and the action list,
 * and the other step builders return or append steps that run later, so these look the character
 * up again when they run. Animation handlers then call the prop and hit functions directly. A hit
 * is shown as a HitRow says, and a finish action starts the deaths that remain. The prop slot
 * holds one node at a time, and the flag list belongs to the latest opened use.
 */
#include "client/battle/presentations/signature/signature_behaviour.h"

#include <string>

#include "base/failures.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(SignatureAbilityBehaviour, BaseAbilityBehaviour)

bool SignatureAbilityBehaviour::Open(bool isNeedTarget) {
    // Drops only this list's share of the flags; steps and handlers of an earlier use keep theirs.
    // A flag raised before Open would be out of Cancel's reach, so raise flags after it.
    flags_.clear();
    // Must come before the opening steps are built, since they are given this character.
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), isNeedTarget);
    // A death that no hit hook handed on, as when the animation never fired it, still plays once the use is over.
    actions->AddFinishAction([self = engine::Handle<SignatureAbilityBehaviour>(this)] {
        if (self) self->StartLeftDeaths();
    });
    if (!isNeedTarget) return true;
    const IDynamicObject* aimed = target.Get();
    // On false, the action list already holds the opening steps and the finish action, so a caller
    // can return it as it is.
    return aimed && !aimed->IsDead();
}

void SignatureAbilityBehaviour::Cancel() {
    // Like a suspension, a wait flag lets go, so that a cancelled use does not hold the battle's queue for good.
    for (const Flag& flag : flags_) Lower(flag);
    // The flags stay listed: lowering one twice changes nothing, and the next Open empties the
    // list.
    BaseAbilityBehaviour::Cancel();
}

SignatureAbilityBehaviour::Flag SignatureAbilityBehaviour::RaiseFlag() {
    return flags_.emplace_back(std::make_shared<bool>(true));
}

QAction SignatureAbilityBehaviour::WaitFor(Flag flag) {
    // The step owns a share of the flag, so it stays valid after the list is cleared. An empty
    // flag does not hold the sequence.
    return SequenceOfAction::While([flag = std::move(flag)] { return flag && *flag; });
}

void SignatureAbilityBehaviour::ShakeCamera(float duration, float amount) const {
    TacticalViewInstance* view = World();
    if (auto* camera = view ? view->GetNode().GetComponentInChildren<CameraControl>() : nullptr) {
        camera->Shake(duration, amount);
    }
}

void SignatureAbilityBehaviour::StartLeftDeaths() {
    if (!effects) return;
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    // Every gathered death is passed on, shown or not, so this counts on StartDeath to ignore one
    // that has already begun.
    for (const EventTarget& t : gathered) StartDeath(t.deathEvent);
}

QAction SignatureAbilityBehaviour::StartAbilityAnimation(AnimationStart parts) {
    return Bind(this, [parts](SignatureAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        // The controller is exchanged before "Shot" is set, so that the trigger reaches the
        // ability's animation and not the one being replaced.
        if (parts.controller) c->SetAbilityController(self._controller);
        if (parts.diagonal) {
            if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->DiagonalPosition();
        }
        if (parts.shot) c->SetTrigger("Shot");
        if (parts.hideWeapon) {
            if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        }
        return ActionStatus::NextFrame;
    });
}

void SignatureAbilityBehaviour::AddAnimationSteps(Facing facing, AnimationStart parts) {
    // Steps that a presentation adds before this call run ahead of the turn; those added after it
    // run once the weapon is back.
    if (facing == Facing::ToTarget) actions->Add(RotateToTargetImmediately());
    actions->Add(StartAbilityAnimation(parts));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
}

QAction SignatureAbilityBehaviour::StartAbilityAnimationWith(const engine::OptionalHandle<engine::Node>& prop) {
    // The field lives as long as the presentation, which `Bind` checks.
    return Bind(this, [field = &prop](SignatureAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        self.PlaceProp(*field);
        return ActionStatus::NextFrame;
    });
}

std::string_view SignatureAbilityBehaviour::HolderName(Holder holder) {
    switch (holder) {
        case Holder::RightHand: return "right hand";
        case Holder::LeftHand: return "left hand";
        case Holder::Head: return "head";
        case Holder::Custom: return "custom place";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "custom place";
}

engine::Node* SignatureAbilityBehaviour::HolderNode(Holder holder) const {
    const ICharacter* c = card.Get();
    const BodyHolders* holders = c ? c->holders() : nullptr;
    // No character, no holders and an empty holder all give null; the caller decides whether that
    // is a failure.
    if (!holders) return nullptr;
    switch (holder) {
        case Holder::RightHand: return holders->RightHand.Get();
        case Holder::LeftHand: return holders->LeftHand.Get();
        case Holder::Head: return holders->Head.Get();
        case Holder::Custom: return holders->Custom.Get();
    }
    return nullptr;
}

engine::Node* SignatureAbilityBehaviour::Attach(const engine::OptionalHandle<engine::Node>& prop, Holder holder,
                                                bool unitScale) const {
    // The prop is set on the ability's asset and the holder on the fighter's figure: content without either fails.
    const engine::Node* original = prop.Get();
    // Both checks come before the copy is made, so a failure leaves no stray node. With both
    // missing, the message names the prop.
    if (!original) throw NullReferenceException(TypeName() + ": the prop to hold is not set on the ability's asset");
    engine::Node* bone = HolderNode(holder);
    if (!bone) {
        throw NullReferenceException(TypeName() + ": the fighter has no holder for a prop in its " +
                                     std::string(HolderName(holder)));
    }
    engine::Node& copy = engine::Instantiate(*original, bone);
    // The copy sits exactly on the bone, without the asset's own offset. Its scale is kept unless
    // unitScale is set: an asset of local scale 2 stays at 2, or becomes 1.
    copy.SetLocalPosition({});
    copy.SetLocalRotation({});
    if (unitScale) copy.SetLocalScale({1, 1, 1});
    return &copy;
}

engine::Node* SignatureAbilityBehaviour::EquipProp(const engine::OptionalHandle<engine::Node>& prop, Holder holder,
                                                   bool unitScale) {
    // Attached before the old prop goes: if this throws, the earlier prop is still held and
    // tracked.
    engine::Node* copy = Attach(prop, holder, unitScale);
    // One prop per use: a second equip would leave the first in the hand.
    DestroyProp();
    _tempAbilityStuff = engine::Handle<engine::Node>(copy);
    return copy;
}

engine::Node* SignatureAbilityBehaviour::PlaceProp(const engine::OptionalHandle<engine::Node>& prop,
                                                   Placement placement) {
    const ICharacter* c = card.Get();
    TacticalViewInstance* world = World();
    const engine::Node* original = prop.Get();
    // A missing piece means no prop rather than a failure, and a prop placed earlier then stays.
    if (!c || !world || !original) return nullptr;
    DestroyProp();
    engine::Node& copy = engine::Instantiate(*original, placement == Placement::InView ? &world->GetNode() : nullptr);
    // Set once and not parented to the character, so the prop stays behind if the character moves.
    copy.SetPosition(c->GetNode().Position());
    copy.SetRotation(c->GetNode().Rotation());
    _tempAbilityStuff = engine::Handle<engine::Node>(&copy);
    return &copy;
}

void SignatureAbilityBehaviour::DestroyProp() {
    // Safe to repeat: an empty handle, or one whose node is already gone, gives null and is
    // skipped.
    if (engine::Node* stuff = _tempAbilityStuff.Get()) stuff->Destroy();
    _tempAbilityStuff = nullptr;
}

std::int32_t SignatureAbilityBehaviour::OwnerId() const {
    const IDynamicObject* owner = Owner();
    return owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
}

engine::Vec3 SignatureAbilityBehaviour::TargetUnitPosition() const {
    const TacticalViewInstance* world = World();
    const Map3D* map = world ? world->mapGrid.Get() : nullptr;
    // Without a map, a default-built TileMath does the conversion, so a position comes back in
    // either case.
    return map ? map->Tiles.OrthoToUnit(targetOrthoPosition) : TileMath().OrthoToUnit(targetOrthoPosition);
}

void SignatureAbilityBehaviour::FaceOwner(IDynamicObject* entity) const {
    const IDynamicObject* owner = Owner();
    // The cast gives null for a null entity as well as for one that is not a fighter, so both are
    // left alone.
    if (auto* fighter = dynamic_cast<ICharacter*>(entity); fighter && owner) {
        fighter->RotateImmediately(owner->orthoPosition());
    }
}

void SignatureAbilityBehaviour::ShowHits(const HitRow& row) {
    if (!effects) return;
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) ShowHitOf(t, row);
}

void SignatureAbilityBehaviour::ShowHitOf(const EventTarget& t, const HitRow& row) {
    const bool isOwner = t.Id == OwnerId();
    // With owner 7 and entries 7 and 9, EveryButOwner picks only 9, while Every picks both.
    const auto applies = [isOwner](HitRow::Who who) {
        return who == HitRow::Who::Every || (who == HitRow::Who::EveryButOwner && !isOwner);
    };
    // For an entry both missed and critical, the text is told of the miss alone; with
    // criticalAsRecorded it is told of both.
    const auto weaponText = [&] {
        if (applies(row.weaponText))
            ShowWeaponHudInfo(t.Id, (row.criticalAsRecorded || !t.IsMissing) && t.IsCriticalStrike, t.IsMissing,
                              row.melee);
    };
    if (row.weaponTextFirst) weaponText();
    // Numbers, effects and statuses show once per use, even when an animation fires its hit event again; a row that
    // leaves this target's damage out does not count as its showing.
    const bool first = applies(row.damage) ? TakeFirstShow(t.Id) : !WasShown(t.Id);
    // An entry with 0 hit points and 4 armour points shows numbers; one with 0 and 0 needs
    // damageAlways. On a second hit event the first showing is already taken, so numbers, effects
    // and statuses are skipped while light and texts appear again.
    if (first && applies(row.damage) && (row.damageAlways || t.HitPoints != 0 || t.ArmorPoints != 0)) {
        VisualizeDamage(t.Id, OwnerId(), t.HitPoints, t.ArmorPoints, row.damageType, row.attackType, row.hitAnimation);
    }
    const auto label = [&] {
        if (!applies(row.label) || !abilityEvent) return;
        ShowAbilityHudInfo(*abilityEvent, row.labelOnOwner ? OwnerId() : t.Id, row.labelEffect);
    };
    // By default the order is numbers, light, caption, weapon text. With labelFirst and
    // weaponTextFirst it is weapon text, numbers, caption, light.
    if (row.labelFirst) label();
    if (applies(row.lighting)) ShowAbilityLighting(t.Id, row.positive);
    if (!row.labelFirst) label();
    if (!row.weaponTextFirst) weaponText();
    if (first) {
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
    }
    // Comes last, so the numbers, light and statuses are requested before the death starts, and
    // nothing here reads the presentation afterwards. It does not depend on the first showing.
    StartDeath(t.deathEvent);
}

}  // namespace scorvex
