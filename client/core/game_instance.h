#pragma once

#include <memory>
#include <string>

#include "base/shared.h"
#include "engine/scene/component.h"

namespace scorvex {

class CoreService;
class GameSettings;
class IUiLayer;
class ProgressData;
class UiBackgroundCanvas;
class UiLoadingCanvas;
class UiLoadingTextCanvas;

/// The component that lives as long as the program: it owns the core service, steps it, and tells it of focus, pause
/// and quit.
class GameInstance final : public engine::Component {
public:
    /// The token that a tester has chosen to log in with; empty in normal use. It lasts as long as the engine.
    static std::string& AuthToken();

    GameInstance();
    ~GameInstance() override;

    /// Builds the core service and the UI helpers. Called once.
    void Init(Shared<GameSettings> gameSettings, std::unique_ptr<IUiLayer> uiLayer,
              engine::Handle<scorvex::UiLoadingCanvas> uiLoading,
              engine::Handle<scorvex::UiBackgroundCanvas> uiBackgroundCanvas,
              engine::Handle<scorvex::UiLoadingTextCanvas> uiLoadingTextCanvas, Shared<ProgressData> authProgressData);

    /// The same for a client without the start-up canvases.
    void Init(Shared<GameSettings> gameSettings, std::unique_ptr<IUiLayer> uiLayer);

    /// Reloads the world on screen from the server; for debugging.
    void DropGameWorld();

    /// Absent before `Init`.
    Shared<scorvex::CoreService> CoreService;
    engine::Handle<scorvex::UiLoadingCanvas> UiLoadingCanvas;
    engine::Handle<scorvex::UiBackgroundCanvas> UiBackgroundCanvas;
    engine::Handle<scorvex::UiLoadingTextCanvas> UiLoadingTextCanvas;
    Shared<ProgressData> AuthProgressData;

private:
    void OnUpdate() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    std::unique_ptr<IUiLayer> uiLayer_;
};

}  // namespace scorvex
