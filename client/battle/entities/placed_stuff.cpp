/*
 * Gives placed objects their shared behaviour through one template over two bases, and adds what
 * sets the trap and the C4 charge apart. Abilities go through the object's manager, and deaths are
 * returned as sequences that act only when they are played.
 */
#include "client/battle/entities/placed_stuff.h"

#include <memory>

#include "client/battle/entities/hud_layout.h"
#include "client/battle/presentations/ability_manager.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(Trap, DynamicObject, _animator)
SCORVEX_COMPONENT(ExplosiveStuff, DynamicObject)
SCORVEX_COMPONENT(Mine, ExplosiveStuff)
SCORVEX_COMPONENT(C4Bomb, ExplosiveStuff)

namespace {

// Without a manager the caller still gets a sequence, an empty one, and needs no null check.
SequencePtr UseOwnAbility(AbilityManager* manager, const WrapperPtr& e) {
    return manager ? manager->Use(e) : std::make_shared<SequenceOfAction>();
}

}  // namespace

template <class Base>
void PlacedStuffOf<Base>::CreationStep() {
    this->TakeRenderers(this->GetNode().template GetComponentsInChildren<engine::Renderer>());
    this->model_ = std::make_unique<DynamicObjectModel>(nullptr);
    SetVisible(true);
}

template <class Base>
SequencePtr PlacedStuffOf<Base>::UseAbility(const WrapperPtr& e) {
    return UseOwnAbility(this->abilities(), e);
}

template <class Base>
void PlacedStuffOf<Base>::SetVisible(bool visible) {
    // Repeated calls stop here, so the node and the panel are touched only on a change.
    if (visible == this->isVisible_) return;
    this->isVisible_ = visible;
    this->GetNode().SetActive(visible);
    if (HUDLayout* hud = this->HUD()) hud->SetVisible(visible);
}

// The attack vector is ignored and Die receives an empty one.
template <class Base>
SequencePtr PlacedStuffOf<Base>::Death(engine::Vec3 /*vAttak*/, bool useCustomDeathAnim, float destroyTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<PlacedStuffOf<Base>> self = this;
    sequence->Add([self, useCustomDeathAnim, destroyTime] {
        if (self) self->Die({}, useCustomDeathAnim, destroyTime);
        return ActionStatus::Next;
    });
    return sequence;
}

// The header declares these two extern, so the template's bodies must be instantiated here.
template class PlacedStuffOf<DynamicObject>;
template class PlacedStuffOf<ExplosiveStuff>;

SequencePtr ExplosiveStuff::UseAbility(const WrapperPtr& e) { return UseOwnAbility(abilities(), e); }

void Trap::Activation() { _animator->SetTrigger("Enable"); }

SequencePtr Trap::Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<Trap> self = this;
    sequence->Add([self] {
        if (self) self->Activation();
        return ActionStatus::Next;
    });
    sequence->Add(SequenceOfAction::Delay(DeathDelay));
    // Built now but played last: Die runs after the snap and the 4 second delay.
    sequence->AddRange(*PlacedStuffOf::Death(vAttak, useCustomDeathAnim, destroyTime));
    return sequence;
}

void C4Bomb::CreationStep() {
    PlacedStuffOf::CreationStep();
    SetDefaultAbilityTemplateId("C4Explosion");
}

}  // namespace scorvex
