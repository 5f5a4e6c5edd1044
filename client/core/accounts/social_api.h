#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"
#include "client/core/accounts/sign_in_clients.h"

namespace scorvex {

class ILog;

enum class SocialService : std::int32_t { none, vk, fb, ok, googlePlay, gameCenter, qo };
SCORVEX_ENUM(SocialService, none, vk, fb, ok, googlePlay, gameCenter, qo)

/// Where the client runs. The values from 6 to 8 belong to publishers' web portals.
enum class SocialPlatform : std::int32_t { none, vk, fb, ok, googlePlay, gameCenter, qo = 9, web };
SCORVEX_ENUM(SocialPlatform, none, vk, fb, ok, googlePlay, gameCenter, qo, web)

constexpr bool IsPublisherPortal(SocialPlatform platform) {
    return platform > SocialPlatform::gameCenter && platform <= SocialPlatform::qo;
}

/// Who a sign-in service says the player is, and its proof.
struct ExternalAuthData {
    /// The name of a `SocialService`.
    std::string service;
    std::string token;
    std::string auth_key;
    std::string auth_sig;
    std::string uid;
    std::string session_key;

    /// Says only which secrets are there.
    std::string ToString() const;
};

/// Absent when the player is not signed in.
using SignIn = engine::Task<std::optional<ExternalAuthData>>;

/// A player's public profile in a sign-in service.
struct UserProfile {
    std::string uid;
    std::string url;
    std::string name;
    std::string picture;
    std::string locale;
};

/// One page of profiles.
struct UserProfiles {
    std::int64_t total = 0;
    std::vector<UserProfile> list;
    std::string fb_nextPage;
    std::string fb_prevPage;
};

using ProfileCallback = std::function<void(const std::optional<UserProfile>&)>;

/// The sign-in services of one kind of platform.
class ISocialApi {
public:
    virtual ~ISocialApi() = default;

    virtual SocialService CurrentService() const = 0;
    virtual SocialPlatform CurrentPlatform() const = 0;
    virtual SignIn Authorizaton(SocialService service) = 0;
    virtual void GetProfile(SocialService service, const ProfileCallback& callback) = 0;
    virtual std::optional<LocalUser> GetLocalUser() const = 0;
};

/// Those of a phone: its game service, and the social network.
class MobileSocialApi final : public engine::Owner, public ISocialApi {
public:
    explicit MobileSocialApi(std::shared_ptr<SignInClients> clients);

    SocialService CurrentService() const override { return SocialService::googlePlay; }
    SocialPlatform CurrentPlatform() const override { return SocialPlatform::googlePlay; }
    SignIn Authorizaton(SocialService service) override;
    void GetProfile(SocialService service, const ProfileCallback& callback) override;
    std::optional<LocalUser> GetLocalUser() const override { return clients_->GetLocalUser(); }

private:
    SignIn SignInToSocialNetwork();
    SignIn SignInToGameService();

    ILog& log_;
    std::shared_ptr<SignInClients> clients_;
};

/// The client's front to the sign-in services. It is an engine service.
class SocialAPI {
public:
    static SocialAPI& Instance();

    /// For a machine without any sign-in service.
    SocialAPI();
    /// There can be only one.
    explicit SocialAPI(std::unique_ptr<ISocialApi> implementation);

    SocialService CurrentService() const;
    SocialPlatform CurrentPlatform() const;
    SignIn Authorizaton(SocialService service);
    void GetProfile(SocialService service, const ProfileCallback& callback);
    std::optional<LocalUser> GetLocalUser() const;

private:
    std::unique_ptr<ISocialApi> socapi_;
};

/// Asks Game Center for a proof of the player's identity. It is an engine service.
class AppleGameCenter {
public:
    /// Gets the proof, or else the reason why there is none.
    using Callback = std::function<void(bool isSuccess, const std::string& text)>;

    static void GenerateIdentityVerificationSignature(Callback callback);

    void OnError(const std::string& error);
    void OnSuccess(const std::string& resultJson);

private:
    Callback callback_;
};

}  // namespace scorvex
