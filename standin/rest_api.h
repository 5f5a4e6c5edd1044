#pragma once

#include <deque>

#include "shared/server_api/web_api_messages.h"
#include "standin/game/player.h"
#include "standin/server.h"
#include "standin/storage/issue_reports.h"

namespace scorvex::standin {

/// The answer to every kind of social sign-in. The client reads "is not found" as "there is no such account".
inline constexpr const char* NoSocialSignIn = "The sign-in service is not found on a local server.";

/// Throws unless a token can be encrypted for the key, and at a cost near that of the client's own keys.
void RequireUsable(const DeviceKey& key);

/// Plain HTTP: the status, the game data, logins, ratings, issue reports, purchases and delivered files.
class RestApi {
public:
    static constexpr TimeSpan TokenLifetime = TimeSpan::FromDays(1);

    RestApi(Realm& realm, Players& players, const ServerOptions& options);

    api::ServerStatusResponse Status;

    HttpResponse Answer(const HttpRequest& request);

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse SendGameData(const HttpRequest& request);
    HttpResponse SendFile(const std::filesystem::path& relative) const;

    struct Registered {
        std::string Address;
        std::string AccountId;
    };

    api::AuthenticateResponse Register(const HttpRequest& request);
    /// The oldest account registered lately from `address`, or from any when it is empty, that has never played.
    std::deque<Registered>::iterator FindUnplayed(std::string_view address);
    api::EncryptedAuthenticateResponse LogIn(const std::string& keyId);
    api::AuthTokenValidationResponse Validate(const std::string& token);
    Bytes IssueToken(const std::string& accountId);
    std::string AccountOf(const HttpRequest& request);

    api::RatingsResponse Ratings(const std::string& seasonId, const std::string& leagueId);
    api::RatingsResponse PreviousTop();
    api::SuccessResponse GrantPurchase(const HttpRequest& request);

    Realm& realm_;
    Players& players_;
    const ServerOptions& options_;
    // Shared by the answers that carry them.
    std::shared_ptr<const std::string> gameData_;
    std::shared_ptr<const std::string> compressedGameData_;  // made when first asked for
    IssueReportQuota reportQuota_;
    Allowances registrationsOfAddress_{options_.RegistrationsOfAddress};
    Allowances registrationsOfAll_{options_.RegistrationsOfAll};
    std::deque<Registered> registered_;  // lately, oldest first, some of which may have played since
    Allowances restOfAddress_{options_.RestBytesOfAddress, options_.RestBytesPerSecondOfAll};
};

}  // namespace scorvex::standin
