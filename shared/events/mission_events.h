#pragma once

// Battles as the city sees them: who is sent, and what comes of it. A `MapId` may be a campaign mission's id.

#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"

namespace scorvex {

/// The squad's car leaves for a battle.
struct CarTakenToBattleEvent final : IEvent {
    Text MapId;
    Text CarTemplateId;
    static const RecordType& Table();
};

/// One playcard leaves for a battle.
struct PlaycardTakenToBattleEvent final : IEvent {
    Text MapId;
    Text PlaycardTemplateId;
    static const RecordType& Table();
};

/// One equipped item leaves for a battle.
struct ItemTakenToBattleEvent final : IEvent {
    Text MapId;
    Text ItemTemplateId;
    static const RecordType& Table();
};

/// A campaign battle began; `CarTemplateId` is absent without a car.
struct CampaignMissionStartedEvent final : IEvent {
    Text CampaignMissionId;
    Text BattleRoomId;
    std::int32_t PlaycardCount = 0;
    std::int32_t ItemsCount = 0;
    SharedList<std::string> PlaycardTemplateIds;
    SharedList<std::string> ItemTemplateIds;
    Text CarTemplateId;
    static const RecordType& Table();
};

/// A campaign battle was called off.
struct CampaignMissionCanceledEvent final : IEvent {
    Text CampaignMissionId;
    Text BattleRoomId;
    static const RecordType& Table();
};

/// A campaign battle ended, won or not.
struct CampaignMissionCompletedEvent final : ITrackedEvent {
    Text CampaignMissionId;
    Text CampaignChapterId;
    Text BattleRoomId;
    MissionCompletionStatus CompletionStatus{};
    MissionVictoryType VictoryType{};

    bool IsVictory() const { return CompletionStatus == MissionCompletionStatus::Victory; }
    static const RecordType& Table();
};

/// A match began; `CarTemplateId` is absent without a car.
struct MultiplayerMatchStartedEvent final : IEvent {
    Text MapId;
    Text BattleRoomId;
    std::int32_t PlaycardCount = 0;
    std::int32_t ItemsCount = 0;
    SharedList<std::string> PlaycardTemplateIds;
    SharedList<std::string> ItemTemplateIds;
    Text CarTemplateId;
    static const RecordType& Table();
};

/// A match was called off.
struct MultiplayerMatchCanceledEvent final : IEvent {
    Text MapId;
    Text BattleRoomId;
    static const RecordType& Table();
};

/// A match ended, won or not.
struct MultiplayerMatchCompletedEvent final : ITrackedEvent {
    Text MapId;
    Text BattleRoomId;
    MissionCompletionStatus CompletionStatus{};
    MissionVictoryType VictoryType{};
    static const RecordType& Table();
};

/// The player collected the bonus of a match.
struct MultiplayerMatchBonusRewardReceivedEvent final : IEvent {
    Shared<ItemsWithQuantity> Reward;
    static const RecordType& Table();
};

/// A match earned stars. `NewStart` is the new count; the game data's formulas spell it so.
struct StarsEarnedEvent final : ITrackedEvent {
    std::int32_t OldStars = 0;
    std::int32_t NewStart = 0;
    std::int32_t Delta = 0;
    static const RecordType& Table();
};

/// The totals of any battle. `Reward` is absent after a drawn campaign mission.
struct BattleCompletedEvent final : ITrackedEvent {
    Text MapId;
    Text BattleRoomId;
    MissionCompletionStatus CompletionStatus{};
    Shared<ItemsWithQuantity> Reward;
    std::int32_t TurnNumber = 0;
    std::int32_t RoundNumber = 0;
    std::int32_t Stars = 0;
    std::int32_t LostPlaycards = 0;
    std::int32_t KilledPlaycards = 0;
    std::int32_t AttacksMade = 0;
    std::int32_t StepsMade = 0;
    MissionVictoryType VictoryType{};

    bool IsVictory() const { return CompletionStatus == MissionCompletionStatus::Victory; }
    /// Goes by the prefix that the ids of multiplayer maps share, misspelt as it is.
    bool IsMultiplayerMatch() const { return StartsWithIgnoreCase(OrEmpty(MapId), "Mutiplayer"); }
    static const RecordType& Table();
};

/// One playcard or placed object that a playcard of the player destroyed in the battle just ended.
struct BattleKillEvent final : ITrackedEvent {
    bool IsVictory = false;
    Text PlaycardTemplateId;
    WeaponType PlaycardWeaponType{};
    Text VictimTemplateId;
    WeaponType VictimWeaponType{};
    bool VictimIsStuff = false;
    bool IsTeamKill = false;
    Text KillWeaponTemplateId;
    Text KillUtilityItemTemplateId;
    Text KillAbilityTemplateId;
    static const RecordType& Table();
};

/// How often a playcard used its utility item in the battle just ended.
struct BattleUtilityItemUsedEvent final : ITrackedEvent {
    Text PlaycardTemplateId;
    Text UtilityItemTemplateId;
    std::int32_t UseCount = 0;
    static const RecordType& Table();
};

}  // namespace scorvex
