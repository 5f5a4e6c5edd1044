#pragma once

#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// The kind of goods that an item stands for.
enum class ItemType : std::uint32_t {
    None,
    Special,
    Weapon,
    WeaponModification,
    UtilityItem,
    Car,
    Goods = 10,
    Playcard,
    Case,
    Talent,
    PlaycardSkin,
    UpgradeToken,
    BuffToken,
    Gang,
    ArmorItem,
    AmmoItem,
    PlaycardEquipment
};
SCORVEX_ENUM(ItemType, None, Special, Weapon, WeaponModification, UtilityItem, Car, Goods, Playcard, Case, Talent,
             PlaycardSkin, UpgradeToken, BuffToken, Gang, ArmorItem, AmmoItem, PlaycardEquipment)

/// What may and may not be done with an item.
enum class ItemFlags : std::uint32_t {
    None = 0,
    NotStackable = 1,
    FreeGiven = 2,
    NotTradeable = 4,
    NotDeletable = 8,
    NotDroppedInCase = 16,
    NotDroppedInRoulette = 32
};
SCORVEX_FLAGS(ItemFlags, None, NotStackable, FreeGiven, NotTradeable, NotDeletable, NotDroppedInCase,
              NotDroppedInRoulette)

/// Where items come from that the server grants or takes.
enum class ItemOrigin : std::int32_t { GameSupport, ClanDonation, ClanCreation, ClanUpdate, Tournament };
SCORVEX_ENUM(ItemOrigin, GameSupport, ClanDonation, ClanCreation, ClanUpdate, Tournament)

/// What a utility item is. The game data spells the names this way.
enum class UtilityItemTemplateKind : std::uint32_t { None, Armor, Granade, Medicine, Mine, Armanent };
SCORVEX_ENUM(UtilityItemTemplateKind, None, Armor, Granade, Medicine, Mine, Armanent)

/// The kind of a weapon, and the specialization of a playcard.
enum class WeaponType : std::uint32_t { None, Unarmed, Pistol, MachineGun, Shotgun, SniperRifle, Melee };
SCORVEX_ENUM(WeaponType, None, Unarmed, Pistol, MachineGun, Shotgun, SniperRifle, Melee)

/// Which weapons accept a modification; `None` means all.
enum class WeaponModificationTemplateRestriction : std::uint32_t { None, MeleeWeapon, RangedWeapon };
SCORVEX_ENUM(WeaponModificationTemplateRestriction, None, MeleeWeapon, RangedWeapon)

/// A playcard's role in combat.
enum class PlaycardClass : std::uint64_t { None, Sniper, Solder, Scout, Tank, Killer, Housebreaker };
SCORVEX_ENUM(PlaycardClass, None, Sniper, Solder, Scout, Tank, Killer, Housebreaker)

/// Picks the voice of a character.
enum class PlaycardSkinTemplateSex : std::uint32_t { None, Male, Female };
SCORVEX_ENUM(PlaycardSkinTemplateSex, None, Male, Female)

/// The place that a piece of equipment takes on a playcard.
enum class PlaycardEquipmentSlot : std::uint32_t { None, Slot1, Slot2, Slot3, Slot4, Slot5 };
SCORVEX_ENUM(PlaycardEquipmentSlot, None, Slot1, Slot2, Slot3, Slot4, Slot5)

/// Decides the price and duration of putting a piece of equipment on.
enum class PlaycardEquipmentRarity : std::uint32_t { None, Common, Uncommon, Rare };
SCORVEX_ENUM(PlaycardEquipmentRarity, None, Common, Uncommon, Rare)

/// Where a lot is sold: in the tournament's shop, as a free reward that renews, or as one currency for another.
enum class ShopType : std::uint32_t { None, Event, CycleReward, Exchange };
SCORVEX_ENUM(ShopType, None, Event, CycleReward, Exchange)

/// The kind of a case. Only `Daily` has rules of its own.
enum class CaseKind : std::uint32_t { None, Steel, Silver, Gold, Armored, Star, Raid, Daily, Dragon };
SCORVEX_ENUM(CaseKind, None, Steel, Silver, Gold, Armored, Star, Raid, Daily, Dragon)

/// The goods that a drop slot gives.
enum class CaseDropType : std::uint32_t {
    None,
    Playcards,
    Weapons,
    WeaponParts,
    Money,
    RealMoney,
    Car,
    Talent,
    WeaponModification,
    UtilityItem,
    TournamentPoint,
    Skin,
    PlaycardEquipment
};
SCORVEX_ENUM(CaseDropType, None, Playcards, Weapons, WeaponParts, Money, RealMoney, Car, Talent, WeaponModification,
             UtilityItem, TournamentPoint, Skin, PlaycardEquipment)

/// How a spin of the roulette is paid for.
enum class RouletteRollType : std::int32_t { Free, Advertisement, Payed };
SCORVEX_ENUM(RouletteRollType, Free, Advertisement, Payed)

/// The multipliers of the economy that buffs can change.
enum class CoefficientId : std::uint32_t {
    None,
    CaseOpenTime,
    RouletteRollCost,
    TalentTrainingTime,
    WeaponModificationInstallCost,
    TalentTrainingCost,
    WeaponUpgradeCost,
    PlaycardUpgradeCost,
    BoostCaseOpenCost,
    CaseCost,
    VipCost,
    InAppMultiplier,
    PlaycardUpgradeRewardMultiplier,
    AchievementRewardMultiplier,
    MultiplayerMoneyRewardMultiplier,
    PlaycardTrainingCost
};
SCORVEX_ENUM(CoefficientId, None, CaseOpenTime, RouletteRollCost, TalentTrainingTime, WeaponModificationInstallCost,
             TalentTrainingCost, WeaponUpgradeCost, PlaycardUpgradeCost, BoostCaseOpenCost, CaseCost, VipCost,
             InAppMultiplier, PlaycardUpgradeRewardMultiplier, AchievementRewardMultiplier,
             MultiplayerMoneyRewardMultiplier, PlaycardTrainingCost)

/// How the values of several active buffs on one coefficient combine.
enum class CombinationMethod : std::uint32_t { Sum, Max, Min, Multiplication };
SCORVEX_ENUM(CombinationMethod, Sum, Max, Min, Multiplication)

/// The markers of a player, one bit each.
enum class UserMarkerId : std::uint32_t { None = 0, Paying = 1, Android = 2, Ios = 4, Quorin = 8, Facebook = 16 };
SCORVEX_FLAGS(UserMarkerId, None, Paying, Android, Ios, Quorin, Facebook)

/// The phase that a tournament is in.
enum class TournamentStatus : std::int32_t { Pending, Running, Halting, Finished };
SCORVEX_ENUM(TournamentStatus, Pending, Running, Halting, Finished)

/// How a battle ended for the player.
enum class MissionCompletionStatus : std::int32_t { Victory, Defeat, Draw };
SCORVEX_ENUM(MissionCompletionStatus, Victory, Defeat, Draw)

/// How a battle was decided.
enum class MissionVictoryType : std::int32_t { TechnicalVictory, Surrender, Elimination };
SCORVEX_ENUM(MissionVictoryType, TechnicalVictory, Surrender, Elimination)

}  // namespace scorvex
