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

void PlacedStuff::CreationStep() {
    TakeRenderers(GetNode().GetComponentsInChildren<engine::Renderer>());
    model_ = std::make_unique<DynamicObjectModel>(nullptr);
    SetVisible(true);
}

SequencePtr PlacedStuff::UseAbility(const WrapperPtr& e) {
    AbilityManager* manager = abilities();
    return manager ? manager->Use(e) : std::make_shared<SequenceOfAction>();
}

void PlacedStuff::SetVisible(bool visible) {
    if (visible == isVisible_) return;
    isVisible_ = visible;
    GetNode().SetActive(visible);
    if (HUDLayout* hud = HUD()) hud->SetVisible(visible);
}

SequencePtr PlacedStuff::Death(engine::Vec3 /*vAttak*/, bool useCustomDeathAnim, float destroyTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<PlacedStuff> self = this;
    sequence->Add([self, useCustomDeathAnim, destroyTime] {
        if (self) self->Die({}, useCustomDeathAnim, destroyTime);
        return ActionStatus::Next;
    });
    return sequence;
}

void Trap::Activation() {
    if (_animator) _animator->SetTrigger("Enable");
}

SequencePtr Trap::Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<Trap> self = this;
    sequence->Add([self] {
        if (self) self->Activation();
        return ActionStatus::Next;
    });
    sequence->Add(SequenceOfAction::Delay(DeathDelay));
    sequence->AddRange(*PlacedStuff::Death(vAttak, useCustomDeathAnim, destroyTime));
    return sequence;
}

void C4Bomb::CreationStep() {
    ExplosiveStuff::CreationStep();
    SetDefaultAbilityTemplateId("C4Explosion");
}

}  // namespace scorvex
