#pragma once

#include "client/core/loading/game_settings.h"
#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// Lets a tester choose the server and the account before the client connects.
class UiServerChoice final : public UiCanvas {
public:
    void Close() override { GetNode().Destroy(); }

    std::optional<std::vector<Shared<scorvex::GameSettings>>> GameSettingsList;
    bool IsReady = true;
    bool IsSkipped = true;
    Shared<scorvex::GameSettings> GameSettings;
    std::string AuthToken;
};

}  // namespace scorvex
