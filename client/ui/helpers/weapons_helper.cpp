/*
 * Sorts weapon types into melee and ranged, maps them to the screens' equipment types, and works
 * out the damage and range to show.
 */
#include "client/ui/helpers/weapons_helper.h"

#include "base/numerics.h"
#include "client/ui/resources/resources.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex::WeaponsHelper {

bool IsItMeleeType(WeaponType type) {
    // Without this check an undefined value would come out as not melee, and IsItRangedType would
    // call it ranged.
    if (!IsDefined(type)) throw ArgumentOutOfRangeException("type", "Unknown weapon type " + EnumName(type) + ".");
    return type == WeaponType::None || type == WeaponType::Unarmed || type == WeaponType::Melee;
}

UiEquipmentType GetUiEquipmentType(WeaponType type) {
    switch (type) {
        case WeaponType::None: return UiEquipmentType::All;
        case WeaponType::Unarmed:
        case WeaponType::Melee: return UiEquipmentType::Knife;
        case WeaponType::Pistol: return UiEquipmentType::Pistol;
        case WeaponType::MachineGun: return UiEquipmentType::MachineGun;
        case WeaponType::Shotgun: return UiEquipmentType::Shotgun;
        case WeaponType::SniperRifle: return UiEquipmentType::SniperRifle;
    }
    // The switch has no default, so a value outside its cases ends up here.
    throw ArgumentOutOfRangeException({});
}

std::int32_t GetDamage(const strategy::WeaponComponent& weapon, const GameData& gameData, std::int32_t targetLevel) {
    const auto* level = gameData.FindWeaponLevelTemplate(targetLevel == -1 ? weapon.Level : targetLevel);
    // The last template stands for the highest level, so the list must not be empty and must end
    // with that level. A base damage of 40 and a multiplier of 1.25 give 50, rounded once at the
    // end.
    if (!level) level = &gameData.GetWeaponLevelTemplates().back();
    const auto damage = static_cast<float>(gameData.GetWeaponTemplate(weapon.TemplateId).DamageHitPoints);
    return RoundToInt(damage * level->DamageMultiplierBonusPerLevel);
}

std::string GetWeaponRange(const WeaponTemplate& weaponTemplate) {
    if (weaponTemplate.MinimalAttackRange == 0) return std::to_string(weaponTemplate.MaximalAttackRange);
    return fmt::format("{}-{}", weaponTemplate.MinimalAttackRange, weaponTemplate.MaximalAttackRange);
}

}  // namespace scorvex::WeaponsHelper
