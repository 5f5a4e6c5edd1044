/*
 * Describes the battle room's records to the wire format and registers them. The world state and
 * update records are qualified with battle_room because the player room has records of the same
 * names. RegisterBattleRoomMessages has to list a type for it to be registered; defining its table
 * does not do that.
 */
#include "shared/server_api/battle_room_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// GameWorldUpdateRequest declares no fields of its own, so the four named for it are inherited.
// The matching event differs: it carries Timestamp and UpdatedAt in place of GameTime.
SCORVEX_MESSAGE(wire_namespace::BattleRoom, battle_room::GameWorldStateRequest, LastKnownRevision, IsInitialization)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, battle_room::GameWorldStateEvent, GameWorld, GameTime, IsCheatsEnabled)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, battle_room::GameWorldUpdateRequest, FromRevision, ToRevision, GameTime,
                Command)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, battle_room::GameWorldUpdateEvent, FromRevision, ToRevision, Timestamp,
                UpdatedAt, Command)
SCORVEX_INFO_RECORD(wire_namespace::BattleRoom, SquadInfo, SCORVEX_FIELD(PlaycardTemplateId).OnWire("pti"),
                    SCORVEX_FIELD(SkinTemplateId).OnWire("sti"), SCORVEX_FIELD(Level).OnWire("lv"),
                    SCORVEX_FIELD(UtilityTemplateId).OnWire("uti"), SCORVEX_FIELD(AmmoTemplateId).OnWire("amti"),
                    SCORVEX_FIELD(ArmorTemplateId).OnWire("arti"))

std::string SquadInfo::ToString() const { return Format("{0} {1}", PlaycardTemplateId, SkinTemplateId); }

// SquadInfo here is the member, a list of the records described above, and not the type of the
// same name.
SCORVEX_MESSAGE(wire_namespace::BattleRoom, OpponentInfo, AccountId, Name, ClanId, Team, SquadInfo, CarTemplateId,
                Score)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, BattleInitializationEvent, MissionTemplateId, Opponents)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, BattleHeartbeatEvent, WorldRevision, GameTime, ServerTime,
                TimeTillForcedEndOfTurn, TimeTillEndOfTurn)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, BattleResolutionEvent, WinningTeam, VictoryType)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, BattlePlayerConnectionEvent, PlayerAccountId)
SCORVEX_MESSAGE(wire_namespace::BattleRoom, BattlePlayerDisconnectionEvent, PlayerAccountId)

void RegisterBattleRoomMessages(WireTypes& types) {
    // Nested records such as SquadInfo and OpponentInfo are registered along with the messages
    // that carry them.
    types.Add<battle_room::GameWorldStateRequest, battle_room::GameWorldStateEvent, battle_room::GameWorldUpdateRequest,
              battle_room::GameWorldUpdateEvent, SquadInfo, OpponentInfo, BattleInitializationEvent,
              BattleHeartbeatEvent, BattleResolutionEvent, BattlePlayerConnectionEvent,
              BattlePlayerDisconnectionEvent>();
}

}  // namespace scorvex::api
