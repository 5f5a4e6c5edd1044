#pragma once

#include "client/core/loading/game_settings.h"
#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// Lets a tester choose the server and the account before the client connects. Only a test build in the editor
/// offers the choice; every other build reports itself ready and skipped at once, and goes with its defaults.
class UiServerChoice final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr const char* LAST_SERVER_CHOSEN = "lastServerChosen";
    static constexpr const char* AUTH_TOKEN_PREFIX = "lastLoginAuthToken";

    /// Once only; the start-up calls it when it has taken the choice.
    void Destroy() { DestroyCanvas(); }

    std::optional<std::vector<Shared<scorvex::GameSettings>>> GameSettingsList;
    bool IsReady = false;
    bool IsSkipped = false;
    Shared<scorvex::GameSettings> GameSettings;
    std::string AuthToken;

private:
    /// Leaves the nested canvases as they are.
    void OnCreated() override {}
    void OnFirstFrame() override;
};

}  // namespace scorvex
