/*
 * Declares the records that keep the players of a battle in step. A client asks for the world with
 * GameWorldStateRequest, whose typed reply is just a SuccessResponse; the world itself is carried
 * by GameWorldStateEvent. Changes travel as a command that leads from one revision to the next,
 * and the remaining events tell of the opponents, the clock, connections and the outcome.
 */
#pragma once

#include "shared/commands/command.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/server_api/message.h"
#include "shared/server_api/world_update.h"
#include "shared/world/snapshot.h"
#include "shared/world/team_id.h"

// What travels in a battle's room.
namespace scorvex::api {

// The player room has records of the same names.

namespace battle_room {

struct GameWorldStateRequest : IRequestFor<SuccessResponse> {
    Text LastKnownRevision;
    bool IsInitialization = false;
    static const RecordType& Table();
};

struct GameWorldStateEvent : IEvent {
    Shared<SerializableGameWorld> GameWorld;
    TimeSpan GameTime;
    bool IsCheatsEnabled = false;
    static const RecordType& Table();
};

// The revisions, game time and command come from the bases, so a change to WorldUpdateLink changes
// this message too.
struct GameWorldUpdateRequest : IRequestFor<SuccessResponse>, WorldUpdateLink {
    static const RecordType& Table();
};

struct GameWorldUpdateEvent : IEvent {
    Text FromRevision;
    Text ToRevision;
    TimeSpan Timestamp;
    DateTime UpdatedAt;
    // Qualified because the member has the name of its type; unqualified, the name would change
    // meaning inside the struct.
    Shared<scorvex::Command> Command;
    static const RecordType& Table();
};

}  // namespace battle_room

/// One fighter of a squad, as the loading screen shows it.
struct SquadInfo {
    Text PlaycardTemplateId;
    Text SkinTemplateId;
    std::int32_t Level = 0;
    Text UtilityTemplateId;
    Text AmmoTemplateId;
    Text ArmorTemplateId;

    std::string ToString() const;
    static const RecordType& Table();
};

struct OpponentInfo {
    Text AccountId;
    Text Name;
    Text ClanId;
    TeamId Team{};
    // Qualified with api for the same reason as Command above.
    SharedList<api::SquadInfo> SquadInfo;
    Text CarTemplateId;
    std::int32_t Score = 0;
    static const RecordType& Table();
};

struct BattleInitializationEvent : IEvent {
    Text MissionTemplateId;
    SharedList<OpponentInfo> Opponents;
    static const RecordType& Table();
};

struct BattleHeartbeatEvent : IEvent {
    Text WorldRevision;
    TimeSpan GameTime;
    DateTime ServerTime;
    // Both turn limits are spans still to run, not points in time, unlike ServerTime.
    TimeSpan TimeTillForcedEndOfTurn;
    TimeSpan TimeTillEndOfTurn;
    static const RecordType& Table();
};

struct BattleResolutionEvent : IEvent {
    TeamId WinningTeam{};
    MissionVictoryType VictoryType{};
    static const RecordType& Table();
};

struct BattlePlayerConnectionEvent : IEvent {
    Text PlayerAccountId;
    static const RecordType& Table();
};

struct BattlePlayerDisconnectionEvent : IEvent {
    Text PlayerAccountId;
    static const RecordType& Table();
};

void RegisterBattleRoomMessages(WireTypes& types);

}  // namespace scorvex::api
