/*
 * Picks the plain attack that matches the entity's weapon, ranged before melee.
 */
#include "shared/commands/tactical/abilities/weapon_ability.h"

#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"

namespace scorvex {

Shared<Ability> GetWeaponAbility(const BattleEntity& entity, const GameData& gameData) {
    // An entity with a ranged weapon does not fall back on melee, even if it lacks the ranged
    // attack.
    if (entity.RangedWeapon()) return entity.GetAbility(gameData.Abilities().RangedAttack().Id);
    if (entity.MeleeWeapon()) return entity.GetAbility(gameData.Abilities().MeleeAttack().Id);
    return nullptr;
}

}  // namespace scorvex
