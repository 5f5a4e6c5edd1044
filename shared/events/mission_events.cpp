/*
 * Defines the record tables for battles, from the squad's departure to the totals at the end. The
 * events for sending, starting and cancelling derive from `IEvent`, while those for completion,
 * stars, kills and utility use are tracked, so renaming their fields would break formulas that
 * read them.
 */
#include "shared/events/mission_events.h"

namespace scorvex {

// List stored fields only. `CampaignMissionCompletedEvent` and `BattleCompletedEvent` compute
// `IsVictory()` from `CompletionStatus`, so it is missing from their lists, but `BattleKillEvent`
// stores `IsVictory` as a field.
SCORVEX_RECORD(CarTakenToBattleEvent, MapId, CarTemplateId)
SCORVEX_RECORD(PlaycardTakenToBattleEvent, MapId, PlaycardTemplateId)
SCORVEX_RECORD(ItemTakenToBattleEvent, MapId, ItemTemplateId)
SCORVEX_RECORD(CampaignMissionStartedEvent, CampaignMissionId, BattleRoomId, PlaycardCount, ItemsCount,
               PlaycardTemplateIds, ItemTemplateIds, CarTemplateId)
SCORVEX_RECORD(CampaignMissionCanceledEvent, CampaignMissionId, BattleRoomId)
SCORVEX_RECORD(CampaignMissionCompletedEvent, CampaignMissionId, CampaignChapterId, BattleRoomId, CompletionStatus,
               VictoryType)
SCORVEX_RECORD(MultiplayerMatchStartedEvent, MapId, BattleRoomId, PlaycardCount, ItemsCount, PlaycardTemplateIds,
               ItemTemplateIds, CarTemplateId)
SCORVEX_RECORD(MultiplayerMatchCanceledEvent, MapId, BattleRoomId)
SCORVEX_RECORD(MultiplayerMatchCompletedEvent, MapId, BattleRoomId, CompletionStatus, VictoryType)
SCORVEX_RECORD(MultiplayerMatchBonusRewardReceivedEvent, Reward)
SCORVEX_RECORD(StarsEarnedEvent, OldStars, NewStart, Delta)
SCORVEX_RECORD(BattleCompletedEvent, MapId, BattleRoomId, CompletionStatus, Reward, TurnNumber, RoundNumber, Stars,
               LostPlaycards, KilledPlaycards, AttacksMade, StepsMade, VictoryType)
SCORVEX_RECORD(BattleKillEvent, IsVictory, PlaycardTemplateId, PlaycardWeaponType, VictimTemplateId, VictimWeaponType,
               VictimIsStuff, IsTeamKill, KillWeaponTemplateId, KillUtilityItemTemplateId, KillAbilityTemplateId)
SCORVEX_RECORD(BattleUtilityItemUsedEvent, PlaycardTemplateId, UtilityItemTemplateId, UseCount)

}  // namespace scorvex
