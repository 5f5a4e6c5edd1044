#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/enums.h"

namespace scorvex {

enum class SocialService : std::int32_t { none, vk, fb, ok, googlePlay, gameCenter, qo };
SCORVEX_ENUM(SocialService, none, vk, fb, ok, googlePlay, gameCenter, qo)

/// A player's public profile in a sign-in service.
struct UserProfile {
    std::string uid;
    std::string url;
    std::string name;
    std::string picture;
    std::string locale;
};

/// Whoever is signed in to the platform's own game service.
struct LocalUser {
    bool IsAuthenticated = false;
    std::string UserName;
};

/// The client's front to the sign-in services.
class SocialAPI {
public:
    static SocialAPI& Instance();

    SocialService CurrentService() const;
    void GetProfile(SocialService service, std::function<void(const std::optional<UserProfile>&)> callback);
    std::optional<LocalUser> GetLocalUser() const;
};

}  // namespace scorvex
