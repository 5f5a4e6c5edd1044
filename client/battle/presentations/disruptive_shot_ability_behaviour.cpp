/*
 * Reveals hidden enemy explosives for a turn and decides whether a shot may go at one. Activate
 * and Deactivate work as a pair through one list of handles: what the first made visible, the
 * second hides again and then forgets. Both do nothing when the owner is an enemy or has no model.
 */
#include "client/battle/presentations/disruptive_shot_ability_behaviour.h"

#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(DisruptiveShotAbilityBehaviour, BaseAbilityBehaviour)

bool DisruptiveShotAbilityBehaviour::OwnerIsEnemy() const {
    const IDynamicObject* owner = Owner();
    // A sight that no fighter of the player holds shows nothing.
    return !owner || !owner->model() || owner->model()->IsEnemy;
}

void DisruptiveShotAbilityBehaviour::Activate() {
    if (OwnerIsEnemy()) return;
    TacticalViewInstance* world = World();
    if (!world) return;
    for (const auto& entry : world->allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (!entity || entity->IsDead() || !entity->IsExplosiveStuff()) continue;
        // An explosive already in view is left out of the list, since Deactivate would otherwise
        // hide something that this sight did not reveal.
        if (!entity->model() || !entity->model()->IsEnemy || entity->Visible()) continue;
        explosiveStuff.emplace_back(entity);
        entity->SetVisible(true);
    }
}

void DisruptiveShotAbilityBehaviour::Deactivate() {
    if (OwnerIsEnemy()) return;
    for (const auto& shown : explosiveStuff) {
        // One that blew up during the turn is only dropped.
        if (IDynamicObject* entity = shown.Get(); entity && !entity->IsDead()) entity->SetVisible(false);
    }
    explosiveStuff.clear();
}

bool DisruptiveShotAbilityBehaviour::CanShotAtCell(engine::Vec3 ortho) const {
    const auto* fighter = dynamic_cast<const ICharacter*>(Owner());
    const IWeapon* weapon = fighter ? fighter->Weapon() : nullptr;
    if (!weapon || !weapon->IsRanged()) return false;
    const TacticalViewInstance* world = World();
    if (!world || world->GetCellState(ortho) != CellState::Clear) return false;
    // The cell passed in settles just the cell state; the explosive is whatever entity is under
    // the pointer at the time of the call.
    const IDynamicObject* pointed = world->GetEntityByPointer(false);
    return pointed && pointed->IsExplosiveStuff();
}

}  // namespace scorvex
