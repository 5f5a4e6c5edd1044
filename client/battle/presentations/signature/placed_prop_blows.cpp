/*
 * Plays two blows struck with a prop set down at the fighter. Each sequence passes two gates in a
 * fixed order: the flag waitDown, lowered by the impact event, and then the wait ended by the
 * closing event. The damage shows between the two, and the fighter's weapon stays hidden until the
 * last step restores it. Both blows show their hits with the same row.
 */
#include "client/battle/presentations/signature/placed_prop_blows.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(BreakKneesAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(SkullcrusherAbilityBehaviour, SignatureAbilityBehaviour, hammer)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;

/// The impact: every entry lit and named as the ability's own.
constexpr SignatureAbilityBehaviour::HitRow Impact{.damageType = DamageType::Smoke,
                                                   .lighting = Who::Every,
                                                   .positive = true,
                                                   .label = Who::Every,
                                                   .labelEffect = BaseAbilityBehaviour::AbilityTypeEffect::Positive};

/// Lights and names an entity as the ability's own.
void Mark(SignatureAbilityBehaviour& self, const IDynamicObject* entity, const std::optional<AbilityIsUsedEvent>& e) {
    // No entity, or one without a model, is passed over. Without the event the entity is still lit
    // but gets no caption.
    if (!entity || !entity->model()) return;
    self.ShowAbilityLighting(entity->model()->Id, true);
    if (e) self.ShowAbilityHudInfo(*e, entity->model()->Id, BaseAbilityBehaviour::AbilityTypeEffect::Positive);
}

}  // namespace

// Breaking the knees.

BreakKneesAbilityBehaviour::BreakKneesAbilityBehaviour() {
    Expose("OnBallHit", [this] { OnBallHit(); });
    Expose("OnBallComplete", [this] { OnBallComplete(); });
}

SequencePtr BreakKneesAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    // Raised anew for each use and before WaitFor is given it below, so the step waits on the flag
    // of this use and not on one already lowered.
    waitDown = RaiseFlag();
    actions->Add(Bind(this, [](BreakKneesAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::Next;
        Mark(self, c, self.abilityEvent);
        c->SetAbilityController(self._controller);
        self.PlaceProp(self.stuff, Placement::Free);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        return ActionStatus::Next;
    }));
    actions->Add(WaitFor(waitDown));
    // Runs once OnBallHit has lowered the flag. The shake and the damage are in one step, so they
    // come together.
    actions->Add(Bind(this, [](BreakKneesAbilityBehaviour& self) {
        self.ShakeCamera();
        self.ShowHits(Impact);
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](BreakKneesAbilityBehaviour& self) {
        // The target is looked up only now; if it is gone, Mark does nothing and the prop is still
        // removed.
        Mark(self, self.target.Get(), self.abilityEvent);
        self.DestroyProp();
        return ActionStatus::Next;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void BreakKneesAbilityBehaviour::OnBallHit() {
    if (ActivatedAbility()) Lower(waitDown);
}

void BreakKneesAbilityBehaviour::OnBallComplete() {
    if (!ActivatedAbility()) return;
    UnSuspend("wait");
    // The step after the wait calls DestroyProp as well, so the call has to go on accepting that
    // there is no prop left.
    DestroyProp();
}

// The skull crusher.

SkullcrusherAbilityBehaviour::SkullcrusherAbilityBehaviour() {
    Expose("OnSkullcrusherDown", [this] { OnSkullcrusherDown(); });
    Expose("OnSkullcrusherComplete", [this] { OnSkullcrusherComplete(); });
}

SequencePtr SkullcrusherAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // No target is required, so the answer is not used to stop the sequence.
    Open(false);
    waitDown = RaiseFlag();
    actions->Add(Bind(this, [](SkullcrusherAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        if (IWeapon* weapon = c->Weapon()) weapon->SetVisible(false);
        self.PlaceProp(self.hammer);
        return ActionStatus::NextFrame;
    }));
    actions->Add(WaitFor(waitDown));
    actions->Add(Bind(this, [](SkullcrusherAbilityBehaviour& self) {
        self.ShowHits(Impact);
        return ActionStatus::Next;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// The camera shakes in the event itself, while the damage follows when the sequence gets past the
// flag.
void SkullcrusherAbilityBehaviour::OnSkullcrusherDown() {
    if (!ActivatedAbility()) return;
    ShakeCamera();
    Lower(waitDown);
}

void SkullcrusherAbilityBehaviour::OnSkullcrusherComplete() {
    if (!ActivatedAbility()) return;
    // Ends the second gate, after which the only step left is the restoring of the weapon.
    UnSuspend("wait");
    DestroyProp();
}

}  // namespace scorvex
