/*
 * Logs the player in and later gives the loaded account the credentials it lacks. `Authenticate`
 * asks the sign-in service who the player is, tries the key stored on the device, and turns to the
 * identity only if the key opens no session. It leaves the identity in `externalAuthData` and the
 * failure of the key in `isNeedAttach_`. `Attach` depends on both, so it has to run after
 * `Authenticate` if the identity is to be attached. What the server accepts there is written to
 * the account through `SaveWith`, where the next login finds it.
 */
#include "client/core/accounts/authentication.h"

#include "client/core/loading/game_settings.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/logging/game_log.h"
#include "client/net/session/player_api.h"
#include "engine/device/device.h"
#include "shared/server_api/server_exception.h"

namespace scorvex {
namespace {

using enum SocialService;

SocialService ServiceOf(const ExternalAuthData& identity) { return ParseEnum<SocialService>(identity.service); }

// Two services have proofs of their own, the others share `token`. A vk or ok identity without its
// own proof falls through to the token check and gets nothing even with a token, because the
// switch has no case for it.
std::optional<Authentication::Login> LogInAs(const ExternalAuthData& identity, ServerApi& server) {
    const auto service = ServiceOf(identity);
    if (service == vk && !identity.auth_key.empty() && !identity.uid.empty()) {
        return server.VkAuthenticate(identity.auth_key, identity.uid);
    }
    if (service == ok && !identity.session_key.empty() && !identity.auth_sig.empty()) {
        return server.OkAuthenticate(identity.session_key, identity.uid, identity.auth_sig);
    }
    if (identity.token.empty()) return std::nullopt;
    switch (service) {
        case fb: return server.FbAuthenticate(identity.token);
        case googlePlay: return server.GpIdTokenAuthenticate(identity.token);
        case gameCenter: return server.AgcAuthenticate(identity.token);
        case qo: return server.QoAuthenticate(identity.token);
        default: return std::nullopt;
    }
}

/// Absent when the account has an identity of that service, or this one lacks its proof.
std::optional<PlayerApi::AttachPromise> RequestAttach(const ExternalAuthData& identity, const AccountInfo& account,
                                                      PlayerApi& session, ILog& log) {
    using enum api::CredentialsType;
    // The cheap test of the service comes first, so the account is asked only about the
    // credentials that match. The identity names one service, hence at most one of the checks
    // below can pass and their order does not matter.
    const auto isDue = [&, given = ServiceOf(identity)](SocialService service, auto type, const std::string& proof) {
        return given == service && !account.HasCredentials(type) && !proof.empty();
    };
    if (isDue(vk, VKontakte, identity.auth_key)) {
        // The text carries a placeholder, which keeps the key itself out of the log.
        log.Info("have CredentialsType.VKontakte auth_key = <auth_key>");
        return session.AttachVkCredentials(identity.auth_key, identity.uid);
    }
    if (isDue(ok, Odnoklassniki, identity.auth_sig)) {
        return session.AttachOkCredentials(identity.session_key, identity.uid, identity.auth_sig);
    }
    if (isDue(fb, Facebook, identity.token)) return session.AttachFbCredentials(identity.token);
    if (isDue(googlePlay, GooglePlay, identity.token)) return session.AttachGpIdTokenCredentials(identity.token);
    if (isDue(gameCenter, AppleGameCenter, identity.token)) return session.AttachAgcCredentials(identity.token);
    if (isDue(qo, Quorin, identity.token)) return session.AttachQoCredentials(identity.token);
    return std::nullopt;
}

std::string PropertyOf(const SecurityCredentials& key, const char* name) { return key.Properties.At(name).ToString(); }

}  // namespace

Authentication::Authentication(Shared<GameSettings> gameSettings)
    : log_(GameLogManager::Default().GetLogger<Authentication>(LogGroup::GameCore)),
      serverApi_(std::make_shared<ServerApi>(gameSettings.Pointer())) {}

engine::Task<AuthenticationResult> Authentication::Authenticate() {
    log_.Debug("Authenticate start");
    log_.InfoFormat("externalAuthData = {0}", externalAuthData);
    // This has to come before the key is tried: `Uid()` reads the identity stored here, and it
    // decides which account's key is looked up. A value set earlier is overwritten.
    externalAuthData = co_await AuthenticateToExternalService(SocialAPI::Instance().CurrentService());

    isNeedAttach_ = !co_await TryAuthenticateWithExistRSA(Uid());
    if (!isNeedAttach_) co_return {true, PlayerApi};
    if (externalAuthData) co_return co_await AuthenticateCommon(*externalAuthData);
    log_.Info("externalAuthData is empty");
    co_return {true, nullptr};
}

SignIn Authentication::AuthenticateToExternalService(SocialService service) {
    auto identity = co_await SocialAPI::Instance().Authorizaton(service);
    log_.InfoFormat("{0} Authorization is Successful = {1}", SocialAPI::Instance().CurrentService(),
                    identity.has_value());
    co_return identity;
}

// Any error of the login counts as "no", which sends `Authenticate` on to the identity instead of
// ending it.
engine::Task<bool> Authentication::TryAuthenticateWithExistRSA(std::string uid) {
    const auto key = GetRSACredential(uid);
    if (!key) {
        log_.Info("uid=" + uid + " With Exist RSA not found");
        co_return false;
    }
    const auto login = serverApi_->RsaAuthenticate(key->Identifier, PropertyOf(*key, key->RSAPrivateKey));
    co_await login.IgnoreFault();
    if (login.Error()) co_return false;
    PlayerApi = login.GetResult();
    co_return true;
}

// With an empty `uid` the list holds just the id in use, and no comparison is made. With "42"
// every known account is loaded until one has both the `Uid` "42" and a device key; a match
// without a key does not end the search.
std::optional<SecurityCredentials> Authentication::GetRSACredential(const std::string& uid) const {
    log_.Debug("GetRSACredential uid=" + uid);
    const auto inUse = engine::Device::Current().GetPreferences().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY);
    for (const auto& id : uid.empty() ? std::vector{inUse} : AccountInfo::GetIds()) {
        const auto account = AccountInfo::TryLoad(id);
        if (!account || (!uid.empty() && account->Uid != uid)) continue;
        if (const auto* key = account->FindDeviceKey()) return *key;
    }
    return std::nullopt;
}

// No key is passed on, so only the identity counts here. An identity without its proof and an
// account unknown to the server both end as success without a session; other errors end as
// failure.
engine::Task<AuthenticationResult> Authentication::AuthenticateCommon(ExternalAuthData extAuthData) {
    const auto login = AuthenticateToServer(extAuthData);
    if (!login) {
        log_.Error("serverPromise is null");
        co_return {true, nullptr};
    }
    co_await login->IgnoreFault();
    if (!login->HasErrors()) {
        PlayerApi = login->GetResult();
        log_.InfoFormat("Authentication complete, playerApi = {0}", PlayerApi->AccountId);
        co_return {true, PlayerApi};
    }

    const auto failure = login->UnwrappedError();
    // Type and text must both fit. A `ServerException` saying "Account is not found" gives success
    // without a session, while the same text in another type of error gives a failure. The wording
    // of the server's message is therefore part of the contract.
    if (FailureAs<ServerException>(failure) && Contains(FailureMessage(failure), "is not found")) {
        log_.Info("Account not found");
        co_return {true, nullptr};
    }
    log_.Error(FailureMessage(failure));
    co_return {false, nullptr};
}

// The key is a fallback for an identity that cannot even make a request, not for one that the
// server refuses. What is returned is a call under way, so the caller still has to await it and
// look for errors.
std::optional<Authentication::Login> Authentication::AuthenticateToServer(const ExternalAuthData& authData,
                                                                          const std::string& keyId,
                                                                          const std::string& privateKey) {
    log_.DebugFormat("AuthenticateToServer keyId={0} authData={1} ", keyId, authData);
    if (auto login = LogInAs(authData, *serverApi_)) return login;
    if (keyId.empty() || privateKey.empty()) return std::nullopt;
    return serverApi_->RsaAuthenticate(keyId, privateKey);
}

// The device key is dealt with first and does not depend on the identity. The result speaks of the
// identity alone: it is false when only a key was attached.
engine::Task<bool> Authentication::Attach(engine::Handle<StrategyGameInstance> strategyGameInstance,
                                          std::optional<ExternalAuthData> extAuthData) {
    const auto session = strategyGameInstance->FindPlayerApi();
    const auto account = strategyGameInstance->AccountInfo;
    if (!account->FindDeviceKey()) co_await AttachNewKey(session, account);

    if (!extAuthData) log_.Info("externalAuthData is null");
    // The flag starts as false and becomes true only when `Authenticate` gets no session from a
    // stored key. After a login by key the identity is left alone.
    if (!extAuthData || !isNeedAttach_) co_return false;

    const auto call = RequestAttach(*extAuthData, *account, *session, log_);
    if (!call) {
        log_.Info("attachPromise is null");
        co_return false;
    }
    co_await call->IgnoreFault();
    if (!IsAttached(*call)) co_return false;

    log_.InfoFormat("Attached successful. service = {0}", extAuthData->service);
    const auto attached = call->GetResult().Credentials;
    // Only the first credential of the answer is kept. An answer without any still counts as
    // attached, but then the account is not saved.
    if (attached && !attached->empty()) SaveWith(*account, SecurityCredentials::From(attached->front()));
    co_return true;
}

// The server gets the public half; the private half stays in the account. Saving waits for the
// server's consent, so that the next login does not pick a key the server does not know.
// `NewRsaCreds` is set before the answer and holds the key even after a refusal.
engine::Task<> Authentication::AttachNewKey(Shared<scorvex::PlayerApi> session, Shared<AccountInfo> account) {
    log_.Info("GenerateRSACredentials");
    const auto key = SecurityCredentials::GenerateRSACredentials(SecurityCredentials::NewKeyId());
    NewRsaCreds = key;
    const auto call = session->AttachRsaCredentials(PropertyOf(key, key.RSAPublicKey), key.Identifier, nullptr);
    co_await call.IgnoreFault();
    if (IsAttached(call)) SaveWith(*account, key);
}

// There are two ways to fail: the call itself breaks, or it succeeds and the answer is a refusal.
// The call must have been awaited before.
bool Authentication::IsAttached(const Promise<api::AttachCredentialsResponse>& call) const {
    if (call.HasErrors()) {
        log_.Error(FailureMessage(call.UnwrappedError()));
        return false;
    }
    const auto result = call.GetResult().Result;
    if (result != api::AttachCredentialsResult::Success) log_.WarnFormat("Attach is refused: {0}", result);
    return result == api::AttachCredentialsResult::Success;
}

void Authentication::SaveWith(AccountInfo& account, SecurityCredentials credentials) const {
    account.AddCredentials(std::move(credentials));
    // The `Uid` comes from the identity that `Authenticate` stored. `GetRSACredential` searches by
    // it, which is how the next run gets from the identity to this account's key. `Save` follows
    // both changes so that it writes them together.
    account.Uid = Uid();
    account.Save();
    log_.Debug("save account info uid=" + account.Uid);
}

}  // namespace scorvex
