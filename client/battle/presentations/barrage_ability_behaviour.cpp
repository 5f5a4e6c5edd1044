/*
 * Builds the step sequence of a barrage and shows its results when the animation reports them. The
 * sequence turns the fighter, starts the ability's animation with a muzzle flash, then stands at a
 * named wait until OnBarrageComplete releases it, after which the flash goes and the usual weapon
 * returns. OnDamageChange runs beside the sequence and takes records out of effects->targets as it
 * shows them. Both of these handlers do nothing unless a use is on.
 */
#include "client/battle/presentations/barrage_ability_behaviour.h"

#include <algorithm>

#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(BarrageAbilityBehaviour, BaseAbilityBehaviour, muzzle_template)

namespace {

/// A record already shown by an earlier damage event of the same animation.
constexpr std::int32_t Shown = EventWrapper::DEFAULT_ID;

}  // namespace

BarrageAbilityBehaviour::BarrageAbilityBehaviour() {
    Expose("OnDamageChange", [this] { OnDamageChange(); });
    Expose("OnBarrageComplete", [this] { OnBarrageComplete(); });
    Expose("OnShowShot", [this] { OnShowShot(); });
}

// The card must be set before InitializeAbilityParams, which reads the weapon from it, and the
// parameters before Suspend, since they clear the named waits.
SequencePtr BarrageAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);

    actions->Add(Bind(this, [](BarrageAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        TacticalViewInstance* world = self.World();
        if (!c || !world) return ActionStatus::Next;
        if (const ICharacter* enemy = world->GetCurrentNearEnemy(c->orthoPosition(), 100)) {
            c->RotateImmediately(enemy->orthoPosition());
        }
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](BarrageAbilityBehaviour& self) {
        ICharacter* c = self.card.Get();
        if (!c) return ActionStatus::NextFrame;
        c->SetAbilityController(self._controller);
        IWeapon* weapon = c->Weapon();
        engine::Node* muzzle = weapon ? weapon->Aim() : nullptr;
        // The flash is kept in _tempAbilityStuff, so Cancel destroys it as well if the use stops
        // before the step after the wait.
        if (muzzle && self.muzzle_template.Get()) {
            engine::Node& flash = engine::Instantiate(*self.muzzle_template.Get(), muzzle);
            flash.SetPosition(muzzle->Position());
            flash.SetRotation(muzzle->Rotation());
            self._tempAbilityStuff = engine::Handle<engine::Node>(&flash);
        }
        if (weapon) weapon->SetVisible(true);
        return ActionStatus::NextFrame;
    }));
    actions->Add(Suspend("wait"));
    actions->Add(Bind(this, [](BarrageAbilityBehaviour& self) {
        if (engine::Node* flash = self._tempAbilityStuff.Get()) flash->Destroy();
        self._tempAbilityStuff = nullptr;
        return ActionStatus::NextFrame;
    }));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// May run several times in one use; each run shows only the records not yet taken.
void BarrageAbilityBehaviour::OnDamageChange() {
    if (!ActivatedAbility() || !effects || effects->targets.empty()) return;
    TacticalViewInstance* world = World();
    ICharacter* c = card.Get();
    const IDynamicObject* owner = Owner();
    const std::int32_t ownerId = owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    const engine::Vec3 from = owner ? owner->orthoPosition() : engine::Vec3{};
    const IWeapon* weapon = c ? c->Weapon() : nullptr;
    const DamageType damageType = weapon ? weapon->DamageType() : DamageType::SingleHit;
    const AttackType attackType = weapon ? weapon->AttackType() : AttackType::Attack1;

    // By index, reading the length afresh: a death started here may reach back into this presentation.
    for (std::size_t i = 0; effects && i < effects->targets.size(); ++i) {
        // The owner's own record is left in place for a later damage event.
        if (effects->targets[i].Id == Shown || effects->targets[i].Id == ownerId) continue;
        // The record is moved out before anything is shown, so a call that comes back here meets
        // the Shown mark and cannot show the target twice.
        const EventTarget t = std::exchange(effects->targets[i], EventTarget{.Id = Shown});
        // The points are sums, so a target with changes of -10 and 10 has 0 here and gets no
        // damage display.
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, DamageType::SingleHit, AttackType::Attack1,
                            true);
        }
        ShowAbilityLighting(t.Id, false);
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, t.Id, AbilityTypeEffect::Negative);
        ShowWeaponHudInfo(t.Id, t.IsCriticalStrike, t.IsMissing, false);
        if (auto* struck = world ? dynamic_cast<ICharacter*>(world->GetEntityByID(t.Id)) : nullptr) {
            struck->RotateImmediately(from);
            // A missed target is not among the reached ones, so if it stands on the line of attack
            // it is in missTargets and dodges; one that was hit only turns.
            const bool passedBy = std::ranges::any_of(
                missTargets, [struck](const engine::Handle<IDynamicObject>& m) { return m.Get() == struck; });
            if (passedBy) struck->Dodge(from, damageType, attackType, false);
        }
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        if (t.deathEvent) StartDeath(t.deathEvent);
    }
}

void BarrageAbilityBehaviour::OnBarrageComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex
