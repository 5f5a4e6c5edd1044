#pragma once

#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

/// The plain attack of the entity's ranged weapon, or else of its melee weapon. Absent when it has none.
Shared<Ability> GetWeaponAbility(const BattleEntity& entity, const GameData& gameData);

}  // namespace scorvex
