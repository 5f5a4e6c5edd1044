#pragma once

#include "base/shared.h"
#include "engine/tasks/task.h"

namespace scorvex {

class GameSettings;
class PlayerApi;

/// Success without a session means that the device has no account yet.
struct AuthenticationResult {
    bool IsSuccess = false;
    Shared<PlayerApi> Session;
};

/// One attempt to log the player in.
class Authentication final : public engine::Owner {
public:
    explicit Authentication(Shared<GameSettings> gameSettings);

    engine::Task<AuthenticationResult> Authenticate();
};

}  // namespace scorvex
