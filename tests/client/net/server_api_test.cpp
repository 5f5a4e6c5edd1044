/*
 * Drives the REST client over loopback HTTP in both directions: the request line, headers and body
 * that a call produces, and the result or failure text that an answer turns into. A test scripts
 * the answer, starts a call, and RequestOf waits for it to succeed and hands back what the server
 * received. The answer stays in place until it is replaced, so one may serve several calls. The
 * RSA test stands apart and uses no server.
 */
#include "base/encoding.h"
#include "base/wire.h"
#include "client/net/rest/device_information.h"
#include "engine/device/device.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/profile_messages.h"
#include "shared/server_api/rsa_keys.h"
#include "tests/client/net/scripted_server.h"

namespace scorvex {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Rest : public test::SessionFixture {
protected:
    // The type need not be the one a call expects: one AuthenticateResponse serves calls of
    // several kinds below.
    template <class T>
    void Reply(T result) {
        server_->Body = ToMessagePack(api::ApiResponse<T>{.Result = std::move(result)});
    }

    /// The request behind a call, once that has succeeded.
    test::ScriptedServer::HttpRequest RequestOf(const Promise<>& call) {
        // The call has already been started here, but the server works inside the engine's frames,
        // so the request has not reached it yet and clearing drops just the older ones.
        server_->Requests.clear();
        EXPECT_EQ(FailureIn(call), "");
        return *std::ranges::find_if(server_->Requests, [](auto& request) { return !request.Headers.Get("Upgrade"); });
    }
};

TEST(RsaKeys, TravelAsBlobsAndRefuseWhatIsNotTheirs) {
    const auto keys = RsaKeyPair::Generate();
    const auto publicBlob = FromBase64(keys.PublicKey), privateBlob = FromBase64(keys.PrivateKey);
    ASSERT_EQ(publicBlob.size(), 148u);
    ASSERT_EQ(privateBlob.size(), 596u);
    // The first 20 bytes are the same for any generated pair. The two kinds differ here in the
    // first byte, 06 or 07, and in the twelfth, 31 or 32.
    EXPECT_EQ(HexConvert::ToHex(publicBlob, 0, 20), "0602000000a40000525341310004000001000100");
    EXPECT_EQ(HexConvert::ToHex(privateBlob, 0, 20), "0702000000a40000525341320004000001000100");

    const auto cipherText = RsaEncrypt(keys.PublicKey, "hello");
    EXPECT_EQ(RsaDecrypt(keys.PrivateKey, cipherText), "aGVsbG8=");
    EXPECT_THROW(RsaDecrypt(keys.PublicKey, cipherText), CryptographicException);
    // After the 20-byte header the public blob has 148 - 20 = 128 bytes, the size of one block. A
    // cipher text of 129 is a byte too long, and a plain text of 118 would leave 10 bytes, fewer
    // than the 11 that PKCS #1 v1.5 padding takes.
    EXPECT_THROW(RsaDecrypt(keys.PrivateKey, ToBase64(Bytes(129, 1))), CryptographicException);
    EXPECT_THROW(RsaEncrypt(keys.PublicKey, Bytes(118)), CryptographicException);
    // Blobs cut to nothing, inside the header, and one byte short of the full 148 must all be
    // refused.
    for (const std::size_t length : {0, 10, 147}) {
        EXPECT_THROW(RsaEncrypt(ToBase64(std::span(publicBlob).first(length)), "hello"), CryptographicException);
    }
}

TEST_F(Rest, AsksAtTheRightAddressesWithValuesEscaped) {
    Reply(api::AuthenticateResponse{.AuthToken = Token, .AccountId = "ann"});
    const auto line = [&](const Promise<>& call) { return RequestOf(call).Line; };
    EXPECT_EQ(line(rest_->GetServerStatus()), "GET /game/api/server/status");
    // Left unescaped, a plus sign in a query is commonly read as a space, so the token would
    // arrive changed.
    EXPECT_EQ(line(rest_->ValidateAuthToken(Token + "+/=")), "GET /game/api/auth/validate?authToken=s3cr3t%2B%2F%3D");
    EXPECT_EQ(line(rest_->DownloadGameData("")), "GET /game/api/gameparameters/gamedata");
    EXPECT_EQ(line(rest_->DownloadGameData("ru")), "GET /game/api/gameparameters/gamedata?language=ru");
    EXPECT_EQ(line(rest_->GetRatings("a&b", "c")), "GET /game/api/rating?seasonId=a%26b&leagueId=c");
    EXPECT_EQ(line(rest_->OkAuthenticate(Token, "7", Token)),
              "POST /game/api/auth/okauthenticate?sessionKey=s3cr3t&userId=7&authSignature=s3cr3t");
    EXPECT_EQ(line(rest_->GpIdTokenAuthenticate(Token)), "POST /game/api/auth/gptokenauthenticate?idToken=s3cr3t");
    EXPECT_THROW(rest_->GetRatings("a", {}), ArgumentNullException);

    Reply(api::AccountResponse{.Account = api::AccountInfo{.LockState = api::AccountLockStateInfo{.Message = "Go"}}});
    const auto lockState = rest_->GetAccountLockState(Token);
    EXPECT_EQ(RequestOf(lockState).Headers.Get("X-Auth-Token"), Token);
    EXPECT_EQ(lockState.GetResult()->Message, "Go");
}

TEST_F(Rest, ExplainsEveryKindOfFailure) {
    const auto complaint = ToMessagePack(api::CreateErrorResponse("Key is not found."));
    // Two million nils, which would be as many values once parsed: far more than any reply holds.
    const auto nils = std::string("\xdd\x00\x20\x00\x00", 5) + std::string(2 << 20, '\xc0');
    // Each row holds the status, the body and a part of the failure text. With 200 the body is
    // parsed as a result, with 300 as an error message, and with 503 even a well-formed complaint
    // is passed over. The byte c0 is MessagePack's nil, a valid value but no result. A "<" is
    // valid too, as the integer 60, so the HTML rows do not fail on their first byte.
    const std::tuple<int, std::string, std::string> cases[] = {
        {200, complaint, "An server-side error occurred: Key is not found."},
        {200, "", "Rest.ServerStatusResponse'. ---> InvalidDataException: Response stream is empty."},
        {200, "\xc0", "An client-side error occurred: Failed to deserialize response as"},
        {200, "<html>", "An client-side error occurred: Failed to deserialize response as"},
        {200, nils, "Rest.ServerStatusResponse'. ---> InvalidDataException: The message holds too many values."},
        {300, complaint, "An server-side error occurred: Key is not found. ---> WebException"},
        {300, "<html>", "An client-side error occurred: Failed to deserialize error message from response."},
        {503, complaint, "An client-side error occurred: Server returned status code 500"},
    };
    for (const auto& [status, body, failure] : cases) {
        server_->Status = status;
        server_->Body = body;
        EXPECT_THAT(FailureIn(rest_->GetServerStatus()), HasSubstr(failure));
    }
    server_->StopListening();
    EXPECT_THAT(FailureIn(rest_->FbAuthenticate(Token)), HasSubstr("There is a network problem."));
}

TEST_F(Rest, RegistersADeviceAndLogsInAgainByItsKey) {
    const test::ScratchFolder folder;
    // With no Device service added yet there is nothing to gather from: the result is null and one
    // log entry is made.
    EXPECT_FALSE(DeviceInformation::GatherDeviceInformation());
    EXPECT_EQ(engine_.TakeLog().size(), 1u);
    engine::Engine::Current().AddService<engine::Device>(engine::DeviceFolders::In(folder / "data"));

    Reply(api::AuthenticateResponse{.AuthToken = Token, .AccountId = "ann"});
    const auto registration = RequestOf(rest_->Register("a+b", "key", DeviceInformation::GatherDeviceInformation()));
    EXPECT_EQ(registration.Line, "POST /game/api/account?rsaPublicKey=a%2Bb&keyId=key");
    EXPECT_EQ(registration.Headers.Get("X-HTTP-Method-Override"), "PUT");
    EXPECT_EQ(registration.Headers.Get("Content-Type"), "application/x-msgpack");
    EXPECT_EQ(ParseMessagePack(registration.Body).Get<ValueMap>().size(), 18u);
    const auto bare = RequestOf(rest_->Register("a", "key", nullptr));
    EXPECT_EQ(bare.Body, "");
    EXPECT_FALSE(bare.Headers.Get("Content-Type"));

    const auto keys = RsaKeyPair::Generate();
    // The token must be valid Base64 to be encrypted as bytes: the six characters of Token and two
    // more make eight, a multiple of four. Decryption gives Base64 again, so the same text comes
    // back.
    Reply(api::EncryptedAuthenticateResponse{.EncryptedAuthToken = RsaEncrypt(keys.PublicKey, FromBase64(Token + "AA")),
                                             .AccountId = "ann",
                                             .ExpirationTime = TimeSpan::FromSeconds(61)});
    const auto login = rest_->RsaAuthenticate("key", keys.PrivateKey);
    EXPECT_EQ(RequestOf(login).Line, "POST /game/api/auth/rsaauthenticate?keyId=key");
    EXPECT_EQ(login.GetResult()->AuthToken, Token + "AA");
    // A token counts as expired ahead of its time: with 61 seconds left it is still good, with 59
    // it is not.
    EXPECT_FALSE(login.GetResult()->IsAuthTokenExpired());
    clock_.Advance(TimeSpan::FromSeconds(2));
    EXPECT_TRUE(login.GetResult()->IsAuthTokenExpired());
}

TEST_F(Rest, LogsInByATokenOnlyWhenTheServerVouchesForIt) {
    Reply(api::AuthTokenValidationResponse{.Reason = "Expired"});
    EXPECT_THAT(FailureIn(rest_->AuthenticateByToken(Token)), EndsWith("token is failed. Reason: Expired"));
    // Being valid is not enough: an answer that names no account fails the login as well.
    Reply(api::AuthTokenValidationResponse{.IsValid = true});
    EXPECT_THAT(FailureIn(rest_->AuthenticateByToken(Token)), HasSubstr("Missing or empty 'AccountId'"));
    Reply(api::AuthTokenValidationResponse{.IsValid = true, .AccountId = "ann"});
    EXPECT_EQ(FailureIn(rest_->AuthenticateByToken(Token)), "");
}

TEST_F(Rest, SendsAnIssueReportInParts) {
    Reply(api::ReportIssueResponse{.IssueId = "4/2"});
    // An empty type is sent as "bug", and an attachment header with an empty value is left out of
    // its part.
    const auto report = rest_->SendIssueReport("me", "", "It broke", {{{{"Name", "log"}, {"Empty", ""}}, {'a', 'b'}}});
    const auto request = RequestOf(report);
    EXPECT_EQ(request.Line, "POST /game/api/issuereport?reporter=me&type=bug");
    const auto type = request.Headers.Get("Content-Type").value();
    ASSERT_THAT(type, testing::MatchesRegex("multipart/mixed; boundary=\"[0-9a-f]{32}\";charset=utf-8"));
    // The boundary is not known beforehand, so it is read back out of the content type: the 32
    // characters after the opening quote.
    EXPECT_EQ(request.Body, Format("--{0}\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nIt%20broke\r\n"
                                   "--{0}\r\nName: log\r\n\r\nab\r\n\r\n--{0}--\r\n\r\n",
                                   type.substr(type.find('"') + 1, 32)));
    EXPECT_THAT(report.GetResult().ToString(), EndsWith("/game/#/issue/4%2F2"));
    // With no description and no attachment there are no parts, and the body starts at the line
    // break before the closing boundary.
    EXPECT_THAT(RequestOf(rest_->SendIssueReport("", "", "")).Body, StartsWith("\r\n--"));
}

/// A report sent before any login is unsigned; after one it carries the login's token, and after the next the newer.
TEST_F(Rest, SignsAnIssueReportWithTheTokenOfTheLatestLogin) {
    const auto tokenOfReport = [&] {
        Reply(api::ReportIssueResponse{.IssueId = "1"});
        return RequestOf(rest_->SendIssueReport("me", "", "It broke")).Headers.Get("X-Auth-Token");
    };
    EXPECT_FALSE(tokenOfReport());
    for (const auto* token : {"first", "second"}) {
        Reply(api::AuthTokenValidationResponse{.IsValid = true, .AccountId = "ann"});
        EXPECT_EQ(FailureIn(rest_->AuthenticateByToken(token)), "");
        EXPECT_EQ(tokenOfReport(), token);
    }
}

}  // namespace
}  // namespace scorvex
