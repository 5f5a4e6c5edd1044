#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct AmmoItemTemplate;
struct ArmorItemTemplate;
struct CarTemplate;
struct PlaycardTemplate;
struct TalentTemplate;
struct UtilityItemTemplate;
struct WeaponModificationTemplate;
struct WeaponTemplate;

/// A fully equipped computer-controlled playcard that can be placed on the grid by id.
struct NPCTemplate final : Document {
    std::string Id;
    DocumentReference<PlaycardTemplate> Playcard;
    DocumentReference<UtilityItemTemplate> UtilityItem;
    DocumentReference<WeaponTemplate> RangedWeapon;
    DocumentReference<WeaponTemplate> MeleeWeapon;
    ReferenceList<AbilityTemplate> Abilities;
    AiActionTags AiTags{};
    std::int32_t WeaponLevel = 0;
    DocumentReference<ArmorItemTemplate> ArmorItem;
    DocumentReference<AmmoItemTemplate> AmmoItem;
};

/// One weighted entry of a campaign mission's enemy draw.
struct EnemyRollTemplate final : Document {
    std::int32_t Id = 0;
    Text DisplayName;
    DocumentReference<NPCTemplate> Enemy_old;
    float RollChance = 0;
    std::int32_t Quantity = 0;  ///< The playcards that one draw of the entry spawns.
    DocumentReference<PlaycardTemplate> Playcard;
    DocumentReference<UtilityItemTemplate> UtilityItem;
    DocumentReference<WeaponTemplate> RangedWeapon;
    DocumentReference<WeaponTemplate> MeleeWeapon;
    ReferenceList<AbilityTemplate> Abilities;  ///< Empty: those of the playcard.
    std::int32_t WeaponLevel = 0;
    std::int32_t EnemyLevel = 0;  ///< Below 1: the mission's level.
    DocumentReference<ArmorItemTemplate> ArmorItem;
    DocumentReference<AmmoItemTemplate> AmmoItem;
};

/// One playcard of a bot account.
struct BotEnemyTemplate final : Document {
    std::int32_t Id = 0;
    DocumentReference<PlaycardTemplate> Playcard;
    std::int32_t Level = 0;
    ReferenceList<TalentTemplate> Talents;
    DocumentReference<WeaponTemplate> Weapon;
    std::int32_t WeaponLevel = 0;
    ReferenceList<WeaponModificationTemplate> WeaponModifications;
    DocumentReference<UtilityItemTemplate> UtilityItem;
    DocumentReference<ArmorItemTemplate> ArmorItem;
    DocumentReference<AmmoItemTemplate> AmmoItem;
};

/// A bot account: its name, rating, car and playcards.
struct BotSetupTemplate final : Document {
    std::string Id;
    Text PlayerName;
    std::int32_t InitialRating = 0;
    BotSetupTemplateProfileSelectorExpression ProfileSelector;  ///< The players that this bot suits.
    DocumentReference<CarTemplate> Car;
    ReadOnlyList<BotEnemyTemplate> Enemies;
};

/// A car and four playcards, such as the squad that a new player starts with.
struct SquadTemplate final : Document {
    std::string Id;
    DocumentReference<CarTemplate> Car;
    DocumentReference<PlaycardTemplate> Playcard1;
    DocumentReference<PlaycardTemplate> Playcard2;
    DocumentReference<PlaycardTemplate> Playcard3;
    DocumentReference<PlaycardTemplate> Playcard4;

    /// In the order of their places; fails when one is missing.
    std::array<const PlaycardTemplate*, 4> Playcards() const;
};

}  // namespace scorvex
