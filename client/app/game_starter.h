#pragma once

#include <memory>

#include "base/shared.h"
#include "engine/scene/component.h"

namespace scorvex {

namespace api {
struct ServerStatusResponse;
}

class Authentication;
class CoreService;
class GameInstance;
class GameSettings;
class GameSettingsLoader;
class ILog;
class PlayerApi;
class ProgressData;
class ServerApi;
class StrategyGameInstance;
class UiBackgroundCanvas;
class UiConnectionIndicator;
class UiLoadingCanvas;
class UiLoadingTextCanvas;
class UiServerChoice;

/// Takes the client from its first frame to a logged-in session, and then destroys itself.
///
/// The first phase runs once: consent, settings, the server's status, the core service and the game data. Then come
/// attempts at the rest (bundles, sounds, login, the player's world), ever further apart, until one succeeds or the
/// server turns out to be closed or of another version. A new attempt ends the one before.
class GameStarter final : public engine::Component {
public:
    static const RecordType& Table();

    GameStarter();
    ~GameStarter() override;

    /// Starts over at the next check that finds a network.
    void Restart() { needToReload_ = true; }
    void ErrorWhileLoadingBundles();

private:
    void OnFirstFrame() override;
    void OnUpdate() override;

    void Setup();
    void ShowStartupCanvases();
    engine::Task<> FirstPhaseLoading();
    engine::Task<> AskForConsent();
    engine::Task<> ChooseServer(Shared<ProgressData> progress);
    void CreateGameInstance();

    void OnContinue();
    void ContinueLater();
    engine::Task<> StartLoading();
    bool AcceptServerStatus();
    engine::Task<> LoadBundles();
    engine::Task<bool> LogIn();
    engine::Task<> InitStrategyGameInstance();
    engine::Task<> FinishLogin();
    void DiscardSession();

    void CheckServerStatus();
    void PrintDeviceInfo() const;
    void PrintLoginProfileInfo() const;
    CoreService& Core() const;

    engine::Handle<UiServerChoice> uiServerChoice_;
    engine::Handle<UiConnectionIndicator> uiConnectionIndicator_;
    engine::Handle<UiLoadingCanvas> uiLoadingCanvas_;
    engine::Handle<UiBackgroundCanvas> uiBackgroundCanvas_;
    engine::Handle<UiLoadingTextCanvas> uiLoadingTextCanvas_;

    ILog& log_;
    Shared<ProgressData> bundlesProgressData_;
    Shared<ProgressData> authProgressData_;

    // What the first phase has chosen.
    Shared<GameSettings> gameSettings_;
    Shared<api::ServerStatusResponse> serverStatus_;
    engine::Handle<GameInstance> gameInstance_;

    // The attempt.
    engine::Task<> attempt_;
    engine::Task<> login_;
    engine::Task<> retry_;
    /// Absent after a login by token.
    std::unique_ptr<Authentication> auth_;
    Shared<PlayerApi> playerApi_;
    engine::Handle<StrategyGameInstance> strategyInstance_;
    bool isBundlesLoaded_ = false;
    /// The next retry's delay, in seconds.
    float waitTime_ = 2;

    // The watch on the network.
    float currentServerWaitTime_ = 0;
    bool needToReload_ = false;
    bool waitingForReload_ = false;
};

}  // namespace scorvex
