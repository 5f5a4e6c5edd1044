#pragma once

namespace scorvex::test {

/// A whole small game for the tests of the economy. An account starts with 1000 Money, 100 RealMoney, the Van and a
/// squad of four, each with a weapon of their own. The first season is current by the tests' clock.
inline constexpr const char* EconomyGame = R"(
Global:
  StartingItems: [1000 Money, 100 RealMoney]
  StartingSquad: {Car: Van, Playcard1: Ivan, Playcard2: Thug, Playcard3: Brawler, Playcard4: Moth}
  BoostCostFormula: remainingTimeInSeconds / 600
ItemTemplate:
  - {Id: Money, Type: Goods}
  - {Id: RealMoney, Type: Goods}
  - {Id: Experience, Type: Goods}
  - {Id: WeaponParts, Type: Goods}
  - {Id: Score, Type: Goods}
  - {Id: Star, Type: Goods}
  - {Id: DroneCharge, Type: Goods}
  - {Id: TournamentMoney, Type: Goods}
  - {Id: TournamentPoint, Type: Goods}
  - {Id: TournamentPass, Type: Goods}
CarTemplate: [Van, Cab, {Id: Hearse, Item: {UnlockLeague: Silver}}]
WeaponLevelTemplate: [{Id: 0}]
WeaponTemplate:
  - {Id: Revolver, Type: Pistol}
  - {Id: Derringer, Type: Pistol}
  - {Id: Bat, Type: Melee}
  - {Id: Knife, Type: Melee}
  - {Id: Luger, Type: Pistol, IsPvp: true}
WeaponModificationTemplate: [{Id: Scope, Rarity: 1}]
WeaponModificationsSettings: {PreinstalledWeaponModificationsCountFormula: 0}
PlaycardTemplate:
  - {Id: Ivan, WeaponSpecialization: Pistol, Weapons: Revolver, Speed: 5, Skins: [{Id: IvanDefaultSkin, IsDefault: true}]}
  - {Id: Thug, WeaponSpecialization: Melee, Weapons: Bat, Skins: [{Id: ThugDefaultSkin, IsDefault: true}, {Id: ThugLoversSkin}]}
  - {Id: Brawler, WeaponSpecialization: Melee, Weapons: Knife, Skins: [{Id: BrawlerDefaultSkin, IsDefault: true}]}
  - {Id: Moth, WeaponSpecialization: Pistol, Weapons: Derringer, Skins: [{Id: MothDefaultSkin, IsDefault: true}]}
PlaycardLevelTemplate:
  - {PlaycardsForUpgrade: 3, CostOfUpgrade: 5000 Money}
  - {PlaycardsForUpgrade: 10, CostOfUpgrade: 9000 Money}
  - {PlaycardsForUpgrade: 0}
TalentTemplate: [Grit, Luck, {Id: Secret, Item: {InitialFlags: NotDroppedInCase}}, {Id: Wisdom, Item: {UnlockLevel: 50}}]
UtilityItemTemplate: [Grenade]
ArmorItemTemplate: [Vest]
AmmoItemTemplate: [Rounds]
TrainingSettings: {FreeSlots: 1, MaximumSlotsNumber: 4, AdvertisementTrainingUpdatePeriod: 1h}

ShopSettings: {TimeUpdateCyclicalRewards: 0s}
ShopLot:
  - {Id: Parts, Shop: Exchange, Item: WeaponParts, Quantity: 5, Cost: 100 Money}
  - {Id: Guns, Shop: Exchange, Item: Luger, Quantity: 1, Cost: 0 Money}
  - {Id: Box, Shop: Exchange, Item: SteelCase, Quantity: 1, Cost: 5 Money}
  - {Id: Gift, Shop: CycleReward, Item: WeaponParts, Quantity: 1, Cost: 100 Money, CyclePeriod: 4h}
SpecialOffer:
  - {Id: Bundle, ActivationCondition: 'true', Duration: 2h, IsOneTime: true, SpecialOfferPurchase: {Cost: 30 RealMoney, Items: 500 Money}}
  - {Id: Gems, ActivationCondition: 'true', Duration: 1d, StartDate: 2026-01-15, InAppPurchase: {Id: GemPack, Items: 5 RealMoney, ApproximateCost: 2}}
BuffCoefficient:
  - {Id: CaseCost, MinimumValue: 0, MaximumValue: 2}
  - {Id: InAppMultiplier, MinimumValue: 0, MaximumValue: 2}
SplitTest:
  - Id: Prices
    Groups:
      - Id: Lucky
        Buffs:
          - {Id: CheapCases, Coefficient: CaseCost, CoefficientValue: 0.5}
          - {Id: RichPacks, Coefficient: InAppMultiplier, CoefficientValue: 1.5}
  - {Id: Dropped, ForceEnd: true, Groups: [{Id: Nobody}]}

CaseTemplate:
  - {Id: SteelCase, Kind: Steel, TimeToOpen: 1h, DropSlotsLevel1: [{Type: Money, QuantityMin: 50, QuantityMax: 50, Chance: 1}]}
  - {Id: DailyCase, Kind: Daily, TimeToOpen: 1h, DropSlotsLevel1: [{Type: Money, QuantityMin: 7, QuantityMax: 7, Chance: 1}]}
CaseSettings: {StarCase: SteelCase, StarCaseCost: 10 Star, CaseStorageCapacity: 5, StarCaseUpdatePeriod: 1d}
CaseDropSequence: [{Case: SteelCase}]
TournamentSettings: {TournamentCase: SteelCase, TournamentCaseCost: 10 TournamentPoint, TournamentPassTime: 2d}
CasinoSettings:
  FreeRollCount: 2
  FreeRollsUpdatePeriod: 1d
  AdvertisementRollCount: 2
  AdvertisementRollsUpdatePeriod: 1h
  FreeBet: Low
  Bets: [{Id: Low, Cost: 100 Money, Sectors: [{Type: WeaponParts, QuantityMin: 3, QuantityMax: 3, Chance: 1}]}]

Tracker:
  - {Id: VictoryTracker, EventHandler: 0}
  - {Id: DefeatTracker, EventHandler: 0}
  - {Id: PvpVictorySteak, EventHandler: 0}
  - {Id: PvpLoseSteak, EventHandler: 0}
DailyQuestSettings: {UpdatePeriod: 1d}
DailyQuestSet:
  - Quests:
      - {Id: Spin, CountToComplete: 1, Reward: [10 Money, 5 Money], EventHandler: 'events.Type == "CasinoRouletteRollEvent" ? 1 : 0'}
      - {Id: Idle1, CountToComplete: 1, EventHandler: 0}
      - {Id: Idle2, CountToComplete: 1, EventHandler: 0}
      - {Id: Idle3, CountToComplete: 1, EventHandler: 0}

MatchmakingSettings: {ForcedBotBattles: '10, 5'}
BattleSettings:
  MultiplayerMatchRewards: 2 DroneCharge
  MultiplayerMatchBonusReward: 3 RealMoney
  MultiplayerMoneyRewardFormula: starCount * leagueRewardMultiplier * 10.1
  PlaycardExperienceFormula: 1
DronesByGangLevel: [{GangLevel: 1, MaximumQuantity: 3}]
Location: [Yard]
MultiplayerMap: [{Id: Arena, Map: Yard}]
LocationGang: [{Id: Gang1, GangItem: {Type: Gang}}]
LocationMap: [{Id: Docks, RaidRequiredGang: Gang1}]
CampaignChapter: [{Id: Chapter1, LocationMap: Docks}]
Anchors:
  - &mission {Chapter: Chapter1, Map: Yard, Enemies: [{Playcard: Thug, MeleeWeapon: Bat}]}
CampaignMission:
  - {<<: *mission, Id: TutorialMission1, FirstReward: 40 WeaponParts}
  - {<<: *mission, Id: TutorialMission3, RequiredMissions: TutorialMission1, PlaycardExperience: 2, FirstReward: 2 WeaponParts}
  - {<<: *mission, Id: Finale, RequiredMissions: TutorialMission3}
TutorialSettings: {TutorialCampaignMissions: TutorialMission1}
RaidsSettings: {SimultaneousMissionsQuantity: 2}
RaidType: [{Id: Heist, Quantity: 1}]
RaidReward: [{Id: DocksHeist, LocationMapRestriction: Docks, RaidTypeRestriction: Heist, ItemDrop: 9 WeaponParts, TimeToComplete: 30m}]

League:
  - Id: Bronze
    MinScore: 0
    MaxScore: 100
    TrimScore: 20
    FirstEntryRewards: 1 RealMoney
    CaseRewards:
      - {Type: Money, QuantityMin: 10, QuantityMax: 10}
      - {Type: Money, QuantityMin: 5, QuantityMax: 5}
      - {Type: Talent, QuantityMin: 0, QuantityMax: 0}
  - {Id: Silver, MinScore: 100, MaxScore: 200, TrimScore: 150, FirstEntryRewards: 10 RealMoney, MultiplayerRewardMultiplier: 2}
SeasonSettings:
  RequiredGangLevel: 4
  Seasons:
    - {Id: Winter, StartDate: 2026-01-01, FinishDate: 2026-02-01, Leagues: [Bronze, Silver], TopLeague: Silver, TopPlayersCountForSeasonReward: 3, Rewards: 777 Money}

BotSetupTemplate:
  - Id: Rival
    InitialRating: 120
    Car: Cab
    Enemies:
      - {Playcard: Ivan, Level: 2, Weapon: Luger, WeaponModifications: Scope, Talents: Grit, UtilityItem: Grenade, ArmorItem: Vest}
      - {Playcard: Thug, Level: 1, Weapon: Bat}
)";

}  // namespace scorvex::test
