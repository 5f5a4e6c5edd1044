/*
 * Builds one set of wire types on the first call and hands out the same constant reference from
 * then on. Message groups add their classes through their own register functions, so a new class
 * in a group is registered there, not here.
 */
#include "shared/server_api/message_registry.h"

#include "base/wire.h"
#include "shared/commands/strategy/strategy_commands.h"
#include "shared/commands/tactical/tactical_commands.h"
#include "shared/events/player_events.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/channel_messages.h"
#include "shared/server_api/clan_messages.h"
#include "shared/server_api/matchmaker_messages.h"
#include "shared/server_api/operations_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/profile_messages.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex::api {

const WireTypes& MessageTypes() {
    // A local static is built once even when several threads make the first call together. The
    // lambda lets the set be filled step by step and still end up const.
    static const WireTypes all = [] {
        WireTypes types;
        types.Add<SuccessResponse>();
        RegisterChannelMessages(types);
        RegisterPlayerRoomMessages(types);
        RegisterBattleRoomMessages(types);
        RegisterMatchmakerMessages(types);
        RegisterClanMessages(types);
        RegisterAccountMessages(types);
        RegisterProfileMessages(types);
        RegisterWebApiMessages(types);
        RegisterOperationsMessages(types);

        RegisterWorldRecords(types);
        RegisterStrategyCommands(types);
        RegisterTacticalCommands(types);
        // The only game events that travel, as the content of notifications.
        types.Add<PlayerLeagueChangedEvent, PlayerSeasonCanceledEvent, PlayerSeasonFinishedEvent, PlayerAwardedEvent>();
        return types;
    }();
    return all;
}

}  // namespace scorvex::api
