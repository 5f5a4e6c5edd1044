/*
 * Builds the step sequences of abilities that boost, heal, inject or shield. Each sequence begins
 * with Open and then queues steps on the shared actions list. Timed abilities are paced by Delay,
 * while those driven by their animation park on "wait" until an event handler, registered through
 * Expose, releases it. The handlers do nothing unless ActivatedAbility() holds. Steps run later
 * than they are queued, so they look fighters up again through handles and check for null instead
 * of keeping plain pointers.
 */
#include "client/battle/presentations/signature/buffs_and_heals.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

// The names after the base class are the fields that the template sets. A class without such a
// field, like AllyBoost, lists none, and the two built on PropAtOwner name that class as their
// base.
SCORVEX_COMPONENT(ArmorUpAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(RozazAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(AllyBoostAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(InjecionAbilityBehaviour, SignatureAbilityBehaviour, stimulator)
SCORVEX_COMPONENT(PropAtOwnerAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(MassHealAbilityBehaviour, PropAtOwnerAbilityBehaviour, stuff)
SCORVEX_COMPONENT(DefensivePigzbyPositionAbilityBehaviour, PropAtOwnerAbilityBehaviour, donuts_asset)
SCORVEX_COMPONENT(ReflectDamageTargetAbilitybehaviour, SignatureAbilityBehaviour, stuff)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// The healed light up in green, each adding a caption to the owner's.
constexpr SignatureAbilityBehaviour::HitRow Healed{.hitAnimation = false,
                                                   .lighting = Who::Every,
                                                   .positive = true,
                                                   .label = Who::Every,
                                                   .labelEffect = Caption::Positive,
                                                   .labelOnOwner = true};

// A null entity, or one without a model, gives DEFAULT_ID, so callers may pass target.Get()
// unchecked.
std::int32_t IdOf(const IDynamicObject* entity) {
    return entity && entity->model() ? entity->model()->Id : EventWrapper::DEFAULT_ID;
}

// A fighter without a weapon is left as it is.
void ShowWeapon(ICharacter& c, bool shown) {
    if (IWeapon* weapon = c.Weapon()) weapon->SetVisible(shown);
}

/// Weapon and panel, shown or hidden together.
void ShowArms(ICharacter& c, bool shown) {
    // Weapon and panel are checked separately, so an unarmed fighter still has its panel switched.
    ShowWeapon(c, shown);
    if (HUDLayout* hud = c.HUD()) hud->SetVisible(shown);
}

// Undoes SetAbilityController on whichever fighter is passed. Partners and allies need this,
// because the RestoreBaseWeapon() step takes no fighter.
void BackToItsWeapon(ICharacter& c) { c.RestoreWeaponController(BaseAbilityBehaviour::baseAnimationNode, 0); }

// The node's own animator is looked up only when the fighter has no CharacterAnimation. If it has
// one whose animator is null, the flag is not set at all.
void SetBool(ICharacter& c, const char* name, bool value) {
    const CharacterAnimation* animation = c.characterAnimation();
    engine::Animator* animator = animation ? animation->animator() : c.GetNode().GetComponent<engine::Animator>();
    if (animator) animator->SetBool(name, value);
}

/// A copy of `prop`, free in the scene at `at`'s place, turned as it is or not at all.
engine::Node* CopyAt(const engine::OptionalHandle<engine::Node>& prop, const engine::Node& at, bool turned) {
    const engine::Node* original = prop.Get();
    // An unset prop gives null, which callers store in a handle as it is; the ability then plays
    // without the prop.
    if (!original) return nullptr;
    engine::Node& copy = engine::Instantiate(*original, nullptr);
    copy.SetPosition(at.Position());
    copy.SetRotation(turned ? at.Rotation() : engine::Quat{});
    return &copy;
}

}  // namespace

// Armour for the whole gang.

SequencePtr ArmorUpAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // The result is not checked, so the steps are queued whatever Open returns. The abilities that
    // pass true stop on false instead.
    Open(false);
    // Captures nothing, so each step can carry its own copy after this method has returned.
    // Without an abilityEvent the light still shows, but no caption.
    const auto lightUp = [](ArmorUpAbilityBehaviour& self, std::int32_t id) {
        self.ShowAbilityLighting(id, true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, id, Caption::Positive);
    };
    actions->Add(Bind(this, [lightUp](ArmorUpAbilityBehaviour& self) {
        lightUp(self, self.OwnerId());
        return ActionStatus::Next;
    }));
    // A copy, empty when nothing was gathered, in which case only the owner lights up. Each step
    // below also captures its entry by value, so the entry does not depend on what effects holds
    // by then.
    const std::vector<EventTarget> gathered = effects ? effects->targets : std::vector<EventTarget>{};
    for (const EventTarget& t : gathered) {
        actions->Add(Bind(this, [lightUp, t](ArmorUpAbilityBehaviour& self) {
            const std::int32_t id = t.Id;
            const Point cell = t.position;
            lightUp(self, id);
            // The armour and whatever else the use changed on the entry show as it lights up.
            self.ShowHitOf(t, {.hitAnimation = false});
            TacticalViewInstance* world = self.World();
            // Without a prop or a world only the glow is left out; the light and the hit have
            // already been shown.
            if (const engine::Node* original = self.stuff.Get(); original && world) {
                const Map3D* map = world->mapGrid.Get();
                const engine::Vec3 ortho = Vector3Extend::From(cell);
                // The copy hangs under the world's node, so its place is a local one, converted
                // from cell to ortho to unit. The map's own tiles do this when there is a map, a
                // default TileMath otherwise.
                engine::Node& copy = engine::Instantiate(*original, &world->GetNode());
                copy.SetLocalPosition(map ? map->Tiles.OrthoToUnit(ortho) : TileMath().OrthoToUnit(ortho));
            }
            return ActionStatus::Next;
        }));
        // Drawn now, so that every frame rate plays the same pauses.
        actions->Add(SequenceOfAction::Delay(engine::RandomFloat(0.5f, 1.0f)));
    }
    // A pause follows the last ally too: with three allies the pauses add up to between 1.5 and 3
    // s.
    return actions;
}

// A joint pose of the owner and its target.

SequencePtr RozazAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // This use's partner; without a fighter to pose with, the owner poses alone.
    const engine::Handle<ICharacter> partner(dynamic_cast<ICharacter*>(target.Get()));
    // This step and the closing one share the same partner handle instead of reading target again,
    // so the fighter put into the pose is also the one taken out of it.
    actions->Add(Bind(this, [partner](RozazAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        self.ShowAbilityLighting(self.OwnerId(), true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, self.OwnerId(), Caption::Positive);
        c->SetAbilityController(self._controller);
        self._tempAbilityStuff = engine::Handle<engine::Node>(CopyAt(self.stuff, c->GetNode(), true));
        ShowArms(*c, false);
        ICharacter* other = partner.Get();
        // The target may be the owner itself or no fighter at all. Stopping here keeps the owner
        // from being lit twice and from having its controller replaced by the target's.
        if (!other || other == c) return ActionStatus::NextFrame;
        self.ShowAbilityLighting(IdOf(other), true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, IdOf(other), Caption::Positive);
        other->SetAbilityController(self._targetController);
        // Needs a handle of its own, because _tempAbilityStuff already holds the owner's copy.
        self._tempAbilityStuff2 = engine::Handle<engine::Node>(CopyAt(self.stuff, other->GetNode(), true));
        ShowArms(*other, false);
        return ActionStatus::NextFrame;
    }));
    // No animation event is exposed for this ability, so the time alone ends the pose.
    actions->Add(SequenceOfAction::Delay(Plays));
    actions->Add(Bind(this, [partner](RozazAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        // The partner is restored independently of the owner. If card is empty by now, c is null,
        // other != c still holds, and the partner gets its weapon and panel back.
        if (ICharacter* other = partner.Get(); other && other != c) {
            BackToItsWeapon(*other);
            ShowArms(*other, true);
        }
        if (c) {
            BackToItsWeapon(*c);
            ShowArms(*c, true);
        }
        // The props fade by themselves; they are no longer this use's.
        self._tempAbilityStuff = nullptr;
        // Only the handles are dropped. Calling DestroyProp here would cut the fade short.
        self._tempAbilityStuff2 = nullptr;
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// A boost that the ally plays.

SequencePtr AllyBoostAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // A target that is no ICharacter leaves this handle empty: it still gets light and caption
    // below, through its id, but plays no animation.
    const engine::Handle<ICharacter> ally(dynamic_cast<ICharacter*>(target.Get()));
    actions->Add(Bind(this, [](AllyBoostAbilityBehaviour& self) {
        const std::int32_t id = IdOf(self.target.Get());
        self.ShowAbilityLighting(id, true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, id, Caption::Positive);
        return ActionStatus::Next;
    }));
    actions->Add(RotateToTargetImmediately());
    // Only the weapon is hidden here; the ally's panel stays, unlike in the joint pose.
    actions->Add(Bind(this, [ally](AllyBoostAbilityBehaviour& self) {
        if (ICharacter* boosted = ally.Get()) {
            boosted->SetAbilityController(self._targetController);
            ShowWeapon(*boosted, false);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(SequenceOfAction::Delay(Plays));
    actions->Add(Bind(this, [ally](AllyBoostAbilityBehaviour&) {
        if (ICharacter* boosted = ally.Get()) {
            ShowWeapon(*boosted, true);
            BackToItsWeapon(*boosted);
        }
        return ActionStatus::Next;
    }));
    // No RestoreBaseWeapon() step is needed, since the owner's controller was never replaced; the
    // ally's went back in the step above.
    return actions;
}

// An injection.

InjecionAbilityBehaviour::InjecionAbilityBehaviour() {
    // The strings are the names by which the animation reaches the handlers. They must match its
    // events: if OnMedicComplete never arrived, the sequence would stay on "wait".
    Expose("OnShowPistol", [this] { OnShowPistol(); });
    Expose("OnApplyMedic", [this] { OnApplyMedic(); });
    Expose("OnMedicComplete", [this] { OnMedicComplete(); });
}

SequencePtr InjecionAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](InjecionAbilityBehaviour& self) {
        self.PlaySound("AbilitySyringeStart");
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        ShowWeapon(*c, false);
        c->SetAbilityController(self._controller);
        if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->DiagonalPosition();
        // Tells the controller whether the owner injects itself. It is set after the ability
        // controller is in place and before the Apply trigger, so the flag is ready when the
        // trigger fires. The cast compares both pointers as the same base type.
        SetBool(*c, "Self", self.target.Get() == static_cast<IDynamicObject*>(c));
        c->SetTrigger("Apply");
        return ActionStatus::NextFrame;
    }));
    // Held until OnMedicComplete releases the same key; the owner's weapon is restored only after
    // that.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void InjecionAbilityBehaviour::OnShowPistol() {
    if (ActivatedAbility()) EquipProp(stimulator, Holder::LeftHand);
}

void InjecionAbilityBehaviour::OnApplyMedic() {
    if (!ActivatedAbility() || !effects) return;
    // Green among friends, red on a foe; both sides read once, before any death is started.
    const DynamicObjectModel* own = Owner() ? Owner()->model() : nullptr;
    const DynamicObjectModel* aimed = target ? target->model() : nullptr;
    // Decided once, from the owner and the main target, and then used for every entry. An owner
    // injecting itself shares its own team and gets green; if either model is missing, the light
    // is red.
    const bool friendly = own && aimed && own->teamId == aimed->teamId;
    // Looped over as a copy, because a death started inside the loop may change effects.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // One non-zero value is enough: 0 hit points with 5 armour points still shows. With both
        // at zero, the entry gets no number but keeps its light, effects and changes.
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            VisualizeDamage(t.Id, OwnerId(), t.HitPoints, t.ArmorPoints, DamageType::SingleHit, AttackType::Attack1,
                            true);
        }
        ShowAbilityLighting(t.Id, friendly);
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, -1, Caption::Auto);
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        // Comes last for the entry, so its numbers, effects and status changes are shown before
        // the death starts.
        StartDeath(t.deathEvent);
    }
}

void InjecionAbilityBehaviour::OnMedicComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    DestroyProp();
}

// A prop at the owner through its animation.

SequencePtr PropAtOwnerAbilityBehaviour::PropAtTheOwner(const WrapperPtr& evt,
                                                        const engine::OptionalHandle<engine::Node>& prop) {
    // Subclasses supply the prop and must release "wait" from their own completion event.
    // Otherwise the prop would stay and the target would never light up, as both steps come after
    // the wait.
    Open(false);
    // The handle is captured by value, because the parameter is a reference and the step runs
    // after this method has returned.
    actions->Add(Bind(this, [prop](PropAtOwnerAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        self.PlaceProp(prop, Placement::Free);
        ShowWeapon(*c, false);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    // The id is taken from the event while the sequence is built, so the step needs neither the
    // event nor target later. Without an event it is DEFAULT_ID.
    actions->Add(
        Bind(this, [aimedAt = evt ? evt->targetId : EventWrapper::DEFAULT_ID](PropAtOwnerAbilityBehaviour& self) {
            self.ShowAbilityLighting(aimedAt, true);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, aimedAt, Caption::Positive);
            // Removed by the sequence and not by an event handler, so each subclass gets the
            // clean-up without code of its own.
            self.DestroyProp();
            return ActionStatus::Next;
        }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

MassHealAbilityBehaviour::MassHealAbilityBehaviour() {
    Expose("OnMassHealShow", [this] { OnMassHealShow(); });
    Expose("OnMassHealComplete", [this] { OnMassHealComplete(); });
}

SequencePtr MassHealAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    return PropAtTheOwner(evt, stuff);
}

void MassHealAbilityBehaviour::OnMassHealShow() {
    // Runs when the animation calls for it, apart from the light on the use's target, which
    // PropAtTheOwner shows after the wait.
    if (ActivatedAbility()) ShowHits(Healed);
}

void MassHealAbilityBehaviour::OnMassHealComplete() {
    // Lets the closing steps of PropAtTheOwner run: target lit, glow removed, base weapon
    // restored.
    if (ActivatedAbility()) UnSuspend("wait");
}

DefensivePigzbyPositionAbilityBehaviour::DefensivePigzbyPositionAbilityBehaviour() {
    // The end of the animation is the only event exposed; the light and caption come from the
    // shared closing step.
    Expose("OnDefComplete", [this] { OnDefComplete(); });
}

SequencePtr DefensivePigzbyPositionAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    return PropAtTheOwner(evt, donuts_asset);
}

void DefensivePigzbyPositionAbilityBehaviour::OnDefComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// A shield that turns blows back.

SequencePtr ReflectDamageTargetAbilitybehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(Bind(this, [](ReflectDamageTargetAbilitybehaviour& self) {
        self.ShowAbilityLighting(self.OwnerId(), true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, self.OwnerId(), Caption::Positive);
        if (const IDynamicObject* shielded = self.target.Get()) {
            // Clears a prop still held from before, since overwriting the handle would leave that
            // prop in the scene with nothing to remove it.
            self.DestroyProp();
            // Passing false leaves the shield unturned, whichever way the target faces.
            self._tempAbilityStuff = engine::Handle<engine::Node>(CopyAt(self.stuff, shielded->GetNode(), false));
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(SequenceOfAction::Delay(Shows));
    actions->Add(Bind(this, [](ReflectDamageTargetAbilitybehaviour& self) {
        // The target is looked up afresh. If it has gone, IdOf gives DEFAULT_ID, and the shield is
        // still removed below.
        const std::int32_t id = IdOf(self.target.Get());
        self.ShowAbilityLighting(id, true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, id, Caption::Positive);
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    // The owner's controller and weapon were never touched, so nothing has to be restored.
    return actions;
}

}  // namespace scorvex
