/*
 * Turns what the platform's sign-in clients know into an `ExternalAuthData`, or into nothing when
 * the player is not signed in. `SocialAPI` is found through the engine and forwards to the one
 * `ISocialApi` it owns, answering with empty values if it has none. `MobileSocialApi` does the
 * work by way of `SignInClients`, asking the player to sign in only when nobody is signed in yet.
 * `AppleGameCenter` stands apart and answers through a callback that is used once.
 */
#include "client/core/accounts/social_api.h"

#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"

namespace scorvex {
namespace {

constexpr const char* NoGameCenter = "Apple's GameCenter is not available on current platform.";

SignIn NotSignedIn() { return engine::CompletedTask<std::optional<ExternalAuthData>>({}); }

// The service is stored by its enum name, because the login code parses it back into a
// `SocialService`. Only the token serves as proof here; the other secrets stay empty.
ExternalAuthData IdentityIn(SocialService service, std::string uid, std::string token) {
    return {.service = std::string(EnumName(service)), .token = std::move(token), .uid = std::move(uid)};
}

}  // namespace

std::string ExternalAuthData::ToString() const {
    const auto masked = [](const std::string& secret, const char* mask) { return secret.empty() ? "null" : mask; };
    return fmt::format("service={} token={} auth_key={} auth_sig={} session_key={} uid={}", service,
                       masked(token, "<TOKEN>"), masked(auth_key, "<auth_key>"), masked(auth_sig, "<auth_sig>"),
                       masked(session_key, "<session_key>"), uid);
}

MobileSocialApi::MobileSocialApi(std::shared_ptr<SignInClients> clients)
    : log_(GameLogManager::Default().GetLogger<MobileSocialApi>(LogGroup::Social)), clients_(std::move(clients)) {
    // The id token has to be requested at activation, since it is the proof that
    // `SignInToGameService` hands on. The parameter has been moved from by now, so only `clients_`
    // may be used, and it must not be null.
    clients_->ActivateGameService({.RequestIdToken = true});
}

SignIn MobileSocialApi::Authorizaton(SocialService service) {
    if (service == SocialService::fb) return SignInToSocialNetwork();
    if (service == SocialService::googlePlay) return SignInToGameService();
    // The error is logged and control goes on to the common answer below, which vk, ok, qo and
    // none reach without a message.
    if (service == SocialService::gameCenter) log_.Error(NoGameCenter);
    return NotSignedIn();
}

SignIn MobileSocialApi::SignInToSocialNetwork() {
    if (!clients_->IsSocialNetworkInitialized()) {
        log_.Error("The social network's client is not initialised.");
        co_return std::nullopt;
    }
    auto token = clients_->CurrentAccessToken();
    if (!token) {
        // The login task returns no result, so the token is read again to learn how it went. If it
        // is still absent, the player did not log in.
        co_await clients_->LogInWithReadPermissions({"public_profile", "email"});
        token = clients_->CurrentAccessToken();
        log_.Debug(token ? "UserId = " + token->UserId : "User cancelled login");
    }
    if (!token) co_return std::nullopt;
    co_return IdentityIn(SocialService::fb, token->UserId, token->Text);
}

SignIn MobileSocialApi::SignInToGameService() {
    if (!clients_->GetLocalUser().IsAuthenticated) {
        const bool isSuccess = co_await clients_->AuthenticateLocalUser();
        log_.DebugFormat("The local user is authenticated: {0}", isSuccess);
        if (!isSuccess) co_return std::nullopt;
    }
    // A signed-in user is not enough: without an id token there is nothing to prove the identity
    // to the server.
    const auto idToken = clients_->GetIdToken();
    if (!idToken) co_return std::nullopt;
    co_return IdentityIn(SocialService::googlePlay, clients_->GetLocalUser().Id, *idToken);
}

void MobileSocialApi::GetProfile(SocialService service, const ProfileCallback& callback) {
    log_.ErrorFormat("{0}  is not available on current platform.", service);
    // The caller still gets an answer, so it can go on without a profile. Calling an empty
    // `std::function` would throw, hence the test.
    if (callback) callback(std::nullopt);
}

SocialAPI& SocialAPI::Instance() { return engine::Engine::Current().Service<SocialAPI>(); }

// The base `SignInClients` signs nobody in. `CurrentService` still says googlePlay, but its
// `Authorizaton` finds no authenticated user, gets false from `AuthenticateLocalUser` and ends
// with nothing.
SocialAPI::SocialAPI() : SocialAPI(std::make_unique<MobileSocialApi>(std::make_shared<SignInClients>())) {}

SocialAPI::SocialAPI(std::unique_ptr<ISocialApi> implementation) : socapi_(std::move(implementation)) {
    // This object is still being built, so a service found here is another one.
    if (engine::Engine::Current().FindService<SocialAPI>()) throw Exception("instance is alredy exist");
}

SocialService SocialAPI::CurrentService() const { return socapi_ ? socapi_->CurrentService() : SocialService::none; }

SocialPlatform SocialAPI::CurrentPlatform() const {
    return socapi_ ? socapi_->CurrentPlatform() : SocialPlatform::none;
}

SignIn SocialAPI::Authorizaton(SocialService service) {
    return socapi_ ? socapi_->Authorizaton(service) : NotSignedIn();
}

void SocialAPI::GetProfile(SocialService service, const ProfileCallback& callback) {
    if (socapi_) socapi_->GetProfile(service, callback);
}

std::optional<LocalUser> SocialAPI::GetLocalUser() const { return socapi_ ? socapi_->GetLocalUser() : std::nullopt; }

// The callback runs before this method returns, with false and the reason.
void AppleGameCenter::GenerateIdentityVerificationSignature(Callback callback) {
    auto& gameCenter = engine::Engine::Current().Service<AppleGameCenter>();
    gameCenter.callback_ = std::move(callback);
    gameCenter.OnError(NoGameCenter);
}

void AppleGameCenter::OnError(const std::string& error) {
    auto& log = GameLogManager::Default().GetLogger<AppleGameCenter>(LogGroup::Social);
    log.Error(error.empty() ? "An unknown error occurred in native code." : error);
    // The member is emptied before the call. The callback may thus start a new request without
    // having it wiped afterwards, and a second report finds nobody to call. The callback gets the
    // error as it came, even if empty.
    if (const auto callback = std::exchange(callback_, nullptr)) callback(false, error);
}

void AppleGameCenter::OnSuccess(const std::string& resultJson) {
    if (const auto callback = std::exchange(callback_, nullptr)) callback(true, resultJson);
}

}  // namespace scorvex
