#pragma once

#include "shared/data/formulas/zone_constructor.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex::ai::PlaycardHelper {

/// It holds a melee weapon and no ranged one.
bool IsMeleePlaycard(const BattleEntity& playcard);

/// Whether its team's points pay for an attack and, for a ranged weapon, a shot is left.
bool CanUseWeapon(const BattleEntity& playcard, std::int32_t playerPoints);

/// The distance to the farthest of `points`; 0 when there is none.
float GetWeaponDistance(const BattleEntity& playcard, const Zone& points);

}  // namespace scorvex::ai::PlaycardHelper
