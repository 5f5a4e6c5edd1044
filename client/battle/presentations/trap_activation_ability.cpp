/*
 * Builds what plays when a trap goes off: the use sound, then one step that shows the hit on each
 * target caught.
 */
#include "client/battle/presentations/trap_activation_ability.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(TrapActivationAbility, BaseAbilityBehaviour)

SequencePtr TrapActivationAbility::GetCustomAbilityBehaviour(const WrapperPtr&) {
    actions = std::make_shared<SequenceOfAction>();
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](TrapActivationAbility& self) {
        if (!self.effects) return ActionStatus::NextFrame;
        // Read when the step runs, not when the sequence is built. The loop goes over a copy, so a
        // change to the list during ShowHit cannot upset it.
        const auto caught = self.effects->targets;
        for (const EventTarget& t : caught) {
            self.ShowHit(t, {.damageType = DamageType::Trap, .lightingPositive = false});
        }
        return ActionStatus::NextFrame;
    }));
    return actions;
}

}  // namespace scorvex
