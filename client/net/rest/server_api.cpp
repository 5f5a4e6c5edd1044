/*
 * Turns each server operation into one HTTP request and a promise of its outcome. Arguments are
 * checked and paths built before anything is sent; `Get` and `Post` then ask for MessagePack and
 * chain the shared reply decoder. The logins all end in one step, which stores the token under a
 * lock and builds a session around this client; later issue reports carry that token. The game
 * data download alone goes round the decoder and hands on the raw stream.
 */
#include "client/net/rest/server_api.h"

#include "base/encoding.h"
#include "base/guid.h"
#include "base/wire.h"
#include "client/net/rest/api_reply.h"
#include "client/net/session/player_api.h"
#include "engine/device/device.h"
#include "shared/server_api/profile_messages.h"
#include "shared/server_api/rsa_keys.h"

namespace scorvex {
namespace {

using api::AuthenticateResponse;

constexpr auto MessagePack = "application/x-msgpack";

Uri AddressOf(const std::shared_ptr<const IServerSettings>& gameSettings) {
    RequireNotNull(gameSettings, "gameSettings");
    return gameSettings->GetServerAddressOrDefault();
}

/// `path` with a query, every value of which is required.
std::string WithQuery(std::string path, std::initializer_list<std::pair<std::string_view, Text>> parameters) {
    // `std::exchange` gives '?' to the first pair and '&' to those after it, so "s1" and "l2" make
    // "api/rating?seasonId=s1&leagueId=l2". The path passed in must therefore have no query yet.
    // Values are escaped, names are written as they stand.
    char separator = '?';
    for (const auto& [name, value] : parameters) {
        RequireNotNull(value, name);
        path += fmt::format("{}{}={}", std::exchange(separator, '&'), name, EscapeUriData(*value));
    }
    return path;
}

// Lays the report out as multipart text. Each part opens with two dashes and the boundary, then
// come its headers, an empty line and the content; the closing boundary has two more dashes behind
// it. An empty description gets no part at all.
std::string WriteIssueReport(std::string_view boundary, std::string_view description,
                             const std::vector<IssueAttachment>& attachments) {
    std::string body;
    if (!description.empty()) {
        body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\n{}\r\n", boundary,
                            EscapeUriData(description));
    }
    for (const auto& attachment : attachments) {
        body += fmt::format("--{}\r\n", boundary);
        for (const auto& [name, value] : attachment.Headers) {
            // An entry without a name or a value writes no line. The empty line that ends the
            // headers comes from the next step, so a part with no headers keeps its form.
            if (!name.empty() && !value.empty()) body += fmt::format("{}: {}\r\n", name, value);
        }
        // Attachment bytes go in as they are, unlike the description, which is escaped.
        body += fmt::format("\r\n{}\r\n", ByteView(attachment.Content).AsText());
    }
    return body + fmt::format("\r\n--{}--\r\n\r\n", boundary);
}

}  // namespace

// `Settings` is declared before `BaseAddress` and so is filled first. The address has to be read
// from the member, since the parameter has been moved from by then; swapping the two declarations
// would read a pointer that is not yet set.
ServerApi::ServerApi(std::shared_ptr<const IServerSettings> gameSettings)
    : Settings(std::move(gameSettings)), BaseAddress(AddressOf(Settings)) {}

// The decoder runs as a continuation, so a failed request, an empty body and a complaint from the
// server all reach the caller through the promise as a `ServerException`.
template <class ResponseT>
Promise<Shared<ResponseT>> ServerApi::Get(const std::string& path, HttpHeaders headers) const {
    headers.Set("Accept", MessagePack);
    return httpClient_.DownloadAsStream(BaseAddress.Resolve(path), std::move(headers))
        .ContinueWith(ReadMsgPackResponse<ResponseT>);
}

// Works as `Get` does, with a body. The default empty content serves the logins, whose arguments
// are all in the query.
template <class ResponseT>
Promise<Shared<ResponseT>> ServerApi::Post(const std::string& path, Bytes content, HttpHeaders headers,
                                           HttpRequestOptions options) const {
    headers.Set("Accept", MessagePack);
    return httpClient_.UploadAsStream(BaseAddress.Resolve(path), std::move(content), std::move(headers), options)
        .ContinueWith(ReadMsgPackResponse<ResponseT>);
}

Promise<Shared<api::ServerStatusResponse>> ServerApi::GetServerStatus() const {
    return Get<api::ServerStatusResponse>("api/server/status");
}

Promise<Shared<api::AuthTokenValidationResponse>> ServerApi::ValidateAuthToken(const Text& authToken) const {
    return Get<api::AuthTokenValidationResponse>(WithQuery("api/auth/validate", {{"authToken", authToken}}));
}

Promise<ResponseStream> ServerApi::DownloadGameData(const Text& language) const {
    std::string path = "api/gameparameters/gamedata";
    // An absent or empty language leaves the query out, where `WithQuery` would throw on an absent
    // value.
    if (!IsNullOrEmpty(language)) path = WithQuery(path, {{"language", language}});

    HttpHeaders headers;
    for (const auto* format : {"application/json", MessagePack, "application/bson", "text/xml"}) {
        headers.Add("Accept", format);
    }
    headers.Add("Accept-Encoding", "gzip");
    // No decoder is chained here, so failures arrive as the HTTP client gives them, without the
    // change to `ServerException` that `Get` makes.
    return httpClient_.DownloadAsStream(BaseAddress.Resolve(path), headers, HttpRequestOptions::AllowParallelRequests);
}

Promise<Shared<api::RatingsResponse>> ServerApi::GetRatings(const Text& seasonId, const Text& leagueId) const {
    return Get<api::RatingsResponse>(WithQuery("api/rating", {{"seasonId", seasonId}, {"leagueId", leagueId}}));
}

Promise<Shared<api::RatingsResponse>> ServerApi::GetTopLeagueRatingSnapshot() const {
    return Get<api::RatingsResponse>("api/rating/getprevioustop");
}

Promise<Uri> ServerApi::SendIssueReport(std::string reporter, std::string type, std::string_view description,
                                        const std::vector<IssueAttachment>& attachments) const {
    if (reporter.empty()) reporter = engine::Device::DescribeSystem().Name;
    if (type.empty()) type = "bug";

    // The same boundary must stand in the body and in "Content-Type", or the parts cannot be told
    // apart. A fresh Guid makes a clash with the attached content next to impossible.
    const auto boundary = Guid::NewGuid().ToString("N");
    const auto body = WriteIssueReport(boundary, description, attachments);
    HttpHeaders headers{{"Content-Type", "multipart/mixed; boundary=\"" + boundary + "\";charset=utf-8"},
                        {"Content-Length", std::to_string(body.size())},
                        {"Accept-Encoding", "gzip"}};
    // The lock lasts for the whole `if` statement, the `Add` included, so a login that ends on
    // another thread cannot change the token while it is read. With no token stored the header is
    // left out.
    if (const std::lock_guard lock(tokenMutex_); !authToken_.empty()) headers.Add("X-Auth-Token", authToken_);
    return Post<api::ReportIssueResponse>(WithQuery("api/issuereport", {{"reporter", reporter}, {"type", type}}),
                                          ByteView(body).ToBytes(), headers, HttpRequestOptions::AllowParallelRequests)
        .ContinueWith([base = BaseAddress](const auto& reply) {
            // An id of "42" gives the fragment "#/issue/42" on the base address. `base` is a copy,
            // so this step does not need the client to be still alive.
            return base.Resolve("#/issue/" + EscapeUriData(Dereference(reply.GetResult()->IssueId)));
        });
}

// The account is chosen by the token passed in, which need not be the one stored by the latest
// login.
Promise<Shared<api::AccountLockStateInfo>> ServerApi::GetAccountLockState(const Text& authToken) const {
    RequireNotNull(authToken, "authToken");
    return Get<api::AccountResponse>("api/account", {{"X-Auth-Token", *authToken}}).ContinueWith([](const auto& reply) {
        return reply.GetResult()->Account->LockState;
    });
}

// The private key stays here: only `keyId` goes to the server, which answers with an encrypted
// token. Decrypting it gives the same kind of response as the other logins, ready for the shared
// last step.
ServerApi::SessionPromise ServerApi::RsaAuthenticate(const Text& keyId, const Text& privateKey) {
    const auto path = WithQuery("api/auth/rsaauthenticate", {{"keyId", keyId}});
    // Checked before the request goes out, so that an absent key throws from this call and not
    // through the promise.
    RequireNotNull(privateKey, "privateKey");
    // The lambda holds its own copy of the key, as the caller's text may be gone when the reply
    // comes.
    const auto decrypt =
        [key = *privateKey](
            const Promise<Shared<api::EncryptedAuthenticateResponse>>& reply) -> Shared<AuthenticateResponse> {
        const auto& encrypted = *reply.GetResult();
        RequireNotNull(encrypted.EncryptedAuthToken, "encryptedBase64String");
        return AuthenticateResponse{.AuthToken = RsaDecrypt(key, *encrypted.EncryptedAuthToken),
                                    .AccountId = encrypted.AccountId,
                                    .ExpirationTime = encrypted.ExpirationTime};
    };
    return FinishAuthentication(Post<api::EncryptedAuthenticateResponse>(path).ContinueWith(decrypt));
}

ServerApi::SessionPromise ServerApi::AuthenticateByToken(const Text& authToken) {
    const auto accept =
        [authToken](const Promise<Shared<api::AuthTokenValidationResponse>>& reply) -> Shared<AuthenticateResponse> {
        const auto& validation = *reply.GetResult();
        // A refusal comes as an ordinary reply, so it is turned into a failure here, before the
        // token can be stored or a session built.
        if (!validation.IsValid) {
            throw AuthenticationException("Validation of authentication token is failed. Reason: " +
                                          validation.Reason.value_or(""));
        }
        return AuthenticateResponse{
            .AuthToken = authToken, .AccountId = validation.AccountId, .ExpirationTime = validation.ExpirationTime};
    };
    return FinishAuthentication(ValidateAuthToken(authToken).ContinueWith(accept));
}

ServerApi::SessionPromise ServerApi::VkAuthenticate(const Text& authKey, const Text& viewerId) {
    return LogIn(WithQuery("api/auth/vkauthenticate", {{"authKey", authKey}, {"viewerId", viewerId}}));
}

ServerApi::SessionPromise ServerApi::FbAuthenticate(const Text& oAuthToken) {
    return LogIn(WithQuery("api/auth/fbauthenticate", {{"oAuthToken", oAuthToken}}));
}

ServerApi::SessionPromise ServerApi::QoAuthenticate(const Text& accessToken) {
    return LogIn(WithQuery("api/auth/qoauthenticate", {{"accessToken", accessToken}}));
}

ServerApi::SessionPromise ServerApi::OkAuthenticate(const Text& sessionKey, const Text& userId,
                                                    const Text& authSignature) {
    return LogIn(WithQuery("api/auth/okauthenticate",
                           {{"sessionKey", sessionKey}, {"userId", userId}, {"authSignature", authSignature}}));
}

ServerApi::SessionPromise ServerApi::GpIdTokenAuthenticate(const Text& idToken) {
    return LogIn(WithQuery("api/auth/gptokenauthenticate", {{"idToken", idToken}}));
}

ServerApi::SessionPromise ServerApi::AgcAuthenticate(const Text& appleGameCenterUser) {
    return LogIn(WithQuery("api/auth/agcauthenticate", {{"appleGameCenterUser", appleGameCenterUser}}));
}

ServerApi::SessionPromise ServerApi::Register(const Text& rsaPublicKey, const Text& keyId,
                                              const Shared<ValueMap>& deviceParams) {
    const auto path = WithQuery("api/account", {{"rsaPublicKey", rsaPublicKey}, {"keyId", keyId}});
    HttpHeaders headers{{"X-HTTP-Method-Override", "PUT"}};
    // Without device parameters both the body and its "Content-Type" are left out, so a device
    // whose information could not be gathered can still send its registration.
    if (deviceParams) headers.Add("Content-Type", MessagePack);
    const auto body = deviceParams ? ToMessagePack(*deviceParams) : "";
    return FinishAuthentication(Post<AuthenticateResponse>(path, ByteView(body).ToBytes(), headers));
}

// The common way of the logins whose reply is already an `AuthenticateResponse` and needs no
// conversion.
ServerApi::SessionPromise ServerApi::LogIn(const std::string& path) {
    return FinishAuthentication(Post<AuthenticateResponse>(path));
}

// The continuation holds a shared pointer to this client, which keeps it alive until the reply is
// handled and is then passed to the session.
ServerApi::SessionPromise ServerApi::FinishAuthentication(const Promise<Shared<AuthenticateResponse>>& authPromise) {
    return authPromise.ContinueWith(
        [self = shared_from_this()](const Promise<Shared<AuthenticateResponse>>& reply) -> Shared<PlayerApi> {
            RequireNotNull(reply.GetResult(), "authenticateResponse");
            // A reply without a token leaves the former one in place. When logins overlap, the
            // reply handled last decides which token stays.
            if (const auto& token = reply.GetResult()->AuthToken) {
                const std::lock_guard lock(self->tokenMutex_);
                self->authToken_ = *token;
            }
            // The lock has ended with the block above, so the session's constructor can call back
            // into this client without a deadlock.
            return std::make_shared<PlayerApi>(self, *reply.GetResult());
        });
}

}  // namespace scorvex
