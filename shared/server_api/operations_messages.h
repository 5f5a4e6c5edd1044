/*
 * Declares plain data records whose behaviour is limited to a static table and, for a few, a text
 * form of their own. Responses derive from `IResponse`, requests name their reply through
 * `IRequestFor`, and events derive from `IEvent`; records without a base are the items that those
 * messages carry. Nested records and lists are held through `Shared` and `SharedList`, so a reader
 * must expect them to be missing as well as empty. Changing, moving or renaming a field here goes
 * together with its table line.
 */
#pragma once

#include "shared/server_api/account_messages.h"
#include "shared/server_api/message.h"
#include "shared/server_api/web_api_messages.h"
#include "shared/world/snapshot.h"

// What the server's tools and its cluster exchange. The client neither sends nor reads these; they complete the
// contract.
namespace scorvex::api {

// Administration.

struct AdminAccountInfo {
    Text Id;
    Shared<ValueMap> Properties;
    SharedList<CredentialsInfo> Credentials;
    SharedList<std::string> Roles;
    Shared<AccountLockStateInfo> LockState;
    Shared<ValueMap> CustomState;
    DateTime Created;
    Text Nickname;
    std::int32_t Level = 0;
    Text Season;
    Text League;
    std::int32_t Score = 0;
    // A bare integer where `Created` is a `DateTime`, so the two cannot be compared as they stand.
    std::int64_t LastBattleTime = 0;
    std::int32_t Money = 0;
    std::int32_t RealMoney = 0;
    std::int32_t Victories = 0;
    std::int32_t Defeats = 0;
    Text ClanName;

    std::string ToString() const;
    static const RecordType& Table();
};

struct AccountsResponse : IResponse {
    SharedList<AccountInfo> Accounts;
    // Sent as a number of its own; nothing here ties it to the length of `Accounts`.
    std::int64_t Total = 0;
    static const RecordType& Table();
};

struct AdminAccountResponse : IResponse {
    Shared<AdminAccountInfo> Account;
    static const RecordType& Table();
};

struct AdminAccountsResponse : IResponse {
    SharedList<AdminAccountInfo> Accounts;
    std::int64_t Total = 0;
    static const RecordType& Table();
};

struct RoomInfo {
    Text Id;
    Text Type;
    Text Description;
    SharedList<std::string> ConnectedAccountIds;
    bool IsDestroyed = false;
    bool IsRemote = false;
    static const RecordType& Table();
};

struct RoomsResponse : IResponse {
    SharedList<RoomInfo> Rooms;
    static const RecordType& Table();
};

struct GameWorldResponse : IResponse {
    Shared<SerializableGameWorld> Value;
    static const RecordType& Table();
};

struct HistoryResponse : IResponse {
    // The entries are maps without a fixed set of fields, so a reader must check which keys and
    // kinds of value are there.
    SharedList<ValueMap> Values;
    static const RecordType& Table();
};

/// Item templates in groups. They stay untyped, because only a loaded `GameData` can make its records.
struct ItemsResponse : IResponse {
    Shared<Dictionary<std::string, ValueList>> Values;
    static const RecordType& Table();
};

struct ArrayListResponse : IResponse {
    SharedList<Text> Values;

    std::string ToString() const;
    static const RecordType& Table();
};

// Running the server.

struct SampledCounter {
    Text Category;
    Text InstanceId;
    DateTime Time;
    double Value = 0;
    static const RecordType& Table();
};

struct CountersResponse : IResponse {
    SharedList<SampledCounter> Counters;
    static const RecordType& Table();
};

// The numbers are those of .NET's `TypeCode`, which leaves out 17. Counting from 0 brings
// `DateTime` to 16, so `String` needs its explicit 18 or it would become 17. Names such as
// `DateTime` do not clash with the types, as the enum is scoped.
enum class TypeCode : std::int32_t {
    Empty,
    Object,
    DBNull,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Decimal,
    DateTime,
    String = 18
};
SCORVEX_ENUM(TypeCode, Empty, Object, DBNull, Boolean, Char, SByte, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64,
             Single, Double, Decimal, DateTime, String)

struct ServerCommandParameterDescription {
    Text Name;
    Text Type;
    // The type is written with `api::` because the field has the same name, and a bare name may
    // not change its meaning within a struct. The default is `Empty`, which is 0.
    api::TypeCode TypeCode{};
    bool IsHidden = false;
    bool IsOptional = false;
    static const RecordType& Table();
};

struct ServerCommandDescription {
    Text DisplayName;
    Text Name;
    SharedList<ServerCommandParameterDescription> Parameters;
    bool IsLongRunning = false;
    static const RecordType& Table();
};

struct ServerCommandsResponse : IResponse {
    SharedList<ServerCommandDescription> Commands;
    static const RecordType& Table();
};

struct ServerCommandExecuteResponse : IResponse {
    // Qualified because the field shares the type's name. `BackgroundTaskInfo` has no field called
    // `Value` and can use the short form.
    scorvex::Value Value;
    static const RecordType& Table();
};

struct BackgroundTaskInfo {
    Text Id;
    Text DisplayName;
    Text Status;
    Text Schedule;
    DateTime LastExecutionTime;
    DateTime NextExecutionTime;
    Text ProgressMessage;
    float ProgressValue = 0;
    DateTime ProgressUpdateTime;
    Value LastResult;
    static const RecordType& Table();
};

struct BackgroundTasksResponse : IResponse {
    SharedList<BackgroundTaskInfo> Tasks;
    static const RecordType& Table();
};

// The macro below repeats the names, so a new status goes into both lists, and at the end, or the
// numbers after it shift. A default-made `LoadTestInfo` is `Stopped`, which is 0.
enum class LoadTestStatus : std::int32_t { Stopped, Saturation, Running, Complete, Broken };
SCORVEX_ENUM(LoadTestStatus, Stopped, Saturation, Running, Complete, Broken)

struct LoadTestInfo {
    Text Id;
    Text Type;
    LoadTestStatus Status{};
    DateTime StartTime;
    DateTime StopTime;
    // The four counts are set independently; nothing here makes the total the sum of the others.
    std::int64_t TotalRuns = 0;
    std::int64_t RunningInstances = 0;
    std::int64_t SuccessfulRuns = 0;
    std::int64_t FailedRuns = 0;

    std::string ToString() const;
    static const RecordType& Table();
};

struct LoadTestResponse : IResponse {
    Shared<LoadTestInfo> LoadTest;
    static const RecordType& Table();
};

struct LoadTestsResponse : IResponse {
    SharedList<LoadTestInfo> LoadTests;
    std::int64_t Total = 0;
    static const RecordType& Table();
};

struct LoadTestTypesResponse : IResponse {
    SharedList<std::string> Types;
    static const RecordType& Table();
};

struct LogEvent {
    Text Level;
    // A text, unlike the `DateTime` in `SampledCounter`, so it has to be parsed before it can be
    // used as a time.
    Text Time;
    Text Message;
    Text Error;
    Text Logger;
    Text LoggerFull;
    static const RecordType& Table();
};

struct LogsResponse : IResponse {
    SharedList<LogEvent> Logs;
    static const RecordType& Table();
};

// Statistics.

struct BattleStatisticsInfo {
    Text AccountId;
    std::int64_t WinnerCount = 0;
    std::int64_t TotalCount = 0;
    std::int64_t RaidCount = 0;

    std::string ToString() const;
    static const RecordType& Table();
};

struct ItemStatisticsInfo {
    Text AccountId;
    std::int64_t ItemCount = 0;
    static const RecordType& Table();
};

struct MoneyStatisticsInfo {
    Text AccountId;
    std::int64_t CurrentCount = 0;
    std::int64_t CraftCount = 0;
    std::int64_t BayCount = 0;

    std::string ToString() const;
    static const RecordType& Table();
};

struct WeaponPartsStatisticsInfo {
    Text AccountId;
    std::int64_t CurrentCount = 0;
    std::int64_t CraftCount = 0;
    static const RecordType& Table();
};

struct BattleStatsResponse : IResponse {
    Shared<BattleStatisticsInfo> StatsInfo;
    static const RecordType& Table();
};

struct ItemStatsResponse : IResponse {
    Shared<ItemStatisticsInfo> StatsInfo;
    static const RecordType& Table();
};

struct WeaponPartsStatsResponse : IResponse {
    Shared<WeaponPartsStatisticsInfo> StatsInfo;
    static const RecordType& Table();
};

struct CountStatsResponse : IResponse {
    // The lower-case initial stays, because field names belong to the wire contract and the table
    // line uses this very name.
    std::int64_t counter = 0;
    static const RecordType& Table();
};

struct RaidMissionInfo {
    Text Event;
    DateTime Date;
    Text AccountId;
    Text Command;
    Text Revision;
    std::int64_t GameTime = 0;
    Text GameDataVersion;
    bool IsPaying = false;
    Text InstanceId;
    Text ContainerId;
    std::int32_t Tier = 0;
    std::int32_t MoneyReward = 0;
    SharedList<std::string> PlaycardTemplateIds;
    SharedList<std::string> ItemTemplateIds;
    Text CarTemplateId;
    // This and `Cooldown` are bare integers, not `TimeSpan` like the countdowns of the cluster
    // messages, so the type does not tell their unit.
    std::int64_t Duration = 0;
    std::int64_t Cooldown = 0;
    static const RecordType& Table();
};

struct RaidMissionResponse : IResponse {
    SharedList<RaidMissionInfo> List;
    static const RecordType& Table();
};

namespace cluster {

// `ServerInfo` does not use this enum; its `Roles` are a `ServerRole`.
enum class ClusterRole : std::int32_t { None, Master, Slave };
SCORVEX_ENUM(ClusterRole, None, Master, Slave)

/// `Location` is the server's address.
struct ServerInfo {
    Text ServerId;
    Text Location;
    ServerRole Roles{};
    DateTime Timestamp;

    std::string ToString() const;
    static const RecordType& Table();
};

struct JoinClusterResponse : IResponse {
    SharedList<ServerInfo> Servers;
    ServerMode Mode{};
    static const RecordType& Table();
};

// The template argument fixes the reply type: `JoinClusterRequest::Response` is
// `JoinClusterResponse`.
struct JoinClusterRequest : IRequestFor<JoinClusterResponse> {
    Shared<ServerInfo> Server;
    static const RecordType& Table();
};

struct ClusterServerAddedEvent : IEvent {
    Shared<ServerInfo> Server;
    static const RecordType& Table();
};

// Carries the whole description, but a `ServerInfo` equals only itself, so a decoded copy does not
// match the one received when the server was added. A receiver has to find the server by
// `ServerId`.
struct ClusterServerRemovedEvent : IEvent {
    Shared<ServerInfo> Server;
    static const RecordType& Table();
};

struct ClientSessionStartedEvent : IEvent {
    Text AccountId;
    static const RecordType& Table();
};

struct ServerMessageEvent : IEvent {
    Text Message;
    TimeSpan Countdown;
    static const RecordType& Table();
};

struct ServerRemotingMessageEvent : IEvent {
    // A map of untyped values, unlike the text of the same name in `ServerMessageEvent`.
    Shared<ValueMap> Message;
    static const RecordType& Table();
};

struct ServerModeResponse : IResponse {
    ServerMode Mode{};
    static const RecordType& Table();
};

struct ShutdownServerRequest : IRequestFor<ServerModeResponse> {
    Text Message;
    TimeSpan Countdown;
    static const RecordType& Table();
};

struct StartServerRequest : IRequestFor<ServerModeResponse> {
    // The record's sole field. It is listed in the table, so dropping it would change the record's
    // wire form.
    std::int32_t Unused = 0;
    static const RecordType& Table();
};

}  // namespace cluster

void RegisterOperationsMessages(WireTypes& types);

}  // namespace scorvex::api
