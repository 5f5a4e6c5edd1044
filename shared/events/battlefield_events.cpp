/*
 * Lists the record fields for what happens on the battlefield outside single values: teams and
 * turns, spawning, equipment, movement, death, overwatch and summons.
 */
#include "shared/events/battlefield_events.h"

namespace scorvex {

// `EndOfTurnEvent` names both the side that finishes and the one that follows, so the handover can
// be read from one record. `NpcIsSpawnedEvent` has no position of its own, but shares `PlaycardId`
// with `PlaycardIsSpawnedEvent`, which has one. The four overwatch records all carry
// `AttackAbilityTemplateId`; only the triggered one adds a target and its position. `SummonId`
// appears in both the spawned and the lost record, which lets the two be paired.
SCORVEX_RECORD(TeamIsCreatedEvent, Team, HasFirstTurn)
SCORVEX_RECORD(TeamHasSurrenderedEvent, Team, AlivePlaycardsCount, DeadPlaycardsCount, TurnNumber, IsAiControlled)
SCORVEX_RECORD(EndOfTurnEvent, CurrentPlaycardId, CurrentTeam, NextPlaycardId, NextTeam, UnusedActionPoints,
               NewTurnNumber, NewRoundNumber)
SCORVEX_RECORD(EntityTurnSkippedEvent, Entity, Reason)
SCORVEX_RECORD(PlaycardIsSpawnedEvent, PlaycardId, PlaycardTemplateId, Team, Position, AbilityTemplateIds)
SCORVEX_RECORD(NpcIsSpawnedEvent, PlaycardId, PlaycardTemplateId, NpcTemplateId, Team)
SCORVEX_RECORD(StuffIsSpawnedEvent, StuffId, StuffTemplateId, Team, Position, AbilityTemplateIds)
SCORVEX_RECORD(GridCellStateChangedEvent, CellPosition, OldState, NewState)
SCORVEX_RECORD(WeaponIsEquipedEvent, Weapon, WeaponModificationIds)
SCORVEX_RECORD(UtilityItemIsEquipedEvent, Item)
SCORVEX_RECORD(AmmoItemIsEquipedEvent, Item)
SCORVEX_RECORD(ArmorItemIsEquipedEvent, Item)
SCORVEX_RECORD(EquipmentBonusesAppledEvent, Item)
SCORVEX_RECORD(EntityHasMovedEvent, Entity, Mover, OldPosition, NewPosition, Path, MovementType)
SCORVEX_RECORD(EntityHasDiedEvent, Entity, DamageSource)
SCORVEX_RECORD(EntityLostArmorEvent, Entity, DamageSource)
SCORVEX_RECORD(EntityOverwatchStartedEvent, Entity, AttackAbilityTemplateId)
SCORVEX_RECORD(EntityOverwatchEndedEvent, Entity, AttackAbilityTemplateId)
SCORVEX_RECORD(EntityOverwatchInterruptedEvent, Entity, InterruptionSource, AttackAbilityTemplateId)
SCORVEX_RECORD(EntityOverwatchTriggeredEvent, Entity, Target, TargetPosition, AttackAbilityTemplateId)
SCORVEX_RECORD(EntitySummonSpawnedEvent, Entity, SpawnSource, SummonId, SummonTemplateId)
SCORVEX_RECORD(EntitySummonLostEvent, Entity, LoseSource, SummonId, SummonTemplateId)

}  // namespace scorvex
