/*
 * Builds the sequences of abilities that bring an object into the scene, and shows the hits around
 * it. GetCustomAbilityBehaviour queues steps that run later, while handlers exposed by name in the
 * constructors answer animation events. The gas and the barrel hold their sequence until such an
 * event lowers a flag or releases the key "wait"; the drone and the dragon are paced by fixed
 * delays instead. Handlers check ActivatedAbility first, so an event that comes outside a use does
 * nothing.
 */
#include "client/battle/presentations/signature/summoned_effects.h"

#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/scene/auto_destroy.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(AugieTheAuntAbilityBehaviour, SignatureAbilityBehaviour, particlesEffect)
SCORVEX_COMPONENT(BeerBarrelAbilityBehaviour, SignatureAbilityBehaviour, barrel)
SCORVEX_COMPONENT(GeekActiveAbilityBehaviour, SignatureAbilityBehaviour, control_asset, Dron_asset)
SCORVEX_COMPONENT(RozoruzOzeAbilityBehaviour, SignatureAbilityBehaviour, dragon)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

// Returned by value, so a caller may change its own row, as the drone does with labelFirst,
// without touching the gas's.
constexpr SignatureAbilityBehaviour::HitRow Harm(DamageType type) {
    return {.damageType = type, .lighting = Who::Every, .label = Who::Every, .labelEffect = Caption::Negative};
}
// Smoke serves for help here and for harm in the gas ability, so the damage type does not tell the
// two apart; `positive` and the caption do.
constexpr SignatureAbilityBehaviour::HitRow Help{.damageType = DamageType::Smoke,
                                                 .lighting = Who::Every,
                                                 .positive = true,
                                                 .label = Who::Every,
                                                 .labelEffect = Caption::Positive};

}  // namespace

// The gas cloud.

AugieTheAuntAbilityBehaviour::AugieTheAuntAbilityBehaviour() {
    Expose("OnAugieTheAuntAbilityGass", [this] { OnAugieTheAuntAbilityGass(); });
    Expose("OnAugieTheAuntAbilityComplete", [this] { OnAugieTheAuntAbilityComplete(); });
}

SequencePtr AugieTheAuntAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // Raised while the sequence is being built, ahead of the animation step, so that the gas event
    // cannot come before it. Raised in a later step, it could miss that event and the wait would
    // not end.
    _waitGass = RaiseFlag();
    actions->Add(StartAbilityAnimationWith(particlesEffect));
    actions->Add(WaitFor(_waitGass));
    actions->Add(Bind(this, [](AugieTheAuntAbilityBehaviour& self) {
        self.ShowHits(Harm(DamageType::Smoke));
        return ActionStatus::Next;
    }));
    // A second stop in the same use: the flag holds back the hits, this one holds back the
    // weapon's return until the complete event.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void AugieTheAuntAbilityBehaviour::OnAugieTheAuntAbilityGass() {
    if (ActivatedAbility()) Lower(_waitGass);
}

void AugieTheAuntAbilityBehaviour::OnAugieTheAuntAbilityComplete() {
    if (!ActivatedAbility()) return;
    // This use's cloud, whatever the next use sets down.
    engine::After(*this, CloudStays,
                  [self = engine::Handle<AugieTheAuntAbilityBehaviour>(this), cloud = _tempAbilityStuff] {
                      if (engine::Node* gas = cloud.Get()) gas->Destroy();
                      // Cleared only while it still names this cloud. If another use puts up its
                      // cloud 3 s after this event, the old cloud goes at 7 s and the field, which
                      // now holds the second, is left alone.
                      if (self && self->_tempAbilityStuff == cloud) self->_tempAbilityStuff = nullptr;
                  })
        .Forget();
    // Does not wait for the timer above: the sequence goes on at once while the cloud lingers.
    UnSuspend("wait");
}

// The barrel.

BeerBarrelAbilityBehaviour::BeerBarrelAbilityBehaviour() {
    Expose("OnBeerBarrelAbilityComplete", [this] { OnBeerBarrelAbilityComplete(); });
}

SequencePtr BeerBarrelAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(StartAbilityAnimationWith(barrel));
    actions->Add(Suspend("wait"));
    // Queued behind the suspend, so these hits need the complete event, whereas the gas shows its
    // hits before that event.
    actions->Add(Bind(this, [](BeerBarrelAbilityBehaviour& self) {
        self.ShowHits(Help);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void BeerBarrelAbilityBehaviour::OnBeerBarrelAbilityComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    DestroyProp();
}

// The drone.

GeekActiveAbilityBehaviour::GeekActiveAbilityBehaviour() {
    Expose("OnEquipController", [this] { OnEquipController(); });
}

SequencePtr GeekActiveAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(Bind(this, [](GeekActiveAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetEnableBulletCollider(false);
        c->SetAbilityController(self._controller);
        NewSoundManager::Instance().PlaySound("Ghost", SoundsSection::Animations);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        return ActionStatus::NextFrame;
    }));
    // No event releases this sequence, only time. The controller and the drone get the same
    // lifeTime but count it from the equip event, so if that comes 0.5 s into the delay, they go
    // about 0.5 s after it ends.
    actions->Add(SequenceOfAction::Delay(lifeTime));
    actions->Add(Bind(this, [](GeekActiveAbilityBehaviour& self) {
        SignatureAbilityBehaviour::HitRow burnt = Harm(DamageType::Burn);
        burnt.labelFirst = true;
        self.ShowHits(burnt);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void GeekActiveAbilityBehaviour::OnEquipController() {
    if (!ActivatedAbility()) return;
    // Neither is the use's prop: each goes by itself.
    const auto expire = [this](engine::Node* made) {
        if (made) made->AddComponent<AutoDestroy>().LifeTime = lifeTime;
    };
    // Comes before the checks below, so the controller gets into the hand even when the drone
    // cannot be made.
    expire(Attach(control_asset, Holder::RightHand));
    ICharacter* c = card.Get();
    TacticalViewInstance* world = World();
    if (!c || !world || !Dron_asset.Get()) return;
    engine::Node& drone = engine::Instantiate(*Dron_asset.Get(), &world->GetNode());
    // With the fighter at (2, 0, 5) and a forward of (0, 0, 1), the drone stands at (2, 0, 5.3).
    drone.SetPosition(c->GetNode().Position() + c->GetNode().Forward() * 0.3f);
    drone.SetRotation({});
    expire(&drone);
}

// The dragon.

SequencePtr RozoruzOzeAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    actions->Add(Bind(this, [](RozoruzOzeAbilityBehaviour& self) {
        // Without its main target in the view the dragon has nowhere to dance; the hits still show.
        const IDynamicObject* aimed = self.target.Get();
        if (!aimed || !self.dragon.Get()) return ActionStatus::NextFrame;
        // The field is overwritten below; an earlier prop still held there would be out of reach
        // of DestroyProp and stay in the scene.
        self.DestroyProp();
        engine::Node& copy = engine::Instantiate(*self.dragon.Get(), nullptr);
        copy.SetPosition(aimed->GetNode().Position());
        copy.SetRotation(aimed->GetNode().Rotation());
        self._tempAbilityStuff = engine::Handle<engine::Node>(&copy);
        return ActionStatus::NextFrame;
    }));
    // Runs whether or not a dragon was made, so the hits come after the same 4 s in both cases.
    actions->Add(SequenceOfAction::Delay(DragonDances));
    actions->Add(Bind(this, [](RozoruzOzeAbilityBehaviour& self) {
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](RozoruzOzeAbilityBehaviour& self) {
        self.ShowHits(Help);
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

}  // namespace scorvex
