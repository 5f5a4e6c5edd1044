/*
 * Plays two aimed shots, each as a sequence that stops at flags until animation events lower them.
 * The first flag holds back the aiming, the second the turn of the torso back to idle, and a final
 * "wait" suspension holds the sequence until the complete event. Cutting wings fires the weapon
 * already in hand, with a silencer added, and shows its hits from the sequence. Russian roulette
 * puts a revolver in the hand and shows its hits straight from the events, first the user's own
 * and then the others'.
 */
#include "client/battle/presentations/signature/aimed_shots.h"

#include <algorithm>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/weapons.h"
#include "client/battle/view/dynamic_object_model.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

// The field named here is the template that `OnAddSilencer` copies; the copy itself lives in
// `_tempAbilityStuff`.
SCORVEX_COMPONENT(CuttingWingsAbilityBehaviour, SignatureAbilityBehaviour, silencer_asset)
SCORVEX_COMPONENT(RussianRouletteAbilityBehaviour, SignatureAbilityBehaviour, weapon)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

/// A shot's text first, then the numbers, the red light and caption.
constexpr SignatureAbilityBehaviour::HitRow WingsCut{.lighting = Who::Every,
                                                     .label = Who::Every,
                                                     .labelEffect = Caption::Negative,
                                                     .weaponText = Who::Every,
                                                     .melee = false,
                                                     .weaponTextFirst = true};
// Sets no weapon text, unlike the row above; those fields keep the defaults of `HitRow`.
constexpr SignatureAbilityBehaviour::HitRow RouletteHit{
    .lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative};

/// The step that turns the torso back from its aim.
ActionStatus TorsoToIdle(ICharacter* c) {
    CharacterAnimation* animation = c ? c->characterAnimation() : nullptr;
    // Without an animation there is nothing to turn, and the step answers `NextFrame` rather than
    // holding up the sequence.
    return animation ? animation->RotateTorsoToIdle() : ActionStatus::NextFrame;
}

}  // namespace

// Cutting wings.

CuttingWingsAbilityBehaviour::CuttingWingsAbilityBehaviour() {
    Expose("OnAddSilencer", [this] { OnAddSilencer(); });
    Expose("OnRedyShot", [this] { OnRedyShot(); });
    Expose("OnFireCuttingWings", [this] { OnFireCuttingWings(); });
    Expose("PlayShotSound", [this] { PlayShotSound(); });
    Expose("OnShotComplete", [this] { OnShotComplete(); });
    Expose("OnCuttingWingsComplete", [this] { OnCuttingWingsComplete(); });
}

SequencePtr CuttingWingsAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // When `Open` fails, `actions` is returned as it stands, with no flags made and no waits added
    // that an event would have to end.
    if (!Open(true)) return actions;
    // Both flags are made before the steps, since the steps take hold of them while the sequence
    // is built. A flag created later would be a different one from the flag the wait is watching.
    _waitShot = RaiseFlag();
    _waitShotComplete = RaiseFlag();
    actions->Add(RotateToTargetImmediately());
    // The flags stand from the moment the animation starts; the weapon stays in hand.
    actions->Add(Bind(this, [shot = _waitShot, complete = _waitShotComplete](CuttingWingsAbilityBehaviour& self) {
        *shot = *complete = true;
        if (ICharacter* c = self.card.Get()) c->SetAbilityController(self._controller);
        return ActionStatus::NextFrame;
    }));
    actions->Add(WaitFor(_waitShot));
    ICharacter* c = card.Get();
    IWeapon* held = c ? c->Weapon() : nullptr;
    // The aim node is looked up now, while the sequence is built. That works because the weapon is
    // already in hand; the roulette cannot do so, as its revolver appears only during the
    // animation.
    actions->AddRange(*Aiming(held ? held->Aim() : nullptr, attackAimNode, attackLayer, AimPose));
    actions->Add(WaitFor(_waitShotComplete));
    // The hits wait for `OnShotComplete`, so they show after the shot and not at the moment of
    // firing.
    actions->Add(Bind(this, [](CuttingWingsAbilityBehaviour& self) {
        self.ShowEffects();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](CuttingWingsAbilityBehaviour& self) { return TorsoToIdle(self.card.Get()); }));
    // `OnCuttingWingsComplete` lets go of this, and only then does the fighter get its base weapon
    // back.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void CuttingWingsAbilityBehaviour::ShowEffects() { ShowHits(WingsCut); }

void CuttingWingsAbilityBehaviour::OnAddSilencer() {
    if (!ActivatedAbility()) return;
    ICharacter* c = card.Get();
    IWeapon* held = c ? c->Weapon() : nullptr;
    engine::Node* aim = held ? held->Aim() : nullptr;
    const engine::Node* original = silencer_asset.Get();
    // Nothing is removed or created unless both the weapon's aim node and the template exist, so
    // the shot simply goes on without a silencer.
    if (!aim || !original) return;
    // `_tempAbilityStuff` can hold one node. Without this call a repeated event would overwrite
    // the handle and leave the earlier copy on the weapon.
    DestroyProp();
    engine::Node& copy = engine::Instantiate(*original, aim);
    copy.SetLocalPosition({});
    copy.SetLocalRotation({});
    _tempAbilityStuff = engine::Handle<engine::Node>(&copy);
}

void CuttingWingsAbilityBehaviour::OnRedyShot() {
    // Ends the first wait of the sequence, after which the aiming starts.
    if (ActivatedAbility()) Lower(_waitShot);
}

void CuttingWingsAbilityBehaviour::OnFireCuttingWings() {
    if (!ActivatedAbility()) return;
    StartDodge(DamageType::None, AttackType::None);
    IDynamicObject* aimed = target.Get();
    // A target listed among the missed ones does not reel; it keeps its weapon and its own
    // controller.
    if (!aimed || std::ranges::find(missTargets, engine::Handle<IDynamicObject>(aimed)) != missTargets.end()) return;
    // The one struck by this use, whatever the next use aims at.
    const engine::Handle<ICharacter> struck(dynamic_cast<ICharacter*>(aimed));
    ICharacter* reeling = struck.Get();
    // Also leaves when the target is not a character, since the cast then gives null and there is
    // no weapon or controller to change.
    if (!reeling) return;
    if (IWeapon* weapon = reeling->Weapon()) weapon->SetVisible(false);
    reeling->SetAbilityController(_targetController);
    // The delayed step keeps its own handle to the struck fighter instead of reading `target`, and
    // checks it again when it runs, because the fighter may be gone by then. It undoes both
    // changes made above: the hidden weapon and the borrowed controller.
    engine::After(*this, TargetReels, [struck] {
        ICharacter* back = struck.Get();
        if (!back) return;
        if (IWeapon* weapon = back->Weapon()) weapon->SetVisible(true);
        back->RestoreWeaponController(baseAnimationNode, 0);
    }).Forget();
}

void CuttingWingsAbilityBehaviour::OnShotComplete() {
    if (ActivatedAbility()) Lower(_waitShotComplete);
}

void CuttingWingsAbilityBehaviour::OnCuttingWingsComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    // The silencer goes here, in the event, while the roulette removes its revolver in a step of
    // the sequence.
    DestroyProp();
}

// Russian roulette.

RussianRouletteAbilityBehaviour::RussianRouletteAbilityBehaviour() {
    Expose("OnEquipWeaponRR", [this] { OnEquipWeaponRR(); });
    Expose("OnShotSelfRR", [this] { OnShotSelfRR(); });
    Expose("OnPrepareShotTarget", [this] { OnPrepareShotTarget(); });
    Expose("OnShotTargetRR", [this] { OnShotTargetRR(); });
    Expose("OnRRComplete", [this] { OnRRComplete(); });
}

SequencePtr RussianRouletteAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // As with cutting wings, both flags must exist before the waits below are built on them.
    // `OnPrepareShotTarget` lowers this one and `OnShotTargetRR` the next.
    _waitShotTarget = RaiseFlag();
    _waitShotComplete = RaiseFlag();
    actions->Add(RotateToTargetImmediately());
    actions->Add(StartAbilityAnimation({.diagonal = false, .shot = false}));
    actions->Add(WaitFor(_waitShotTarget));
    // Aimed by the revolver's muzzle, which the animation has put in the hand by now.
    actions->AddRange(*AimingBy(
        [](BaseAbilityBehaviour& self) -> engine::Node* {
            // The cast holds because this function is handed only to the sequence built here, for
            // this presentation.
            const auto* presentation = static_cast<RussianRouletteAbilityBehaviour*>(&self);
            engine::Node* held = presentation->Prop();
            auto* revolver = held ? held->GetComponentInChildren<RangeWeapon>() : nullptr;
            // Falls back to the held node when the prop has no `RangeWeapon`, and gives null when
            // nothing is held.
            return revolver ? revolver->muzzleHolder.Get() : held;
        },
        attackAimNode, attackLayer, AimPose));
    actions->Add(WaitFor(_waitShotComplete));
    // The torso turns back as soon as the shot at the target is over, before the wait for the rest
    // of the animation.
    actions->Add(Bind(this, [](RussianRouletteAbilityBehaviour& self) { return TorsoToIdle(self.card.Get()); }));
    actions->Add(Suspend("wait"));
    // The revolver is removed before the base weapon is restored, so the hand does not show both.
    actions->Add(Bind(this, [](RussianRouletteAbilityBehaviour& self) {
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void RussianRouletteAbilityBehaviour::OnEquipWeaponRR() {
    if (ActivatedAbility()) EquipProp(weapon, Holder::RightHand);
}

void RussianRouletteAbilityBehaviour::OnShotSelfRR() {
    if (!ActivatedAbility() || !effects) return;
    // The user is found among the targets by id. Without such an entry the shot at itself shows
    // nothing.
    const auto own = std::ranges::find(effects->targets, OwnerId(), &EventTarget::Id);
    // Passes a copy, so the entry stays valid even if `effects` changes while the hit is shown.
    if (own != effects->targets.end()) ShowHitOf(EventTarget(*own), RouletteHit);
}

void RussianRouletteAbilityBehaviour::OnPrepareShotTarget() {
    if (ActivatedAbility()) Lower(_waitShotTarget);
}

void RussianRouletteAbilityBehaviour::OnShotTargetRR() {
    if (!ActivatedAbility()) return;
    StartDodge(DamageType::SingleHit, AttackType::Attack1);
    engine::Node* held = Prop();
    if (auto* revolver = held ? held->GetComponentInChildren<RangeWeapon>() : nullptr) revolver->StartAttack();
    // Lowered before the check on `effects`, so that a use without effects still moves past its
    // second wait.
    Lower(_waitShotComplete);
    if (!effects) return;
    // The user's own entry was shown by the shot at itself: shown again, its loss would count twice and its death
    // start twice.
    const std::int32_t ownerId = OwnerId();
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // With user 4 and entries 4 and 9, `OnShotSelfRR` has shown 4 and this loop shows only 9.
        if (t.Id != ownerId) ShowHitOf(t, RouletteHit);
    }
}

void RussianRouletteAbilityBehaviour::OnRRComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
