#include "standin/rest_api.h"

#include "base/build_parameters.h"
#include "base/digest.h"
#include "base/encoding.h"
#include "base/guid.h"
#include "base/gzip.h"
#include "base/wire.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/purchases.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/rsa_keys.h"
#include "standin/storage/issue_reports.h"

namespace scorvex::standin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view DeliveryPrefix = "cdn/";
constexpr std::size_t AccountIdLength = 24;
constexpr std::size_t LongestId = 256;
/// Each sign-in encrypts a token with the account's key, at a cost that grows with the key's size, and the peer
/// chooses the key. The client's have 1024 bits; one of 16,384 bits costs milliseconds a sign-in.
constexpr std::int32_t LargestKeyBits = 4096;

template <class T>
HttpResponse Pack(const api::ApiResponse<T>& reply) {
    return {.ContentType = "application/x-msgpack", .Body = ToMessagePack(reply)};
}

template <class T>
HttpResponse Reply(T result) {
    return Pack(api::ApiResponse<T>{.Result = std::move(result)});
}

void RequireId(const std::string& id, std::string_view name) {
    if (id.empty() || id.size() > LongestId)
        throw RefusalException(fmt::format("The parameter '{}' is not valid.", name));
}

/// A store knows a product by its own id for it, or else by ours.
const InAppPurchase& FindProduct(const GameData& gameData, const std::string& id) {
    const auto* product = gameData.GetInAppPurchases().Find([&](const InAppPurchase& lot) {
        return lot.Id == id || lot.AppleProductId == id || lot.GoogleProductId == id || lot.QuorinProductId == id ||
               lot.CentroBillProductId == id || lot.FBProductId == id || lot.VKItemId == id || lot.OKProductCode == id;
    });
    if (!product) throw RefusalException("The product is unknown.");
    return *product;
}

}  // namespace

void RequireUsable(const DeviceKey& key) {
    RequireId(key.Id, "keyId");
    if (const auto bits = RsaKeyBits(key.PublicKey); bits > LargestKeyBits) {
        throw RefusalException(
            fmt::format("The key is too large: {} bits, where {} are allowed.", bits, LargestKeyBits));
    }
    RsaEncrypt(key.PublicKey, Guid::Empty.Bytes);
}

RestApi::RestApi(Realm& realm, Players& players, const ServerOptions& options)
    : Status{.ServerId = "standin",
             .Version = realm.GameData.Version,
             .GameDataVersion = realm.GameData.Version,
             .GameDataHash = Md5Hex(options.GameData),
             .CodeHash = std::string(BuildParameters::CodeHash),
             .CodeCommitHash = std::string(BuildParameters::CommitHash),
             .CodeOrigin = std::string(BuildParameters::CodeOrigin),
             .BuildTime = BuildParameters::BuildTime(),
             .Roles = api::ServerRole::Default,
             .Mode = api::ServerMode::Running},
      realm_(realm),
      players_(players),
      options_(options),
      gameData_(std::make_shared<const std::string>(options.GameData)) {}

/// A failure travels as a reply with a message, since the client cannot read the body of an error status. A file
/// or the game data, which the client reads as it comes, has a status instead.
HttpResponse RestApi::Answer(const HttpRequest& request) {
    const auto& address = request.RemoteAddress;
    if (restOfAddress_.Left(address) <= 0) {
        if (request.Path.starts_with(DeliveryPrefix) || request.Path == "api/gameparameters/gamedata")
            return {.Status = HttpStatus::TooMany};
        return Pack(api::ApiResponse<api::SuccessResponse>{
            .Message = "This address has asked too much of late. Try again in a few seconds."});
    }
    auto answer = [&] {
        try {
            return Route(request);
        } catch (const std::exception& failure) {
            realm_.Log.Warn(fmt::format("A request for {} is refused.", EscapeUriData(request.Path)), failure);
            return Pack(api::ApiResponse<api::SuccessResponse>{.Message = failure.what()});
        }
    }();
    restOfAddress_.Spend(address, static_cast<double>(options_.RestRequestCost + answer.Body.size()));
    return answer;
}

HttpResponse RestApi::Route(const HttpRequest& request) {
    const auto overriding = request.Method == "POST" ? request.Header("X-HTTP-Method-Override") : "";
    const auto call = (overriding.empty() ? request.Method : overriding) + " " + request.Path;

    if (call == "GET api/server/status") return Reply(Status);
    if (call == "GET api/gameparameters/gamedata") return SendGameData(request);
    if (call == "PUT api/account") return Reply(Register(request));
    if (call == "GET api/account")
        return Reply(api::AccountResponse{.Account = realm_.Storage.Account(AccountOf(request))});
    if (call == "POST api/auth/rsaauthenticate") return Reply(LogIn(request.Parameter("keyId")));
    if (call == "GET api/auth/validate") return Reply(Validate(request.Parameter("authToken")));
    if (call.starts_with("POST api/auth/")) throw RefusalException(NoSocialSignIn);
    if (call == "GET api/rating") return Reply(Ratings(request.Parameter("seasonId"), request.Parameter("leagueId")));
    if (call == "GET api/rating/getprevioustop") return Reply(PreviousTop());
    if (call == "POST api/store/purchase") return Reply(GrantPurchase(request));
    if (call == "POST api/issuereport") {
        // For a letter to support, the client looks for "True" in the id to learn that it has gone out.
        // A report with a token that has expired still has its use, unsigned.
        const auto signer = realm_.Storage.FindToken(request.Header("X-Auth-Token"));
        reportQuota_.Spend(request, signer ? signer->AccountId : std::string());
        const auto id = SaveIssueReport(options_.DataFolder / "issues", request);
        return Reply(
            api::ReportIssueResponse{.IssueId = request.Parameter("type") == "SupportEmail" ? id + "-True" : id});
    }
    if (request.Method == "GET" && request.Path.starts_with(DeliveryPrefix)) {
        return SendFile(request.Path.substr(DeliveryPrefix.size()));
    }
    return {.Status = HttpStatus::NotFound};
}

/// The document holds every language, so the one asked for makes no difference.
HttpResponse RestApi::SendGameData(const HttpRequest& request) {
    if (!Contains(request.Header("Accept-Encoding"), "gzip"))
        return {.ContentType = "application/json", .SharedBody = gameData_};
    if (!compressedGameData_) {
        compressedGameData_ = std::make_shared<const std::string>(ByteView(GzipCompress(*gameData_)).AsText());
    }
    return {.ContentType = "application/json", .ContentEncoding = "gzip", .SharedBody = compressedGameData_};
}

HttpResponse RestApi::SendFile(const fs::path& relative) const {
    const bool staysInside = relative.is_relative() && !Contains(relative.native(), std::string_view("\0", 1)) &&
                             std::ranges::none_of(relative, [](const fs::path& name) { return name == ".."; });
    const auto path = options_.DeliveryFolder / relative;
    std::error_code ignored;
    if (options_.DeliveryFolder.empty() || !staysInside || !fs::is_regular_file(path, ignored)) {
        return {.Status = HttpStatus::NotFound};
    }
    return {.ContentType = path.extension() == ".png" ? "image/png" : "application/octet-stream", .File = path};
}

api::AuthenticateResponse RestApi::Register(const HttpRequest& request) {
    // A peer may take any address of the loopback network, or the one that every local player shares, and spend each
    // allowance as soon as it fills. Past an allowance, a new account takes the place of the oldest of those that the
    // same address, or any, registered lately and that never entered their city: it costs nothing for good, and a
    // newcomer is turned away only by accounts that play.
    const auto& address = request.RemoteAddress;
    auto replaced = registered_.end();
    if (registrationsOfAddress_.Left(address) < 1) {
        replaced = FindUnplayed(address);
        if (replaced == registered_.end())
            throw RefusalException("Too many accounts have been registered from this address. Try again later.");
    } else if (registrationsOfAll_.Left({}) < 1) {
        replaced = FindUnplayed({});
        if (replaced == registered_.end())
            throw RefusalException("The server takes no more accounts for now. Try again later.");
    }
    const DeviceKey key{.Id = request.Parameter("keyId"),
                        .AccountId = Guid::NewGuid().ToString("N").substr(0, AccountIdLength),
                        .PublicKey = request.Parameter("rsaPublicKey")};
    RequireUsable(key);
    // A public key proves nothing, so registering it again must not open the account that it belongs to.
    if (realm_.Storage.FindKey(key.Id)) throw RefusalException("The key is already registered.");

    // An account that has never played is lost to nobody: it is kept for good with the first world that it saves.
    Bytes token;
    realm_.Storage.TransactLightly([&] {
        if (replaced != registered_.end()) realm_.Storage.RemoveUnplayedAccount(replaced->AccountId);
        realm_.Storage.AddAccount(key.AccountId);
        realm_.Storage.AddKey(key);
        token = IssueToken(key.AccountId);
    });
    if (replaced != registered_.end()) {
        registered_.erase(replaced);
    } else {
        registrationsOfAddress_.Spend(address, 1);
        registrationsOfAll_.Spend({}, 1);
    }
    registered_.push_back({address, key.AccountId});
    if (registered_.size() > options_.UnplayedAccountsReplaced) registered_.pop_front();
    return {.AuthToken = ToBase64(token), .AccountId = key.AccountId, .ExpirationTime = TokenLifetime};
}

/// Those met on the way that have played are forgotten.
std::deque<RestApi::Registered>::iterator RestApi::FindUnplayed(std::string_view address) {
    for (auto entry = registered_.begin(); entry != registered_.end();) {
        if (!address.empty() && entry->Address != address) {
            ++entry;
        } else if (realm_.Storage.HasWorld(entry->AccountId)) {
            entry = registered_.erase(entry);
        } else {
            return entry;
        }
    }
    return registered_.end();
}

api::EncryptedAuthenticateResponse RestApi::LogIn(const std::string& keyId) {
    const auto key = realm_.Storage.FindKey(keyId);
    if (!key) throw RefusalException("The key is not found.");
    return {.EncryptedAuthToken = RsaEncrypt(key->PublicKey, IssueToken(key->AccountId)),
            .AccountId = key->AccountId,
            .ExpirationTime = TokenLifetime};
}

api::AuthTokenValidationResponse RestApi::Validate(const std::string& token) {
    const auto grant = realm_.Storage.FindToken(token);
    if (!grant) return {.Reason = "The token is unknown or has expired."};
    return {.IsValid = true, .AccountId = grant->AccountId, .ExpirationTime = grant->Expiry - Clock::UtcNow()};
}

Bytes RestApi::IssueToken(const std::string& accountId) {
    if (Status.Mode != api::ServerMode::Running) throw RefusalException("The server is not taking players.");
    return realm_.Storage.IssueToken({accountId, Clock::UtcNow() + TokenLifetime});
}

std::string RestApi::AccountOf(const HttpRequest& request) {
    const auto grant = realm_.Storage.FindToken(request.Header("X-Auth-Token"));
    if (!grant) throw RefusalException("The token is unknown or has expired.");
    return grant->AccountId;
}

api::RatingsResponse RestApi::Ratings(const std::string& seasonId, const std::string& leagueId) {
    const auto* season = realm_.GameData.FindSeason(seasonId);
    const bool isOver = season && season->Finish() < Clock::UtcNow();
    return {.SeasonId = seasonId,
            .LeagueId = leagueId,
            .Status = isOver ? api::SeasonStatus::Finished : api::SeasonStatus::Running,
            .IsSnapshot = isOver,
            .IsFound = season && realm_.GameData.HasLeague(leagueId),
            .Ratings = realm_.Storage.Standings(seasonId, leagueId, options_.MostRatingRows)};
}

api::RatingsResponse RestApi::PreviousTop() {
    const Season* previous = nullptr;
    for (const auto& season : realm_.GameData.GetSeasons()) {
        const bool isOver = season.TopLeague && season.Finish() < Clock::UtcNow();
        if (isOver && (!previous || season.Finish() > previous->Finish())) previous = &season;
    }
    return previous ? Ratings(previous->Id, previous->TopLeague->Id) : Ratings("", "");
}

api::SuccessResponse RestApi::GrantPurchase(const HttpRequest& request) {
    const auto accountId = AccountOf(request);
    const auto productId = request.Parameter("productId");
    const auto transactionId = request.Parameter("transactionId");
    RequireId(productId, "productId");
    RequireId(transactionId, "transactionId");
    if (realm_.Storage.IsLocked(accountId)) throw RefusalException("The account is locked.");

    const auto& product = FindProduct(realm_.GameData, productId);
    if (realm_.Storage.HasTransaction(transactionId)) return api::SuccessResponse::Failed;
    players_.Get(accountId).Execute(Share(CompleteInAppPurchaseCommand(product.Id)),
                                    [&] { realm_.Storage.AddTransaction(transactionId, accountId, product.Id); });
    return api::SuccessResponse::Successful;
}

}  // namespace scorvex::standin
