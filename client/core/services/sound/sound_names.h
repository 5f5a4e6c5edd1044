/*
 * Lists the sound events as enums, one for each section, so that code can name a sound without
 * writing a string. A caller passes a member through EnumName, and the resulting text, together
 * with a section, becomes the path under which the manager looks the event up. Renaming a member
 * therefore changes which event is found, although the code still compiles. A name may stand in
 * two lists: LossMusic and WinMusic are both in SoundEventUi and SoundEventMusic, and the enum
 * type tells PlaySound which section is meant. Types without such an overload need their section
 * passed beside the name.
 */
#pragma once

#include "base/enums.h"

/// The name of a member is the name of its sound event. Game data and animations use them, misspellings and all.
namespace scorvex::sound {

// The one list of names goes both to the enum and to SCORVEX_ENUM, so the two cannot differ in
// members or order, and a new sound is added in one place. The names are passed bare, without
// values, which makes the members count up from 0: in SurfaceType, Body is 0, Ground 1 and Metal
// 2. Because `enum class` scopes its members, the same name can be used by several lists in this
// namespace. A list needs at least one name. The macro is undefined at the end of the header, so
// files that include it cannot use it.
#define SCORVEX_SOUND_EVENTS(E, ...) \
    enum class E { __VA_ARGS__ };    \
    SCORVEX_ENUM(E, __VA_ARGS__)

/// Section UI.
SCORVEX_SOUND_EVENTS(SoundEventUi, Animations_Roulette, ArrowButtonClick, BattleEndTurnFailClick, BoardClickAccept,
                     CasinoRouletteGetReward, Click_AmmunitionSelected, Click_AmmunitionSelectedEnd,
                     Click_AmmunitionSelectedStart, Click_BankStart, Click_BoardClick, Click_BoardClick_01,
                     Click_BoardClick_02, Click_BuyFail, Click_BuyFailItem, Click_DestroyItem, Click_Info,
                     Click_SearchFight, ClickAndEvent_BuySuccessfully, ClickAndEvent_Successfully, ClickApproved,
                     ClickGrid, Contact_Touching, DragAndClick_Change, DragItemStart, DragPlaycardStart,
                     Event_BattleEnemyTurn, Event_BattleMyTurn, Event_BoardClickDown, Event_StartFight,
                     GarageFlipCarClick, Inaccessibility, ApproveTarget, BattleTargetClick, levelUpIntro, levelUpNumber,
                     levelUpNumberAway, levelUpScoreCount, levelUpScoreZoomOut, RenouncementTarget, UiTalentsArmory,
                     LossMusic, MapDailyQuestClick, PlayCardLevelUp, PlayerLevelUp, RewardAddItem, ShopItemChoise,
                     TalentsExchangeButtonSuccessful, UiCasesFailToOpenCase, UiCasesFinishOpenCase, UiCasesOpenCase,
                     WinMusic)

/// Section Animations.
SCORVEX_SOUND_EVENTS(SoundEventAnimation, AbilityAirBallStart, AbilityAugieAnt, AbilityBitStart, AbilityBobmerEnd,
                     AbilityBobmerStart, AbilityCannibal, AbilityChainEnd, AbilityChainStart, AbilityConsumable_Defusal,
                     AbilityConsumable_Grenade, AbilityConsumable_GrenadeWhoosh, AbilityConsumable_Trap, AbilityDouble,
                     AbilityElectroshockStrat, AbilityFlame, AbilityFlamethrowerStart, AbilityFlareGunEnd,
                     AbilityFlareGunStrat, AbilityFreezeStrat, AbilityGas, AbilityGreenFlash, AbilityKnockout,
                     AbilityLauncherEnd, AbilityLauncherStart, AbilityMineEnd, AbilityMineStart, AbilityMolotovStart,
                     AbilityPrunk, AbilityPrunkBodyFall, AbilityRedFlash, AbilitySwordStart, AbilitySyringeStart,
                     AbilityVampireStart, AbilityWhipEnd, AbilityWhipFull, AbilityWhipStart, FootstepsShot,
                     FootstepsShotRun, AugieantSaladEnd, AugieantSaladStart, DuzezOdudezora, CoalSelfyBurn,
                     CoalSelfyStart, PigzbySmoke, PigzbySmokeStart, ZoriRivavo3shot, Ghost, JoeBarber2knifes,
                     WhitelnchrExplosion, WhitelnchrFire, WhitelnchrStart, PlaycardEquipWeapon, PlaycardUnequipWeapon,
                     ReloadAK, ReloadGlock, ReloadHeavyMachineGun, ReloadMachingun, ReloadShotgun_FireReload,
                     ReloadShotgun_Reload, ReloadSniper)

/// Section Speech.
SCORVEX_SOUND_EVENTS(SoundEventSpeech, IdleFuck, IdleLegsRelax, IdlePhoneTalk, IdlePochesalNogu, IdleShitOnshoes,
                     IdleSlapAss, IdleTalk1, IdleTalk2, IdleTalk3, IdleTalk4, IdleTalk5, IdleTalk6, IdleTalk7,
                     IdleTalk8, FightDeath, SpeechAction_Steps_AB, SpeechReaction_Death, SpeechReaction_Hit_AB,
                     SpeechReaction_ShotStart_AB, SpeechRegenVamp, SpeechVictory)

/// Section WeaponShoot.
SCORVEX_SOUND_EVENTS(SoundEventWeaponShot, Blunt, Edged, Explosions_Hit, Explosions_Whoosh, HeavyMachineGun, MachineGun,
                     Pistol, Shotgun, SniperRifle, Unarmed)

/// Section Music. A draw has no music, so `DrawMusic` never plays.
SCORVEX_SOUND_EVENTS(SoundEventMusic, BattleMusic, CityMusic, DrawMusic, LossMusic, WinMusic)

/// Section Hits.
SCORVEX_SOUND_EVENTS(SurfaceType, Body, Ground, Metal, Rock, Wood)

/// Section Ambient. A location names its own.
SCORVEX_SOUND_EVENTS(AmbientEvent, AMBCityStart, Bridge_map, BuildingSite_map, CarDump_map, Cemetery_map,
                     CemeteryOfAircraft_map, ChinaTown_map, Comics, Greenhouse_map, Laundry_map, MovieSet_map,
                     NightClub_map, PoliseStation_map, Sawmill_map, Ship_map, Skate_park_map, Slaughterhouse_map,
                     Smeltery_map, Ui_CarScreen, Ui_Casino)

#undef SCORVEX_SOUND_EVENTS

}  // namespace scorvex::sound
