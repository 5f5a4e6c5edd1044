/*
 * Plays abilities in which the target takes on an animation of its own and is later handed back to
 * its weapon. The steps are queued in GetCustomAbilityBehaviour, and named animation events drive
 * the rest; for the empowered ally those events are heard on the ally's own animator for the
 * length of the use. That ally is restored by a queued step, while the other two abilities restore
 * their target from a timer that may outlast the use. Both the timers and the empowering steps
 * hold the target in a handle taken beforehand, since `target` may name someone else by the time
 * they run.
 */
#include "client/battle/presentations/signature/target_played.h"

#include "client/battle/entities/hud_layout.h"
#include "client/battle/view/tactical_view.h"
#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(AllyEmpowerAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(GodsBlessingAbilitiBehaviour, SignatureAbilityBehaviour, selfEffect, targetEffect)
SCORVEX_COMPONENT(BloodLotusAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// Named on the owner, once per entry.
constexpr SignatureAbilityBehaviour::HitRow Blessed{.hitAnimation = false,
                                                    .lighting = Who::Every,
                                                    .label = Who::Every,
                                                    .labelEffect = Caption::Positive,
                                                    .labelOnOwner = true};
// Differs from Blessed in asking for the weapon's text on every entry and in leaving hitAnimation
// at its default, besides the negative caption.
constexpr SignatureAbilityBehaviour::HitRow Bled{.lighting = Who::Every,
                                                 .label = Who::Every,
                                                 .labelEffect = Caption::Negative,
                                                 .weaponText = Who::Every,
                                                 .melee = false};

/// The fighter back at its weapon's animations, with its weapon and panel shown.
void BackToItsWeapon(ICharacter& c) {
    // The controller is given back in any case, the weapon and the panel only if the character has
    // them. May run more than once for the same character: the blood lotus calls it both from its
    // timer and from its last event.
    c.RestoreWeaponController(BaseAbilityBehaviour::baseAnimationNode, 0);
    if (IWeapon* weapon = c.Weapon()) weapon->SetVisible(true);
    if (HUDLayout* hud = c.HUD()) hud->SetVisible(true);
}

/// A copy of `effect` under the battle view at `at`'s place, or none.
engine::Handle<engine::Node> Spawn(const engine::OptionalHandle<engine::Node>& effect, TacticalViewInstance* world,
                                   const engine::Node& at, bool turned) {
    // Without an effect in the template or a view to put it under, the answer is an empty handle,
    // which callers can store as it is.
    if (!effect.Get() || !world) return {};
    engine::Node& copy = engine::Instantiate(*effect.Get(), &world->GetNode());
    copy.SetPosition(at.Position());
    // Otherwise the copy keeps the rotation it was made with. The blessing turns the effect at the
    // owner but not the one at the target.
    if (turned) copy.SetRotation(at.Rotation());
    return engine::Handle<engine::Node>(&copy);
}

}  // namespace

// Empowering an ally.

AllyEmpowerAbilityBehaviour::AllyEmpowerAbilityBehaviour() {
    Expose("OnEmpowerShow", [this] { OnEmpowerShow(); });
    Expose("OnEmpowerComplete", [this] { OnEmpowerComplete(); });
}

SequencePtr AllyEmpowerAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // The ally of this use, whose animation and listeners the end of the use gives back.
    const engine::Handle<ICharacter> ally(dynamic_cast<ICharacter*>(target.Get()));
    actions->Add(Bind(this, [ally](AllyEmpowerAbilityBehaviour& self) {
        // Light and caption belong to the owner and come before the ally is looked up, so they
        // show even when the target is not a character.
        self.ShowAbilityLighting(self.OwnerId(), true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, self.OwnerId(), Caption::Positive);
        ICharacter* played = ally.Get();
        if (!played) return ActionStatus::NextFrame;
        played->SetAbilityController(self._targetController);
        if (auto* animator = played->GetNode().GetComponent<engine::Animator>()) {
            // The ally is the one playing, so its animator raises these events and has to be
            // listened to directly. The lambdas keep a plain reference to this presentation, which
            // is why the listeners are taken off again once "wait" is released.
            animator->AddListener("OnEmpowerShow", self, [&self] { self.OnEmpowerShow(); });
            animator->AddListener("OnEmpowerComplete", self, [&self] { self.OnEmpowerComplete(); });
        }
        if (const engine::Node* original = self.stuff.Get()) {
            // An earlier prop has to go before the field is overwritten, or DestroyProp could no
            // longer reach it.
            self.DestroyProp();
            engine::Node& copy = engine::Instantiate(*original, nullptr);
            copy.SetPosition(played->GetNode().Position());
            copy.SetRotation(played->GetNode().Rotation());
            self._tempAbilityStuff = engine::Handle<engine::Node>(&copy);
        }
        HideWeapon(played);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [ally](AllyEmpowerAbilityBehaviour& self) {
        // Outside the check for the ally, so the prop goes even if the ally has left the scene
        // during the use.
        self.DestroyProp();
        if (ICharacter* played = ally.Get()) {
            if (auto* animator = played->GetNode().GetComponent<engine::Animator>()) {
                // The names and the listener must match those given to AddListener; one left
                // behind would keep calling into this presentation from the ally's later
                // animations.
                animator->RemoveListener("OnEmpowerShow", self);
                animator->RemoveListener("OnEmpowerComplete", self);
            }
            BackToItsWeapon(*played);
        }
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void AllyEmpowerAbilityBehaviour::OnEmpowerShow() {
    if (ActivatedAbility()) ShowHits(EmpoweredHits);
}

void AllyEmpowerAbilityBehaviour::OnEmpowerComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

// A blessing.

GodsBlessingAbilitiBehaviour::GodsBlessingAbilitiBehaviour() {
    Expose("OnGodAbilityStart", [this] { OnGodAbilityStart(); });
    Expose("OnGodAbilityEnd", [this] { OnGodAbilityEnd(); });
    Expose("OnGodAbilityComplete", [this] { OnGodAbilityComplete(); });
}

SequencePtr GodsBlessingAbilitiBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](GodsBlessingAbilitiBehaviour& self) {
        auto* blessed = dynamic_cast<ICharacter*>(self.target.Get());
        ICharacter* c = self.card.Get();
        // Both fighters are needed. If either is missing, nobody is turned or disarmed, and the
        // sequence still moves on.
        if (!blessed || !c) return ActionStatus::NextFrame;
        self.FaceOwner(blessed);
        c->SetAbilityController(self._controller);
        HideWeapon(c);
        // The target loses its weapon here, but its own animation starts only at
        // OnGodAbilityStart, whose timer shows the weapon again.
        HideWeapon(blessed);
        self.tmpSelfEffect = Spawn(self.selfEffect, self.World(), c->GetNode(), true);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void GodsBlessingAbilitiBehaviour::ShowEffects() { ShowHits(Blessed); }

void GodsBlessingAbilitiBehaviour::OnGodAbilityStart() {
    if (!ActivatedAbility()) return;
    // Captured now: the timer outlives the use, and the next use has a target of its own.
    const engine::Handle<ICharacter> blessed(dynamic_cast<ICharacter*>(target.Get()));
    // An owner who blesses itself is already playing _controller from the opening step, and
    // _targetController would replace that animation halfway. The timer below covers this case
    // too.
    if (blessed && blessed.Get() != card.Get()) blessed->SetAbilityController(_targetController);
    ShowEffects();
    if (const IDynamicObject* aimed = target.Get())
        tmpTargetEffect = Spawn(targetEffect, World(), aimed->GetNode(), false);
    engine::After(*this, TargetPlays, [blessed] {
        if (ICharacter* played = blessed.Get()) BackToItsWeapon(*played);
    }).Forget();
}

void GodsBlessingAbilitiBehaviour::OnGodAbilityComplete() {
    // Releases the owner's sequence only; the target is left to the timer started in
    // OnGodAbilityStart.
    if (ActivatedAbility()) UnSuspend("wait");
}

// The blood lotus.

BloodLotusAbilityBehaviour::BloodLotusAbilityBehaviour() {
    Expose("OnEyeStart", [this] { OnEyeStart(); });
    Expose("OnIdleRaedyBL", [this] { OnIdleRaedyBL(); });
    Expose("OnEyeComplete", [this] { OnEyeComplete(); });
}

SequencePtr BloodLotusAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    AddAnimationSteps(Facing::ToTarget, AnimationStart{});
    return actions;
}

void BloodLotusAbilityBehaviour::ShowEffects() { ShowHits(Bled); }

void BloodLotusAbilityBehaviour::OnEyeStart() {
    if (!ActivatedAbility()) return;
    const engine::Handle<ICharacter> struck(dynamic_cast<ICharacter*>(target.Get()));
    // The target is turned and disarmed at this event rather than in an opening step, so it keeps
    // its own animation until the owner's has got this far.
    if (ICharacter* played = struck.Get()) {
        FaceOwner(played);
        played->SetAbilityController(_targetController);
        HideWeapon(played);
    }
    // Stands outside the check above, so the entries get their hits even when the target is not a
    // character.
    ShowEffects();
    // The target of this use, whatever the next use aims at.
    engine::After(*this, TargetPlays, [self = engine::Handle<BloodLotusAbilityBehaviour>(this), struck, use = effects] {
        // Handing the target back needs only the captured handle; ending the use also needs
        // `effects` to be the one captured. If a second use has begun before the timer runs out,
        // the two differ, and the timer restores the first target but leaves the second use open.
        if (ICharacter* played = struck.Get()) BackToItsWeapon(*played);
        // Ends only its own use: a later one is not cut short.
        if (self && self->effects == use) self->SetActivatedAbility(false);
    }).Forget();
}

void BloodLotusAbilityBehaviour::OnIdleRaedyBL() {
    // Only the sequence goes on here. The use is closed separately, by OnEyeComplete or by the
    // timer, because the target may still be playing.
    if (ActivatedAbility()) UnSuspend("wait");
}

// May come before the timer and end the use early. The timer is not cancelled by this and still
// restores the target it captured.
void BloodLotusAbilityBehaviour::OnEyeComplete() {
    if (ICharacter* played = dynamic_cast<ICharacter*>(target.Get())) BackToItsWeapon(*played);
    SetActivatedAbility(false);
}

}  // namespace scorvex
