#pragma once

#include <optional>
#include <string>

#include "base/shared.h"
#include "client/core/accounts/account_info.h"
#include "client/core/accounts/social_api.h"
#include "client/net/async/promise.h"
#include "engine/core/handle.h"

namespace scorvex {

class GameSettings;
class PlayerApi;
class ServerApi;
class StrategyGameInstance;

/// Success without a session means that the device has no account yet.
struct AuthenticationResult {
    bool IsSuccess = false;
    Shared<PlayerApi> Session;
};

/// One attempt to log the player in: by the device's key if there is one, else by the identity that the platform's
/// sign-in service gives. A refusal by the server is a result, not a failure.
class Authentication final : public engine::Owner {
public:
    using Login = Promise<Shared<scorvex::PlayerApi>>;

    explicit Authentication(Shared<GameSettings> gameSettings);

    engine::Task<AuthenticationResult> Authenticate();
    /// Gives a loaded account what it lacks: a key of this device, and the identity that `Authenticate` found no
    /// account for. Says whether the identity was attached.
    engine::Task<bool> Attach(engine::Handle<StrategyGameInstance> strategyGameInstance,
                              std::optional<ExternalAuthData> extAuthData);

    SignIn AuthenticateToExternalService(SocialService service);
    /// Absent when the identity lacks what its service needs, and no key is given either.
    std::optional<Login> AuthenticateToServer(const ExternalAuthData& authData, const std::string& keyId = {},
                                              const std::string& privateKey = {});
    /// The device's key for the account of that identity; without a `uid`, for the account in use.
    std::optional<SecurityCredentials> GetRSACredential(const std::string& uid) const;

    /// The key that `Attach` made for an account without one.
    std::optional<SecurityCredentials> NewRsaCreds;
    Shared<scorvex::PlayerApi> PlayerApi;
    std::optional<ExternalAuthData> externalAuthData;

private:
    engine::Task<bool> TryAuthenticateWithExistRSA(std::string uid);
    engine::Task<AuthenticationResult> AuthenticateCommon(ExternalAuthData extAuthData);
    engine::Task<> AttachNewKey(Shared<scorvex::PlayerApi> session, Shared<AccountInfo> account);
    bool IsAttached(const Promise<api::AttachCredentialsResponse>& call) const;
    void SaveWith(AccountInfo& account, SecurityCredentials credentials) const;
    std::string Uid() const { return externalAuthData ? externalAuthData->uid : std::string(); }

    ILog& log_;
    Shared<ServerApi> serverApi_;
    bool isNeedAttach_ = false;
};

}  // namespace scorvex
