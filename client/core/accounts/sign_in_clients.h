#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/task.h"

namespace scorvex {

/// Whoever is signed in to the platform's own game service.
struct LocalUser {
    bool IsAuthenticated = false;
    std::string Id;
    std::string UserName;
};

struct GameServiceConfiguration {
    bool RequestIdToken = false;
    bool RequestServerAuthCode = false;
    bool DebugLog = false;
};

struct AccessToken {
    std::string UserId;
    std::string Text;
};

/// What the game needs of a platform's game service and of the social network. As it stands it is a machine that has
/// neither; a platform that has them derives from it.
class SignInClients {
public:
    virtual ~SignInClients() = default;

    virtual void ActivateGameService(const GameServiceConfiguration&) {}
    virtual LocalUser GetLocalUser() const { return {}; }
    virtual engine::Task<bool> AuthenticateLocalUser() { return engine::CompletedTask(false); }
    /// Absent unless the game service's client is authenticated.
    virtual std::optional<std::string> GetIdToken() const { return {}; }

    virtual bool IsSocialNetworkInitialized() const { return false; }
    /// Absent unless a user is logged in.
    virtual std::optional<AccessToken> CurrentAccessToken() const { return {}; }
    virtual engine::Task<> LogInWithReadPermissions(std::vector<std::string> /*permissions*/) { return {}; }
};

}  // namespace scorvex
