#pragma once

#include <cstdint>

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

/// Where items come from that the server grants or takes.
enum class ItemOrigin : std::int32_t { GameSupport, ClanDonation, ClanCreation, ClanUpdate, Tournament };

/// What a utility item is. The game data spells the names this way.
enum class UtilityItemTemplateKind : std::uint32_t { None, Armor, Granade, Medicine, Mine, Armanent };

/// The kind of a weapon, and the specialization of a playcard.
enum class WeaponType : std::uint32_t { None, Unarmed, Pistol, MachineGun, Shotgun, SniperRifle, Melee };

/// Which weapons accept a modification; `None` means all.
enum class WeaponModificationTemplateRestriction : std::uint32_t { None, MeleeWeapon, RangedWeapon };

/// A playcard's role in combat.
enum class PlaycardClass : std::uint64_t { None, Sniper, Solder, Scout, Tank, Killer, Housebreaker };

/// Picks the voice of a character.
enum class PlaycardSkinTemplateSex : std::uint32_t { None, Male, Female };

/// The place that a piece of equipment takes on a playcard.
enum class PlaycardEquipmentSlot : std::uint32_t { None, Slot1, Slot2, Slot3, Slot4, Slot5 };

/// Decides the price and duration of putting a piece of equipment on.
enum class PlaycardEquipmentRarity : std::uint32_t { None, Common, Uncommon, Rare };

/// Where a lot is sold: in the tournament's shop, as a free reward that renews, or as one currency for another.
enum class ShopType : std::uint32_t { None, Event, CycleReward, Exchange };

/// The kind of a case. Only `Daily` has rules of its own.
enum class CaseKind : std::uint32_t { None, Steel, Silver, Gold, Armored, Star, Raid, Daily, Dragon };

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

/// How a spin of the roulette is paid for.
enum class RouletteRollType : std::int32_t { Free, Advertisement, Payed };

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

/// How the values of several active buffs on one coefficient combine.
enum class CombinationMethod : std::uint32_t { Sum, Max, Min, Multiplication };

/// The markers of a player, one bit each.
enum class UserMarkerId : std::uint32_t { None = 0, Paying = 1, Android = 2, Ios = 4, Quorin = 8, Facebook = 16 };

/// The phase that a tournament is in.
enum class TournamentStatus : std::int32_t { Pending, Running, Halting, Finished };

/// How a battle ended for the player.
enum class MissionCompletionStatus : std::int32_t { Victory, Defeat, Draw };

/// How a battle was decided.
enum class MissionVictoryType : std::int32_t { TechnicalVictory, Surrender, Elimination };

}  // namespace scorvex
