/*
 * Fixes the wire form, text form and equality of the messages exchanged with the server. Records
 * are written with their full class name under _type, and a reader given MessageTypes() uses it to
 * rebuild the right class inside an AnyRecord. Responses are created from the request they answer,
 * and REST replies are turned into either a result or an error. The expected keys and strings are
 * exact, since a change to a name or to the order of members alters what is sent or printed.
 */
#include <gmock/gmock.h>

#include "base/wire.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/clan_messages.h"
#include "shared/server_api/message_registry.h"
#include "shared/server_api/operations_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/server_exception.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex::api {
namespace {

TEST(Messages, EnvelopeHasShortKeysAndCarriesItsContentsClass) {
    const MessageEnvelope request{
        .Number = 3, .Destination = "Rooms", .Content = AnyRecord(JoinRoomRequest{.RoomId = "A"})};
    // The envelope's members go out under short keys, while the content keeps its full member
    // names and a _type of its own.
    EXPECT_EQ(ToJson(request),
              R"({"_type":"Vantrel.Scorvex.Server.Api.Channels.MessageEnvelope, Vantrel.Scorvex","n":3,"rt":0,)"
              R"("ds":"Rooms","tp":0,"c":{"_type":"Vantrel.Scorvex.Server.Api.Channels.JoinRoomRequest, )"
              R"(Vantrel.Scorvex","RoomId":"A"}})");
    // The content is declared without a class, so the reader needs the registry to find
    // JoinRoomRequest by its _type.
    EXPECT_EQ(FromMessagePack<MessageEnvelope>(ToMessagePack(request), &MessageTypes()).ToString(),
              "Request(3)->Rooms, JoinRoomRequest, RoomId: A");

    // The response carries the request's number in ResponseToNumber. Its own Number stays 0 and
    // its destination stays empty.
    const auto response = request.CreateResponse(SuccessResponse::Successful);
    EXPECT_EQ(response.ToString(), "Response(0)->, SuccessResponse, Success: True");
    EXPECT_EQ(response.ResponseToNumber, 3);
    // A response cannot be answered in turn. The default envelope is refused as well: it has the
    // same type as the request above but was given no number to refer to.
    EXPECT_THROW(response.CreateResponse(ErrorResponse{}), InvalidOperationException);
    EXPECT_THROW(MessageEnvelope{}.CreateResponse(ErrorResponse{}), InvalidOperationException);
}

// Two pairs of records share a short name across namespaces. If the registry went by the short
// name, one of a pair would be read back as the other and the comparison would fail.
TEST(Messages, RecordsOfOneNameStayApart) {
    for (const AnyRecord& record :
         std::initializer_list<AnyRecord>{player_room::GameWorldUpdateEvent{}, battle_room::GameWorldUpdateEvent{},
                                          ServerMessageEvent{}, cluster::ServerMessageEvent{}}) {
        const auto read = FromMessagePack<AnyRecord>(ToMessagePack(record), &MessageTypes());
        EXPECT_EQ(read, record);
        EXPECT_TRUE(read.Is<scorvex::IEvent>());
    }
}

// Both request classes take the same WorldUpdateLink as a base, which is why one link value can
// initialise either of them.
TEST(Messages, BothRoomsSendALinkOfTheChainInOneOrderUnderTheirOwnNames) {
    const WorldUpdateLink link{.FromRevision = "a", .ToRevision = "b", .GameTime = TimeSpan::FromSeconds(2)};
    const AnyRecord player(player_room::GameWorldUpdateRequest{{}, link});
    const AnyRecord battle(battle_room::GameWorldUpdateRequest{{}, link});
    for (const AnyRecord& record : {player, battle}) {
        const Value wire = ParseMessagePack(ToMessagePack(record));
        // Comparing vectors checks the order as well as the names. Command is written although the
        // link leaves it unset.
        EXPECT_EQ(wire.Get<ValueMap>().Keys(),
                  (std::vector<std::string>{"_type", "FromRevision", "ToRevision", "GameTime", "Command"}));
        EXPECT_EQ(FromMessagePack<AnyRecord>(ToMessagePack(record), &MessageTypes()), record);
    }
    // The members are identical here, so the difference lies in the class name under _type.
    EXPECT_NE(ToJson(player), ToJson(battle));
}

TEST(Messages, PrivateClanInfoExtendsThePublicOne) {
    // Checks the exact sequence of keys, so a member added, dropped or moved in either the public
    // or the private class shows up.
    EXPECT_EQ(ParseMessagePack(ToMessagePack(PrivateClanInfo{})).Get<ValueMap>().Keys(),
              (std::vector<std::string>{"_type", "id", "nm", "dsc", "pic", "ct", "mc", "mcs", "sc", "membs", "owns",
                                        "offs", "invs"}));
}

// Text forms tend to end up in logs. The token is planted both in a plain member and in property
// maps, because the maps could leak it through their values.
TEST(Messages, TextFormsKeepSecretsOut) {
    const ValueMap secret{{"oAuthToken", "hunter2"}};
    for (const AnyRecord& record : std::initializer_list<AnyRecord>{
             AuthenticateResponse{.AuthToken = "hunter2"}, WebApiRequest{.Parameters = secret, .Content = secret},
             CredentialsInfo{.Properties = secret}, AccountInfo{.Properties = secret}}) {
        EXPECT_FALSE(Contains(record.ToString(), "hunter2")) << record.ToString();
    }
}

TEST(Messages, RestReplyIsAResultOrAnError) {
    // An error reply is read as the reply to a call that expected SuccessResponse, and the error
    // still comes out as an ErrorResponse.
    const auto failed = FromMessagePack<ApiResponse<SuccessResponse>>(ToMessagePack(CreateErrorResponse("No")));
    EXPECT_EQ(failed.ToChannelResponse().Get<ErrorResponse>().Message, "No");
    const auto passed = ApiResponse<PromoCodeResponse>::Create(PromoCodeResponse{}, "");
    EXPECT_TRUE(passed.ToChannelResponse().Is<PromoCodeResponse>());
}

TEST(Messages, RecordsPrintTheirMembersInTheirOwnOrder) {
    // Some records replace the usual list of members with a form of their own: the lock state
    // begins with its status and has no class name, and an issue report names its attachments by
    // file name alone. AuthenticateResponse leaves out its token. An unset element inside a list
    // prints as nothing, while an unset list prints <null>.
    const std::pair<AnyRecord, std::string> cases[] = {
        {AuthTokenValidationResponse{},
         "AuthTokenValidationResponse, IsValid: False, Reason: , AccountId: , ExpirationTime: 00:00:00"},
        {AuthenticateResponse{.AuthToken = "t", .AccountId = "a", .ExpirationTime = TimeSpan::FromSeconds(1)},
         "AuthenticateResponse, AccountId: a, ExpirationTime: 00:00:01"},
        {AccountInfo{.Id = "a"},
         "AccountInfo, Id: a, Properties: , Credentials: , Roles: , LockState: , Created: 01/01/0001 00:00:00, "
         "CustomState: "},
        {AccountLockStateInfo{.Status = AccountLockStatus::Banned, .Message = "Cheat"},
         "Banned, till: 01/01/0001 00:00:00, by: <none>, Cheat"},
        {ArrayListResponse{.Values = std::vector<Text>{"a", {}, "c"}}, "ArrayListResponse, Values: a, , c"},
        {ArrayListResponse{}, "ArrayListResponse, Values: <null>"},
        {IssueReportInfo{
             .Id = "7",
             .Type = IssueReportType::Question,
             .Description = "Why?",
             .Attachments = std::vector<IssueReportAttachmentInfo>{{.FileName = "a.txt"}, {.FileName = "b.png"}}},
         "7, reporter: , type: Question, attachments: a.txt, b.png, created: 01/01/0001 00:00:00, Why?"},
        {IssueReportAttachmentInfo{.Id = "1", .FileName = "a.txt", .Size = 3, .MediaType = "text/plain"},
         "1, name: a.txt, size: 3, media type: text/plain"},
        {LoadTestInfo{.Id = "9", .Type = "login", .Status = LoadTestStatus::Running, .TotalRuns = 4},
         "Load Test, type: login, id: 9, status: Running, start: 01/01/0001 00:00:00, end: 01/01/0001 00:00:00, "
         "runs: 4"},
    };
    for (const auto& [record, text] : cases) EXPECT_EQ(record.ToString(), text);
    // The admin record prints under the name AccountInfo and places its members among the
    // inherited ones: Nickname follows Id, and Level precedes CustomState. StartsWith leaves the
    // text after "Season: " open.
    EXPECT_THAT(AnyRecord(AdminAccountInfo{.Id = "a", .Nickname = "Ann", .Level = 3}).ToString(),
                testing::StartsWith("AccountInfo, Id: a, Nickname: Ann, Properties: , Credentials: , Roles: , "
                                    "LockState: , Created: 01/01/0001 00:00:00, Level: 3, CustomState: , Season: "));
}

TEST(Messages, RecordsAreEqualByMembersButCollectionsByIdentity) {
    // An empty list is enough for the test: two separate empty lists have equal contents but are
    // different objects.
    const SharedList<CredentialsInfo> credentials = std::vector<CredentialsInfo>{};
    // The account is nested one level down, so the comparison must go through the inner record to
    // reach the list.
    const auto account = [](SharedList<CredentialsInfo> list) {
        return AnyRecord(AccountResponse{.Account = AccountInfo{.Id = "a", .Credentials = std::move(list)}});
    };
    EXPECT_EQ(account(credentials), account(credentials));
    EXPECT_NE(account(credentials), account(std::vector<CredentialsInfo>{}));
    // The two print under the same name and have the same Id, so the class itself must take part
    // in equality.
    EXPECT_NE(AnyRecord(AccountInfo{.Id = "a"}), AnyRecord(AdminAccountInfo{.Id = "a"}));

    const auto issues = SharedList<IssueReportInfo>(std::vector<IssueReportInfo>{});
    EXPECT_EQ(AnyRecord(IssueReportsResponse{.Issues = issues, .Total = 1}),
              AnyRecord(IssueReportsResponse{.Issues = issues, .Total = 1}));
    EXPECT_NE(AnyRecord(AccountsResponse{.Total = 1}), AnyRecord(AccountsResponse{.Total = 2}));

    // Six different classes give 0 here, so the class adds nothing to the hash, and equality has
    // to tell such records apart. A JoinResult of Success hashes like an unset member, while the
    // Error below does not.
    for (const AnyRecord& unset : std::initializer_list<AnyRecord>{
             AccountResponse{}, AuthTokenValidationResponse{}, ClanCreateResponse{}, BackgroundTaskInfo{},
             AdminAccountInfo{}, ClanJoinResponse{.JoinResult = ClanJoinResult::Success}}) {
        EXPECT_EQ(unset.GetHashCode(), 0) << unset.ToString();
    }
    EXPECT_NE(AnyRecord(ClanCreateResponse{.CreationResult = ClanCreationResult::Error}).GetHashCode(), 0);
}

TEST(Messages, ARequestWithoutParametersCarriesUnused) {
    // A request with no parameters still writes one key besides _type, so the map is not reduced
    // to the class name.
    EXPECT_EQ(ParseMessagePack(ToMessagePack(BattleRoomRequest{})).Get<ValueMap>().Keys(),
              (std::vector<std::string>{"_type", "Unused"}));
}

TEST(ServerException, TellsTheSideAndEndsInOnePeriod) {
    // The period is added when the text lacks one, as with "Lost", and not doubled when the text
    // already has it. An absent message is replaced by a default sentence.
    EXPECT_EQ(ServerException("Lost").Message(), "An client-side error occurred: Lost.");
    EXPECT_EQ(ServerException::Mean("Key is not found.").Message(), "An server-side error occurred: Key is not found.");
    EXPECT_EQ(ServerException(ServerErrorSeverity::Unimportant, std::nullopt).Message(),
              "An server-side error occurred: No actual message is specified.");
}

}  // namespace
}  // namespace scorvex::api
