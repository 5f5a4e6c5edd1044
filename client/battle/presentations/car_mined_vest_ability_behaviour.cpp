/*
 * Sets the vest's blast off and shows its hits in one step, with the use marked active from the
 * building of the sequence until the step after, and ends with the owner's held-back death.
 * Initialize prepares the explosion that ShowBlast later asks for by name.
 */
#include "client/battle/presentations/car_mined_vest_ability_behaviour.h"

#include "client/battle/entities/explosions.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(CarMinedVestAbilityBehaviour, DeferredDeathAbilityBehaviour, explotion)

void CarMinedVestAbilityBehaviour::Initialize(const Shared<Ability>& ability, AbilityType type) {
    DeferredDeathAbilityBehaviour::Initialize(ability, type);
    PrepareExplosion(explotion.Get());
}

SequencePtr CarMinedVestAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    SetActivatedAbility(true);
    actions = std::make_shared<SequenceOfAction>();
    actions->Add(Bind(this, [](CarMinedVestAbilityBehaviour& self) {
        self.ShowBlast();
        return ActionStatus::Next;
    }));
    actions->Add(Bind(this, [](CarMinedVestAbilityBehaviour& self) {
        self.SetActivatedAbility(false);
        return ActionStatus::Next;
    }));
    // The owner's death, held back as every held death is, plays once, after the blast.
    AppendDeferredDeath(*actions);
    return actions;
}

void CarMinedVestAbilityBehaviour::ShowBlast() {
    // Comes before the check on effects, so the explosion is set off even when nothing was
    // gathered.
    if (const engine::Node* blast = explotion.Get()) SetOffExplosion(blast->Name(), GetNode().Position());
    if (!effects) return;
    const IDynamicObject* owner = Owner();
    const std::int32_t ownerId = owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    const auto gathered = effects->targets;
    // The other fields keep the defaults of HitLook: a SingleHit with no light and no caption
    // asked for.
    for (const EventTarget& t : gathered) ShowHit(t, {.playHitAnim = t.Id != ownerId});
}

}  // namespace scorvex
