#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct AbilityTemplate;
struct SoundEventWeaponShot;
struct WeaponPrefab;

/// A weapon: its battle values, level range and presentation.
struct WeaponTemplate final : Document {
    std::string Id;
    DocumentReference<WeaponPrefab> Prefab;
    Text WeaponName;
    Embedded<ItemTemplate> Item;
    WeaponType Type{};
    std::int32_t DamageHitPoints = 0;
    std::optional<std::int32_t> MagazineSize;  ///< Absent or below 1: no magazine.
    std::int32_t AttackCost = 0;               ///< Action points.
    float Accuracy = 0;
    float CriticalStrikeChance = 0;
    ReferenceList<AbilityTemplate> GrantedAbilities;
    std::int32_t MinimalAttackRange = 0;
    std::int32_t MaximalAttackRange = 0;
    std::int32_t InitialLevel = 0;
    std::int32_t MaximalLevel = 0;
    bool IsPvp = false;  ///< Fits any playcard of its specialization, not only its owner.
    DocumentReference<SoundEventWeaponShot> ShotSound;

    bool IsMelee() const { return Type == WeaponType::Melee || Type == WeaponType::Unarmed; }
};

/// One weapon level; the id is the level.
struct WeaponLevelTemplate final : Document {
    std::int32_t Id = 0;
    std::int32_t Tier = 0;
    Embedded<ItemWithQuantity> CostOfUpgrade;
    float UpgradeChance = 0;
    float DamageMultiplierBonusPerLevel = 0;
};

/// A modification that can be installed on a weapon.
struct WeaponModificationTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    ReadOnlyList<ItemBonusTemplate> Bonuses;
    std::int32_t UnlockLevel = 0;  ///< Player level from which new weapons may come with it.
    float PowerMultiplier = 0;
    float Rarity = 0;  ///< Weight in the draw of preinstalled modifications.
    WeaponModificationTemplateRestriction Restriction{};
};

/// Prices and limits of modifying, upgrading and scrapping weapons.
struct WeaponModificationsSettings final : Document {
    std::int32_t Id = 0;
    WeaponModificationsSettingsPreinstalledWeaponModificationsCountFormulaExpression
        PreinstalledWeaponModificationsCountFormula;
    float WeaponScrappingSaveChance = 0;
    Embedded<ItemWithQuantity> CarefulWeaponScrappingCost;
    DocumentReference<ItemTemplate> InstallationCurrency;
    WeaponModificationsSettingsInstallationCostFormulaExpression InstallationCostFormula;
    Embedded<ItemWithQuantity> RemovalCost;
    std::int32_t MaximumWeaponModifications = 0;
    std::int32_t WeaponModificationScrapWeaponParts = 0;
    std::int32_t WeaponModificationUnlockLevel = 0;
    float WeaponScrapTax = 0;
    Embedded<ItemWithQuantity> WeaponUpgradeChanceCost;  ///< The price of one tenth of upgrade chance.
};

}  // namespace scorvex
