#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "client/net/http/http_client.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex {

class PlayerApi;

namespace api {
struct RatingsResponse;
}

/// What the network layer needs of the game's settings. Each fails when no address is set.
class IServerSettings {
public:
    virtual ~IServerSettings() = default;
    virtual std::string GetServerAddressOrDefault() const = 0;
    virtual std::string GetServerWebSocketAddressOrDefault() const = 0;
};

/// The server does not accept a stored token.
class AuthenticationException final : public Exception {
public:
    using Exception::Exception;
};

/// One part of an issue report.
struct IssueAttachment {
    HttpHeaders Headers;
    Bytes Content;
};

/// The REST client of the game server. Make it with `std::make_shared`: the sessions that it opens share it.
/// An absent argument throws at once; every other failure comes through the promise. Nothing is retried.
class ServerApi final : public std::enable_shared_from_this<ServerApi> {
public:
    using SessionPromise = Promise<Shared<PlayerApi>>;

    explicit ServerApi(std::shared_ptr<const IServerSettings> gameSettings);

    const std::shared_ptr<const IServerSettings> Settings;
    const Uri BaseAddress;

    Promise<Shared<api::ServerStatusResponse>> GetServerStatus() const;
    Promise<Shared<api::AuthTokenValidationResponse>> ValidateAuthToken(const Text& authToken) const;
    /// The document as it comes, in whichever format its "Content-Type" names.
    Promise<ResponseStream> DownloadGameData(const Text& language = {}) const;
    Promise<Shared<api::RatingsResponse>> GetRatings(const Text& seasonId, const Text& leagueId) const;
    Promise<Shared<api::RatingsResponse>> GetTopLeagueRatingSnapshot() const;
    /// Gives the address of the issue in the server's web pages. The reporter is the machine unless one is named.
    /// Once a login has succeeded, the report carries its token, so that the server counts it against the player's own
    /// quota.
    Promise<Uri> SendIssueReport(std::string reporter, std::string type, std::string_view description,
                                 const std::vector<IssueAttachment>& attachments = {}) const;
    Promise<Shared<api::AccountLockStateInfo>> GetAccountLockState(const Text& authToken) const;

    // Logins. Each gives a new session, which starts to connect at once and ends with its last holder.

    SessionPromise RsaAuthenticate(const Text& keyId, const Text& privateKey);
    SessionPromise AuthenticateByToken(const Text& authToken);
    SessionPromise VkAuthenticate(const Text& authKey, const Text& viewerId);
    SessionPromise FbAuthenticate(const Text& oAuthToken);
    SessionPromise QoAuthenticate(const Text& accessToken);
    SessionPromise OkAuthenticate(const Text& sessionKey, const Text& userId, const Text& authSignature);
    SessionPromise GpIdTokenAuthenticate(const Text& idToken);
    SessionPromise AgcAuthenticate(const Text& appleGameCenterUser);
    /// Opens a new account for a device's key.
    SessionPromise Register(const Text& rsaPublicKey, const Text& keyId, const Shared<ValueMap>& deviceParams);

private:
    template <class ResponseT>
    Promise<Shared<ResponseT>> Get(const std::string& path, HttpHeaders headers = {}) const;
    template <class ResponseT>
    Promise<Shared<ResponseT>> Post(const std::string& path, Bytes content = {}, HttpHeaders headers = {},
                                    HttpRequestOptions options = {}) const;
    SessionPromise LogIn(const std::string& path);
    SessionPromise FinishAuthentication(const Promise<Shared<api::AuthenticateResponse>>& authPromise);

    /// The token of the latest login, which may end on another thread.
    mutable std::mutex tokenMutex_;
    std::string authToken_;

    HttpClient httpClient_;
};

}  // namespace scorvex
