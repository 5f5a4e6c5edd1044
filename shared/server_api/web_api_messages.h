/*
 * Declares what a client learns about the server, a generic envelope for web API calls, and the
 * records for promo codes and issue reports. WebApiRequest names WebApiResponse as its reply type,
 * while the other responses here have no matching request beside them. Content whose type varies
 * is held as Value, and the remaining fields have fixed types.
 */
#pragma once

#include "base/version.h"
#include "shared/server_api/message.h"

// The server's status, web API calls made over the channel, promo codes and issue reports.
namespace scorvex::api {

enum class ServerMode : std::int32_t { Initializing, Maintenance, Running, ShuttingDown, Disabled };
SCORVEX_ENUM(ServerMode, Initializing, Maintenance, Running, ShuttingDown, Disabled)

enum class ServerRole : std::int32_t {
    BattleHost = 1,
    PlayerHost = 2,
    ClanHost = 4,
    Matchmaker = 8,
    TestRunner = 16,
    StatisticsProcessor = 32,
    ClusterMaster = 64,
    ClusterSlave = 128,
    // The sum of the first four roles, 1 + 2 + 4 + 8. The test runner, statistics and cluster
    // roles lie outside it and have to be added by name.
    Default = 15
};
SCORVEX_FLAGS(ServerRole, BattleHost, PlayerHost, ClanHost, Matchmaker, TestRunner, StatisticsProcessor, ClusterMaster,
              ClusterSlave, Default)

/// Decides whether the client may play: `Mode` must be `Running`, and `CodeHash` the client's own.
struct ServerStatusResponse : IResponse {
    Text ServerId;
    // The type is written with its namespace because the member has the same name and would hide
    // it inside the struct. The next member needs this as well.
    std::optional<scorvex::Version> Version;
    std::optional<scorvex::Version> GameDataVersion;
    Text GameDataHash;
    Text CodeHash;
    Text CodeCommitHash;
    Text CodeOrigin;
    DateTime BuildTime;
    // Starts at 0, which is no role at all and not the same as Default.
    ServerRole Roles{};
    // Starts as Initializing, the enum's first value, so a status that was never filled in doesn't
    // pass for a running server.
    ServerMode Mode{};
    static const RecordType& Table();
};

struct WebApiResponse : IResponse {
    Value Content;
    static const RecordType& Table();
};

/// Calls an action of the controller that the envelope is addressed to. The reply is the action's own record.
struct WebApiRequest : IRequestFor<WebApiResponse> {
    Text Method;
    Text Action;
    Shared<ValueMap> Parameters;
    Value Content;
    Text ContentType;
    static const RecordType& Table();
};

struct PromoCodeResponse : IResponse {
    Text PromoCode;
    static const RecordType& Table();
};

struct PromoCodesResponse : IResponse {
    // The entries are loosely typed, unlike the plain text in PromoCodeResponse, so a reader must
    // check what each one holds.
    SharedList<Value> Codes;
    static const RecordType& Table();
};

enum class IssueReportType : std::int32_t { Bug, NewFeature, Improvement, Question, SupportEmail };
SCORVEX_ENUM(IssueReportType, Bug, NewFeature, Improvement, Question, SupportEmail)

struct ReportIssueResponse : IResponse {
    Text IssueId;
    static const RecordType& Table();
};

struct IssueReportAttachmentInfo {
    Text Id;
    Text FileName;
    std::int32_t Size = 0;
    Text MediaType;

    std::string ToString() const;
    static const RecordType& Table();
};

struct IssueReportInfo {
    Text Id;
    Text ReporterEmail;
    IssueReportType Type{};
    Text Description;
    // May be null, which ToString prints as no attachments. Other code that walks the list needs
    // the same test.
    SharedList<IssueReportAttachmentInfo> Attachments;
    DateTime CreationDate;

    std::string ToString() const;
    static const RecordType& Table();
};

struct IssueReportResponse : IResponse {
    Shared<IssueReportInfo> Issue;
    static const RecordType& Table();
};

struct IssueReportsResponse : IResponse {
    SharedList<IssueReportInfo> Issues;
    // A count of its own, 64 bits wide, which need not equal the length of Issues.
    std::int64_t Total = 0;
    static const RecordType& Table();
};

void RegisterWebApiMessages(WireTypes& types);

}  // namespace scorvex::api
