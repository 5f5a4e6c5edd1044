/*
 * Reads the damage type and attack type from the weapon a character holds, and falls back to
 * SingleHit and Attack1 when Weapon() gives null.
 */
#include "client/battle/entities/battle_figures.h"

#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(SpawnedObject, IDynamicObject)
SCORVEX_COMPONENT(SpawnedFigure, ICharacter)

DamageType DamageTypeOf(const ICharacter& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->DamageType() : DamageType::SingleHit;
}

AttackType AttackTypeOf(const ICharacter& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->AttackType() : AttackType::Attack1;
}

}  // namespace scorvex
