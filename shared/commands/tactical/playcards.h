#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/commands/execution_context.h"
#include "shared/data/model/document.h"
#include "shared/world/tactical/battle_entity.h"

/// The steps that build a fighting playcard: create it, equip its weapons and then its items, and complete it. The
/// order matters, since the first grant of an ability stands and a weapon effect reaches only the weapons held by then.
namespace scorvex::tactical::Playcards {

/// The external id of a playcard that no player owns.
inline constexpr std::int32_t NpcExternalId = -1;

/// What the spawning command has worked out about a playcard.
struct PlaycardSetup {
    std::int32_t ExternalId = NpcExternalId;
    const PlaycardSkinTemplate* Skin = nullptr;  ///< Required.
    std::int32_t Level = 0;
    std::int32_t MaxHitPoints = 0;
    std::int32_t ActionPoints = 0;
    float Speed = 0;
    float Evasion = 0;
    std::vector<const AbilityTemplate*> Abilities;  ///< Repeats count once.
    Point Position;
    TeamId Team{};
};

/// The same about a weapon.
struct WeaponSetup {
    std::vector<const WeaponModificationTemplate*> Modifications;
    float Accuracy = 0;
    float CriticalStrikeChance = 0;
    std::int32_t Damage = 0;  ///< Takes the sign of the template's damage.
};

BattleEntity CreatePlaycard(const PlaycardTemplate& playcardTemplate, const PlaycardSetup& setup,
                            ExecutionContext& context);
void EquipWeapon(const BattleEntity& playcard, const WeaponTemplate& weaponTemplate, const WeaponSetup& setup,
                 ExecutionContext& context);

// Null empties the slot.
void EquipUtilityItems(const BattleEntity& playcard, const UtilityItemTemplate* item, ExecutionContext& context);
void EquipAmmoItem(const BattleEntity& playcard, const AmmoItemTemplate* item, ExecutionContext& context);
void EquipArmorItem(const BattleEntity& playcard, const ArmorItemTemplate* item, ExecutionContext& context);

void EquipEquipment(const BattleEntity& playcard, std::span<const PlaycardEquipment* const> equipmentTemplates,
                    ExecutionContext& context);

/// Gives the playcard each bonus's abilities, then its effects, then its weapon effects.
void ApplyItemBonuses(const BattleEntity& playcard, const IdentityRef& itemIdentity,
                      const ReadOnlyList<ItemBonusTemplate>& bonuses, ExecutionContext& context);

/// Grants the abilities of a car or skin set that the playcard does not have yet, and reports each.
void GrantBonusAbilities(const BattleEntity& playcard, IdentityType sourceType, const std::string& sourceId,
                         const ReadOnlyList<AbilityTemplate>& abilities, ExecutionContext& context);

/// Hands the playcard to the computer, and completes it.
void InitializeNpc(const BattleEntity& playcard, const std::string& npcTemplateId, ExecutionContext& context);

/// Takes the charges from the abilities that need a kind of weapon which the playcard does not carry.
void CompletePlaycard(const BattleEntity& playcard, ExecutionContext& context);

// What a playcard is like at a level.

/// Rounded anew at every level.
std::int32_t GetMaxHitPoints(const PlaycardTemplate& playcardTemplate, std::int32_t level, const GameData& gameData);
/// 0 at a level that weapons do not have.
std::int32_t GetWeaponDamage(const WeaponTemplate& weaponTemplate, std::int32_t level, const GameData& gameData);

/// A computer's playcard, with its template's values at level 1 and its default skin; throws without such a skin.
/// `abilities` replace the template's unless there are none.
PlaycardSetup DescribeNpc(const PlaycardTemplate& playcardTemplate, const ReadOnlyList<AbilityTemplate>& abilities);
/// A weapon as its template has it.
WeaponSetup DescribeWeapon(const WeaponTemplate& weaponTemplate, std::int32_t damage);

}  // namespace scorvex::tactical::Playcards
