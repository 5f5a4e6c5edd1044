/*
 * Builds a sequence of one step, which tells the owner that its action is complete and ends at the
 * next frame; without an owner the step does nothing.
 */
#include "client/battle/presentations/detonate_c4_ability.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(DetonateC4Ability, BaseAbilityBehaviour)

SequencePtr DetonateC4Ability::Use(const WrapperPtr&) {
    auto sequence = std::make_shared<SequenceOfAction>();
    sequence->Add(Bind(this, [](DetonateC4Ability& self) {
        if (IDynamicObject* user = self.Owner()) user->OnActionComplete(&self);
        return ActionStatus::NextFrame;
    }));
    return sequence;
}

}  // namespace scorvex
