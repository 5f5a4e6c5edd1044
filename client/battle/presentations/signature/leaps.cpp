/*
 * Plays two abilities that lift their targets: a flight of birds and a leap. The build lays out
 * the steps in order, and the owner's animation then drives them: its events call the exposed
 * handlers, which release the wait the play is standing at. The birds have one wait, at the end of
 * the flight; the leap has two, first the landing, then the end of the animation.
 */
#include "client/battle/presentations/signature/leaps.h"

#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(BirdsofFlyAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(LeapAbilityBehaviour, SignatureAbilityBehaviour, particlesEffect)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;

/// Both show their targets alike.
constexpr SignatureAbilityBehaviour::HitRow Uplifted{.damageType = DamageType::Smoke,
                                                     .lighting = Who::Every,
                                                     .positive = true,
                                                     .label = Who::Every,
                                                     .labelEffect = BaseAbilityBehaviour::AbilityTypeEffect::Positive};

}  // namespace

// The flight of birds.

BirdsofFlyAbilityBehaviour::BirdsofFlyAbilityBehaviour() {
    // Animation events reach the handler by this string, so it has to match the name they call.
    Expose("OnFlyComplete", [this] { OnFlyComplete(); });
}

SequencePtr BirdsofFlyAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    actions->Add(Bind(this, [](BirdsofFlyAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        c->SetAbilityController(self._controller);
        self.PlaceProp(self.stuff, Placement::Free);
        HideWeapon(*c);
        return ActionStatus::Next;
    }));
    // OnFlyComplete releases this wait by the same key; the hits, the removal of the birds and the
    // return of the weapon come after it in that order.
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](BirdsofFlyAbilityBehaviour& self) {
        self.ShowHits(Uplifted);
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](BirdsofFlyAbilityBehaviour& self) {
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void BirdsofFlyAbilityBehaviour::OnFlyComplete() { UnSuspend("wait"); }

// The leap.

LeapAbilityBehaviour::LeapAbilityBehaviour() {
    Expose("OnLeapLand", [this] { OnLeapLand(); });
    Expose("OnLeapComplete", [this] { OnLeapComplete(); });
}

void LeapAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    SignatureAbilityBehaviour::Initialize(ability, type);
    // Without an effect set in the template no pool is made, and the landing then shows none.
    if (const engine::Node* effect = particlesEffect.Get()) Pool::CreatePool(effect, 1, EmptyActionType::create);
}

SequencePtr LeapAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // Raised before WaitFor below takes it, anew for each use; the landing lowers it, and the hits
    // show.
    waitJump = RaiseFlag();
    actions->Add(Bind(this, [](LeapAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) {
            c->SetAbilityController(self._controller);
            HideWeapon(*c);
        }
        return ActionStatus::NextFrame;
    }));
    actions->Add(WaitFor(waitJump));
    actions->Add(Bind(this, [](LeapAbilityBehaviour& self) {
        self.ShowHits(Uplifted);
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void LeapAbilityBehaviour::OnLeapLand() {
    // A landing event that comes after the use has ended must not lower the flag or leave an
    // effect behind.
    if (!ActivatedAbility()) return;
    // Lowered ahead of the checks below, so that the hits show even where no effect can be placed.
    Lower(waitJump);
    const IDynamicObject* owner = Owner();
    TacticalViewInstance* world = World();
    if (const engine::Node* effect = particlesEffect.Get(); effect && owner && world) {
        // A copy of its own, beside any earlier one that has not cleared yet. It clears by itself; until then it is
        // the use's prop, so that a cancelled use takes it away.
        engine::Node& landing = engine::Instantiate(*effect, &world->GetNode());
        landing.SetPosition(owner->GetNode().Position());
        landing.SetRotation(owner->GetNode().Rotation());
        _tempAbilityStuff = engine::Handle<engine::Node>(&landing);
    }
    ShakeCamera(ShakeSeconds, ShakeAmount);
}

void LeapAbilityBehaviour::OnLeapComplete() { UnSuspend("wait"); }

}  // namespace scorvex
