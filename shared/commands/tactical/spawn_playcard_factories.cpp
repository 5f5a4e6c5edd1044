// How a SpawnPlaycardCommand is filled in from a player's world or from the game data.

#include <algorithm>

#include <fmt/format.h>

#include "shared/commands/tactical/playcards.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/bots.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using Ids = std::vector<std::string>;

// Works on a copy, so the source range keeps its own order. Ids that CollatedLess ranks as equal
// stay in their incoming order, and duplicates are kept.
template <class Range>
Ids Sorted(const Range& range) {
    Ids ids(range.begin(), range.end());
    std::ranges::stable_sort(ids, CollatedLess());
    return ids;
}

// Keeps the order and any duplicates of the template; callers sort the result.
Ids IdsOf(const ReadOnlyList<AbilityTemplate>& abilities) {
    Ids ids;
    for (const auto& ability : abilities) ids.push_back(ability.Id);
    return ids;
}

// A null record becomes an absent id, which lets optional references and failed lookups be passed
// in without a test.
template <class Record>
Text IdOf(const Record* record) {
    return record ? Text(record->Id) : std::nullopt;
}

/// Absent for an empty slot.
Text TemplateIdOfItem(const ItemsHelper& items, std::int32_t itemId) {
    const auto* item = items.Find(itemId);
    return item ? Text(items.GetItem(*item).TemplateId) : std::nullopt;
}

// Null when the slot is empty, so callers must test the result before reading from it.
Shared<strategy::WeaponComponent> FindWeapon(const ItemsHelper& items, std::int32_t itemId) {
    const auto* item = items.Find(itemId);
    return item ? item->GetComponent<strategy::WeaponComponent>() : nullptr;
}

/// Such a weapon does no damage.
void GiveDefaultWeapon(SpawnPlaycardCommand& command, WeaponType specialization, const BattleSettings& settings) {
    // References into the command: each case below fills one slot and leaves the other as it was.
    // The firearm types write the ranged slot, the rest the melee slot.
    auto& ranged = command.RangedWeaponTemplateId;
    auto& melee = command.MeleeWeaponTemplateId;
    switch (specialization) {
        case WeaponType::Pistol: ranged = settings.DefaultPistolWeapon->Id; return;
        case WeaponType::MachineGun: ranged = settings.DefaultMachineGunWeapon->Id; return;
        case WeaponType::Shotgun: ranged = settings.DefaultShotgunWeapon->Id; return;
        case WeaponType::SniperRifle: ranged = settings.DefaultSniperWeapon->Id; return;
        case WeaponType::Melee: melee = settings.DefaultMeleeWeapon->Id; return;
        // None shares the case below, so a playcard without a specialization fights unarmed.
        case WeaponType::None:
        case WeaponType::Unarmed: melee = settings.DefaultUnarmedWeapon->Id; return;
    }
    // Every case above returns, so only a value outside the listed ones gets here.
    throw InvalidOperationException(
        fmt::format("Unknown enumeration {0} value '{1}'.", "WeaponType", EnumName(specialization)));
}

// Copies the accuracy and critical strike bonuses whether or not a weapon is equipped, because
// they belong to the playcard. Damage and modifications are written only when a weapon is found;
// otherwise those fields keep the command's initial values.
void FillWeapons(SpawnPlaycardCommand& command, const strategy::PlaycardComponent& playcard, const ItemsHelper& items) {
    // Damage follows the playcard's level, not the weapon's.
    const auto& gameData = items.GameData();
    // Takes the template from the weapon and the level from the playcard, so both slots go through
    // the same calculation. It captures by reference and must not outlive this call.
    const auto damageOf = [&](const strategy::WeaponComponent& weapon) {
        const auto& weaponTemplate = gameData.GetWeaponTemplate(weapon.TemplateId);
        return tactical::Playcards::GetWeaponDamage(weaponTemplate, playcard.Level, gameData);
    };

    command.RangedWeaponTemplateId = TemplateIdOfItem(items, playcard.RangeWeaponItemId);
    command.RangedAccuracyBonus = playcard.RangedAccuracyBonus;
    command.RangedCriticalStrikeChanceBonus = playcard.RangedCriticalStrikeChanceBonus;
    if (const auto weapon = FindWeapon(items, playcard.RangeWeaponItemId)) {
        command.RangedDamage = damageOf(*weapon);
        command.RangedWeaponModificationTemplateIds = Sorted(weapon->WeaponModificationTemplateIds);
    }

    command.MeleeAccuracyBonus = playcard.MeleeAccuracyBonus;
    command.MeleeCriticalStrikeChanceBonus = playcard.MeleeCriticalStrikeChanceBonus;
    if (const auto weapon = FindWeapon(items, playcard.MeleeWeaponItemId)) {
        command.MeleeWeaponTemplateId = weapon->TemplateId;
        command.MeleeDamage = damageOf(*weapon);
        command.MeleeWeaponModificationTemplateIds = weapon->WeaponModificationTemplateIds.ToVector();
    }
}

}  // namespace

// Combines two sources: the player's own playcard gives the level, action points, speed, evasion,
// talents and equipment, while its template gives the abilities, the default skin and the weapon
// specialization. Maximum hit points need both, since they are worked out from the template at the
// playcard's level.
SpawnPlaycardCommand SpawnPlaycardCommand::Create(const StrategyHelpers& strategy, std::int32_t playcardItemId,
                                                  TeamId team, Point position) {
    const auto& gameData = strategy.Get<GameData>();
    const auto& items = strategy.Items;
    const auto& playcard = items.GetPlaycard(playcardItemId);
    const auto& playcardTemplate = gameData.GetPlaycardTemplate(playcard.TemplateId);

    // Sorting has to come first, because std::unique drops only neighbouring duplicates: {b, a, b}
    // becomes {a, b, b} and then {a, b}.
    auto abilityIds = Sorted(IdsOf(playcardTemplate.Abilities));
    abilityIds.erase(std::unique(abilityIds.begin(), abilityIds.end()), abilityIds.end());

    SpawnPlaycardCommand command;
    command.Team = team;
    command.Position = position;
    // Ties the spawned playcard to the player's item. The NPC factory has no such item and leaves
    // this field alone.
    command.PlaycardExternalId = playcardItemId;
    command.PlaycardTemplateId = playcardTemplate.Id;
    command.MaxHitPoints = tactical::Playcards::GetMaxHitPoints(playcardTemplate, playcard.Level, gameData);
    command.ActionPoints = playcard.ActionPoints;
    command.Level = playcard.Level;
    command.Speed = playcard.Speed;
    command.Evasion = playcard.Evasion;
    // The local list is moved from here and must not be read afterwards.
    command.PlaycardAbilityTemplateIds = std::move(abilityIds);
    command.TalentTemplateIds = Sorted(playcard.TalentTemplateIds);
    command.EquippedItemTemplateIds = Sorted(playcard.EquippedItems);
    command.UtilityItemTemplateId = TemplateIdOfItem(items, playcard.UtilityItemId);
    command.ArmorItemTemplateId = TemplateIdOfItem(items, playcard.ArmorItemId);
    command.AmmoItemTemplateId = TemplateIdOfItem(items, playcard.AmmoItemId);
    command.SkinTemplateId = TemplateIdOfItem(items, playcard.SkinItemId);
    // An equipped skin wins over the default one. If the template marks no skin as default, Find
    // yields null and the id stays absent.
    if (!command.SkinTemplateId) {
        command.SkinTemplateId = IdOf(playcardTemplate.Skins.Find(&PlaycardSkinTemplate::IsDefault));
    }

    FillWeapons(command, playcard, items);
    // Must follow FillWeapons, which sets the ids tested here. One equipped weapon is enough to
    // rule out the default: a playcard with only a melee weapon gets no pistol, even if Pistol is
    // its specialization.
    if (IsNullOrEmpty(command.RangedWeaponTemplateId) && IsNullOrEmpty(command.MeleeWeaponTemplateId)) {
        GiveDefaultWeapon(command, playcardTemplate.WeaponSpecialization, gameData.BattleSettings());
    }
    return command;
}

// Builds the command from game data alone, so no player's world is needed. Nothing is scaled by
// level: hit points, evasion and weapon damage are copied as the templates state them. Fields not
// assigned here, such as level, speed and skin, keep the command's initial values.
SpawnPlaycardCommand SpawnPlaycardCommand::CreateFromNpcTemplate(const GameData& gameData, const Text& npcTemplateId,
                                                                 TeamId team, Point position) {
    // Rejects a null id before it reaches the template lookup.
    RequireNotNull(npcTemplateId, "npcTemplateId");
    const auto& npc = gameData.GetNPCTemplate(npcTemplateId);

    SpawnPlaycardCommand command;
    command.Team = team;
    command.Position = position;
    command.PlaycardTemplateId = npc.Playcard->Id;
    command.MaxHitPoints = npc.Playcard->HitPoints;
    command.Evasion = npc.Playcard->Evasion;
    command.PlaycardAbilityTemplateIds = Sorted(IdsOf(npc.Abilities));
    command.RangedWeaponTemplateId = IdOf(npc.RangedWeapon.Get());
    // An NPC without this weapon gets an absent id and 0 damage. No default weapon is given on
    // this path, unlike in Create.
    command.RangedDamage = npc.RangedWeapon ? npc.RangedWeapon->DamageHitPoints : 0;
    command.RangedWeaponModificationTemplateIds = Ids();
    command.MeleeWeaponTemplateId = IdOf(npc.MeleeWeapon.Get());
    command.MeleeDamage = npc.MeleeWeapon ? npc.MeleeWeapon->DamageHitPoints : 0;
    command.MeleeWeaponModificationTemplateIds = Ids();
    command.UtilityItemTemplateId = IdOf(npc.UtilityItem.Get());
    command.ArmorItemTemplateId = IdOf(npc.ArmorItem.Get());
    command.AmmoItemTemplateId = IdOf(npc.AmmoItem.Get());
    // NPC templates supply no talents or equipped items here, so both lists are set empty, as the
    // modification lists are above.
    command.TalentTemplateIds = Ids();
    command.EquippedItemTemplateIds = Ids();
    return command;
}

}  // namespace scorvex
