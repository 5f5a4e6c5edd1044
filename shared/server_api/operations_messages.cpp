/*
 * Binds the records of the operations contract to their wire tables and registers them. A table
 * line gives a record's wire namespace and its fields in wire order, and
 * `RegisterOperationsMessages` then adds the records to the set of types it is handed. Some
 * records write their own text, which may reorder or leave out fields without touching the wire. A
 * new record needs its struct, its table line here and its entry in the register list.
 */
#include "shared/server_api/operations_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// This is the wire order and it follows the struct, so a field moved for looks changes the
// contract. The text form below is free to differ.
SCORVEX_MESSAGE(wire_namespace::Rest, AdminAccountInfo, Id, Properties, Credentials, Roles, LockState, CustomState,
                Created, Nickname, Level, Season, League, Score, LastBattleTime, Money, RealMoney, Victories, Defeats,
                ClanName)

std::string AdminAccountInfo::ToString() const {
    // Names the same fields as the table but in another order, with `Nickname` moved up behind
    // `Id` and `CustomState` down behind `Level`. The heading is given by hand and is not the
    // struct's name.
    return Table().FieldsText(
        this, "AccountInfo",
        {"Id", "Nickname", "Properties", "Credentials", "Roles", "LockState", "Created", "Level", "CustomState",
         "Season", "League", "Score", "LastBattleTime", "Money", "RealMoney", "Victories", "Defeats", "ClanName"});
}

SCORVEX_MESSAGE(wire_namespace::Rest, AccountsResponse, Accounts, Total)
SCORVEX_MESSAGE(wire_namespace::Rest, AdminAccountResponse, Account)
SCORVEX_MESSAGE(wire_namespace::Rest, AdminAccountsResponse, Accounts, Total)
SCORVEX_MESSAGE(wire_namespace::Rest, RoomInfo, Id, Type, Description, ConnectedAccountIds, IsDestroyed, IsRemote)
SCORVEX_MESSAGE(wire_namespace::Rest, RoomsResponse, Rooms)
SCORVEX_MESSAGE(wire_namespace::Rest, GameWorldResponse, Value)
SCORVEX_MESSAGE(wire_namespace::Rest, HistoryResponse, Values)
SCORVEX_MESSAGE(wire_namespace::Rest, ItemsResponse, Values)
SCORVEX_MESSAGE(wire_namespace::Rest, ArrayListResponse, Values)

std::string ArrayListResponse::ToString() const {
    // Without a list the text is `ArrayListResponse, Values: <null>`; `TextOf` is called only for
    // a list that is there.
    return "ArrayListResponse, Values: " + (Values ? TextOf(Values) : "<null>");
}

// `SCORVEX_MESSAGE` wraps its names in `SCORVEX_FIELDS` itself, while `SCORVEX_INFO_RECORD` passes
// its arguments on as they are. That is why `LoadTestInfo` in this group spells the wrapper out;
// without it the bare names would reach the table.
SCORVEX_MESSAGE(wire_namespace::Rest, SampledCounter, Category, InstanceId, Time, Value)
SCORVEX_MESSAGE(wire_namespace::Rest, CountersResponse, Counters)
SCORVEX_MESSAGE(wire_namespace::Rest, ServerCommandParameterDescription, Name, Type, TypeCode, IsHidden, IsOptional)
SCORVEX_MESSAGE(wire_namespace::Rest, ServerCommandDescription, DisplayName, Name, Parameters, IsLongRunning)
SCORVEX_MESSAGE(wire_namespace::Rest, ServerCommandsResponse, Commands)
SCORVEX_MESSAGE(wire_namespace::Rest, ServerCommandExecuteResponse, Value)
SCORVEX_MESSAGE(wire_namespace::Rest, BackgroundTaskInfo, Id, DisplayName, Status, Schedule, LastExecutionTime,
                NextExecutionTime, ProgressMessage, ProgressValue, ProgressUpdateTime, LastResult)
SCORVEX_MESSAGE(wire_namespace::Rest, BackgroundTasksResponse, Tasks)
SCORVEX_INFO_RECORD(wire_namespace::Rest, LoadTestInfo,
                    SCORVEX_FIELDS(Id, Type, Status, StartTime, StopTime, TotalRuns, RunningInstances, SuccessfulRuns,
                                   FailedRuns))

std::string LoadTestInfo::ToString() const {
    // Leaves out the running, successful and failed counts, though they are on the wire. The
    // placeholders go by position, so the arguments must stay in the order of the text.
    return Format("Load Test, type: {0}, id: {1}, status: {2}, start: {3}, end: {4}, runs: {5}", Type, Id, Status,
                  StartTime, StopTime, TotalRuns);
}

SCORVEX_MESSAGE(wire_namespace::Rest, LoadTestResponse, LoadTest)
SCORVEX_MESSAGE(wire_namespace::Rest, LoadTestsResponse, LoadTests, Total)
SCORVEX_MESSAGE(wire_namespace::Rest, LoadTestTypesResponse, Types)
SCORVEX_MESSAGE(wire_namespace::Rest, LogEvent, Level, Time, Message, Error, Logger, LoggerFull)
SCORVEX_MESSAGE(wire_namespace::Rest, LogsResponse, Logs)
SCORVEX_MESSAGE(wire_namespace::Statistics, BattleStatisticsInfo, AccountId, WinnerCount, TotalCount, RaidCount)

std::string BattleStatisticsInfo::ToString() const {
    // The total comes before raids and wins here, whereas the wire order starts with
    // `WinnerCount`. The heading is taken from the table, so it follows a rename there.
    return Table().FieldsText(this, Table().Name(), {"AccountId", "TotalCount", "RaidCount", "WinnerCount"});
}

SCORVEX_MESSAGE(wire_namespace::Statistics, ItemStatisticsInfo, AccountId, ItemCount)
SCORVEX_MESSAGE(wire_namespace::Statistics, MoneyStatisticsInfo, AccountId, CurrentCount, CraftCount, BayCount)

std::string MoneyStatisticsInfo::ToString() const {
    // `CurrentCount` is the first count on the wire but the last in the text.
    return Table().FieldsText(this, Table().Name(), {"AccountId", "CraftCount", "BayCount", "CurrentCount"});
}

SCORVEX_MESSAGE(wire_namespace::Statistics, WeaponPartsStatisticsInfo, AccountId, CurrentCount, CraftCount)
SCORVEX_MESSAGE(wire_namespace::Statistics, BattleStatsResponse, StatsInfo)
SCORVEX_MESSAGE(wire_namespace::Statistics, ItemStatsResponse, StatsInfo)
SCORVEX_MESSAGE(wire_namespace::Statistics, WeaponPartsStatsResponse, StatsInfo)
SCORVEX_MESSAGE(wire_namespace::Statistics, CountStatsResponse, counter)
SCORVEX_INFO_RECORD(wire_namespace::Statistics, RaidMissionInfo,
                    SCORVEX_FIELDS(Event, Date, AccountId, Command, Revision, GameTime, GameDataVersion, IsPaying,
                                   InstanceId, ContainerId, Tier, MoneyReward, PlaycardTemplateIds, ItemTemplateIds,
                                   CarTemplateId, Duration, Cooldown))
SCORVEX_MESSAGE(wire_namespace::Statistics, RaidMissionResponse, List)
SCORVEX_INFO_RECORD(wire_namespace::Clustering, cluster::ServerInfo,
                    SCORVEX_FIELDS(ServerId, Location, Roles, Timestamp))

std::string cluster::ServerInfo::ToString() const {
    // Prints `Location` under the label "url" and leaves out `Timestamp`.
    return Format("{0}, roles: {1}, url: {2}", ServerId, Roles, Location);
}

// The records of the nested `cluster` namespace go under `Clustering` on the wire. Requests and
// events get their tables in the same way as responses; what sets them apart is the base type in
// their declaration.
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::JoinClusterResponse, Servers, Mode)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::JoinClusterRequest, Server)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ClusterServerAddedEvent, Server)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ClusterServerRemovedEvent, Server)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ClientSessionStartedEvent, AccountId)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ServerMessageEvent, Message, Countdown)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ServerRemotingMessageEvent, Message)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ServerModeResponse, Mode)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::ShutdownServerRequest, Message, Countdown)
SCORVEX_MESSAGE(wire_namespace::Clustering, cluster::StartServerRequest, Unused)

void RegisterOperationsMessages(WireTypes& types) {
    // Matches the table lines above one for one, so a record that gets a table there needs an
    // entry here. `AccountInfo`, which `AccountsResponse` carries, has no entry because its table
    // is not defined here either.
    types.Add<AdminAccountInfo, AccountsResponse, AdminAccountResponse, AdminAccountsResponse, RoomInfo, RoomsResponse,
              GameWorldResponse, HistoryResponse, ItemsResponse, ArrayListResponse, SampledCounter, CountersResponse,
              ServerCommandParameterDescription, ServerCommandDescription, ServerCommandsResponse,
              ServerCommandExecuteResponse, BackgroundTaskInfo, BackgroundTasksResponse, LoadTestInfo, LoadTestResponse,
              LoadTestsResponse, LoadTestTypesResponse, LogEvent, LogsResponse, BattleStatisticsInfo,
              ItemStatisticsInfo, MoneyStatisticsInfo, WeaponPartsStatisticsInfo, BattleStatsResponse,
              ItemStatsResponse, WeaponPartsStatsResponse, CountStatsResponse, RaidMissionInfo, RaidMissionResponse,
              cluster::ServerInfo, cluster::JoinClusterResponse, cluster::JoinClusterRequest,
              cluster::ClusterServerAddedEvent, cluster::ClusterServerRemovedEvent, cluster::ClientSessionStartedEvent,
              cluster::ServerMessageEvent, cluster::ServerRemotingMessageEvent, cluster::ServerModeResponse,
              cluster::ShutdownServerRequest, cluster::StartServerRequest>();
}

}  // namespace scorvex::api
