#include "client/battle/entities/battle_figures.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(SpawnedObject, IDynamicObject)
SCORVEX_COMPONENT(IWeapon, engine::Component)
SCORVEX_COMPONENT(SpawnedFigure, ICharacter)

DamageType DamageTypeOf(const SpawnedFigure& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->DamageType() : DamageType::SingleHit;
}

AttackType AttackTypeOf(const SpawnedFigure& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->AttackType() : AttackType::Attack1;
}

}  // namespace scorvex
