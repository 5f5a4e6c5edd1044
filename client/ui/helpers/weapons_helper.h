#pragma once

#include <cstdint>
#include <string>

#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class GameData;
enum class UiEquipmentType : std::int32_t;
struct WeaponTemplate;

namespace strategy {
struct WeaponComponent;
}

/// Weapons as the screens class and describe them.
namespace WeaponsHelper {

/// Also true for no weapon at all.
bool IsItMeleeType(WeaponType type);
inline bool IsItRangedType(WeaponType type) { return !IsItMeleeType(type); }
UiEquipmentType GetUiEquipmentType(WeaponType type);

/// A `targetLevel` of -1 is the weapon's own; one that the game data lacks counts as the highest.
std::int32_t GetDamage(const strategy::WeaponComponent& weapon, const GameData& gameData,
                       std::int32_t targetLevel = -1);
/// "5", or "2-5" for a weapon with a minimal range.
std::string GetWeaponRange(const WeaponTemplate& weaponTemplate);

}  // namespace WeaponsHelper

}  // namespace scorvex
