#include <gtest/gtest.h>

#include "base/wire.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/message_registry.h"
#include "shared/server_api/operations_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/server_exception.h"

namespace scorvex::api {
namespace {

TEST(Messages, EnvelopeHasShortKeysAndCarriesItsContentsClass) {
    const MessageEnvelope request{
        .Number = 3, .Destination = "Rooms", .Content = AnyRecord(JoinRoomRequest{.RoomId = "A"})};
    EXPECT_EQ(ToJson(request),
              R"({"_type":"Vantrel.Scorvex.Server.Api.Channels.MessageEnvelope, Vantrel.Scorvex","n":3,"rt":0,)"
              R"("ds":"Rooms","tp":0,"c":{"_type":"Vantrel.Scorvex.Server.Api.Channels.JoinRoomRequest, )"
              R"(Vantrel.Scorvex","RoomId":"A"}})");
    EXPECT_EQ(FromMessagePack<MessageEnvelope>(ToMessagePack(request), &MessageTypes()).ToString(),
              "Request(3)->Rooms, JoinRoomRequest, RoomId: A");

    const auto response = request.CreateResponse(SuccessResponse::Successful);
    EXPECT_EQ(response.ToString(), "Response(0)->, SuccessResponse, Success: True");
    EXPECT_EQ(response.ResponseToNumber, 3);
    EXPECT_THROW(response.CreateResponse(ErrorResponse{}), InvalidOperationException);
    EXPECT_THROW(MessageEnvelope{}.CreateResponse(ErrorResponse{}), InvalidOperationException);
}

TEST(Messages, RecordsOfOneNameStayApart) {
    for (const AnyRecord& record :
         std::initializer_list<AnyRecord>{player_room::GameWorldUpdateEvent{}, battle_room::GameWorldUpdateEvent{},
                                          ServerMessageEvent{}, cluster::ServerMessageEvent{}}) {
        const auto read = FromMessagePack<AnyRecord>(ToMessagePack(record), &MessageTypes());
        EXPECT_EQ(read, record);
        EXPECT_TRUE(read.Is<scorvex::IEvent>());
    }
}

TEST(Messages, BothRoomsSendALinkOfTheChainInOneOrderUnderTheirOwnNames) {
    const WorldUpdateLink link{.FromRevision = "a", .ToRevision = "b", .GameTime = TimeSpan::FromSeconds(2)};
    const AnyRecord player(player_room::GameWorldUpdateRequest{{}, link});
    const AnyRecord battle(battle_room::GameWorldUpdateRequest{{}, link});
    for (const AnyRecord& record : {player, battle}) {
        const Value wire = ParseMessagePack(ToMessagePack(record));
        EXPECT_EQ(wire.Get<ValueMap>().Keys(),
                  (std::vector<std::string>{"_type", "FromRevision", "ToRevision", "GameTime", "Command"}));
        EXPECT_EQ(FromMessagePack<AnyRecord>(ToMessagePack(record), &MessageTypes()), record);
    }
    EXPECT_NE(ToJson(player), ToJson(battle));
}

TEST(Messages, PrivateClanInfoExtendsThePublicOne) {
    EXPECT_EQ(ParseMessagePack(ToMessagePack(PrivateClanInfo{})).Get<ValueMap>().Keys(),
              (std::vector<std::string>{"_type", "id", "nm", "dsc", "pic", "ct", "mc", "mcs", "sc", "membs", "owns",
                                        "offs", "invs"}));
}

TEST(Messages, TextFormsKeepSecretsOut) {
    const ValueMap secret{{"oAuthToken", "hunter2"}};
    for (const AnyRecord& record : std::initializer_list<AnyRecord>{
             AuthenticateResponse{.AuthToken = "hunter2"}, WebApiRequest{.Parameters = secret, .Content = secret},
             CredentialsInfo{.Properties = secret}, AccountInfo{.Properties = secret}}) {
        EXPECT_FALSE(Contains(record.ToString(), "hunter2")) << record.ToString();
    }
}

TEST(Messages, RestReplyIsAResultOrAnError) {
    const auto failed = FromMessagePack<ApiResponse<SuccessResponse>>(ToMessagePack(CreateErrorResponse("No")));
    EXPECT_EQ(failed.ToChannelResponse().Get<ErrorResponse>().Message, "No");
    const ApiResponse<PromoCodeResponse> passed{.Message = "", .Result = PromoCodeResponse{}};
    EXPECT_TRUE(passed.ToChannelResponse().Is<PromoCodeResponse>());
}

TEST(ServerException, TellsTheSideAndEndsInOnePeriod) {
    EXPECT_EQ(ServerException("Lost").Message(), "An client-side error occurred: Lost.");
    EXPECT_EQ(ServerException::Mean("Key is not found.").Message(), "An server-side error occurred: Key is not found.");
    EXPECT_EQ(ServerException(ServerErrorSeverity::Unimportant, std::nullopt).Message(),
              "An server-side error occurred: No actual message is specified.");
}

}  // namespace
}  // namespace scorvex::api
