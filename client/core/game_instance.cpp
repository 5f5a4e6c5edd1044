/*
 * Builds the core service on top of the UI layer, steps it on each update, and turns focus, pause
 * and quit into UI events. The layer is stored before the service is made and outlives it, because
 * the service is given a reference to it. Until Init has made the service, an update does no more
 * than flush the logs.
 */
#include "client/core/game_instance.h"

#include "client/core/core_service.h"
#include "client/core/loading/game_settings.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/ui_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/player_room_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/input.h"

namespace scorvex {
namespace {

// Gives the token a type of its own, by which the engine's services can find it.
struct ChosenAuthToken {
    std::string Value;
};

}  // namespace

std::string& GameInstance::AuthToken() { return engine::Engine::Current().Service<ChosenAuthToken>().Value; }

GameInstance::GameInstance() = default;

GameInstance::~GameInstance() {
    CoreService = nullptr;  // before the layer that it refers to
}

void GameInstance::Init(Shared<GameSettings> gameSettings, std::unique_ptr<IUiLayer> uiLayer,
                        engine::Handle<scorvex::UiLoadingCanvas> uiLoading,
                        engine::Handle<scorvex::UiBackgroundCanvas> uiBackgroundCanvas,
                        engine::Handle<scorvex::UiLoadingTextCanvas> uiLoadingTextCanvas,
                        Shared<ProgressData> authProgressData) {
    // All four are checked before the first is stored, so a null among them leaves the members
    // untouched.
    RequireNotNull(uiLoading, "uiLoading");
    RequireNotNull(uiBackgroundCanvas, "uiBackgroundCanvas");
    RequireNotNull(uiLoadingTextCanvas, "uiLoadingTextCanvas");
    RequireNotNull(authProgressData, "authProgressData");
    // Stored before the shorter Init runs, since that one hands this object to the UI layer and
    // the core service.
    UiLoadingCanvas = uiLoading;
    UiBackgroundCanvas = uiBackgroundCanvas;
    UiLoadingTextCanvas = uiLoadingTextCanvas;
    AuthProgressData = std::move(authProgressData);
    Init(std::move(gameSettings), std::move(uiLayer));
}

void GameInstance::Init(Shared<GameSettings> gameSettings, std::unique_ptr<IUiLayer> uiLayer) {
    RequireNotNull(gameSettings, "gameSettings");
    RequireNotNull(uiLayer, "uiLayer");
    uiLayer_ = std::move(uiLayer);
    uiLayer_->PrepareStartupCanvases(*this);
    try {
        CoreService = std::make_shared<scorvex::CoreService>(gameSettings, *this, *uiLayer_);
        GameLogManager::Default().SetLogLevelsString(gameSettings->LogMask);
        uiLayer_->AddUiHelpers(CoreService->UiService);
    } catch (...) {
        // Reported here and then passed on to the caller, so the loading canvas is not attached
        // after a failure.
        engine::ReportFailure(std::current_exception(), "GameInstance.Init");
        throw;
    }
    uiLayer_->AttachLoadingCanvas(*CoreService);
}

void GameInstance::OnUpdate() {
    // Comes before the null check, so logs are written even while there is no core service.
    MemoryLogs::FlushIfDue();
    if (!CoreService) return;
    CoreService->UiService.Update();

    const auto& input = engine::Input::Current();
    if (input.WasPressed(engine::Key::F5)) CoreService->ConnectionService.GoToReconnect();
    if (input.WasPressed(engine::Key::F10)) DropGameWorld();
}

void GameInstance::OnFocus(bool focused) {
    MessageBroker::Ui.Publish(UiOnApplicationFocusEvent{.isFocus = focused});
    MemoryLogs::ChangeLogWriteState(focused);
}

void GameInstance::OnPause(bool paused) {
    MessageBroker::Ui.Publish(UiOnApplicationPauseEvent{.isPause = paused});
    // The flag is inverted: focus gained and pause ended both turn log writing on.
    MemoryLogs::ChangeLogWriteState(!paused);
}

void GameInstance::OnQuit() {
    MessageBroker::Ui.Publish(UiOnApplicationQuitEvent{});
    MemoryLogs::Close();
}

void GameInstance::DropGameWorld() {
    if (!CoreService) return;
    const auto* city = GetComponent<StrategyGameInstance>();
    const auto* battle = GetComponent<TacticalGameInstance>();
    // The city on screen takes precedence. If it has no Player yet, nothing is reloaded, and the
    // battle is not tried instead.
    if (city && CoreService->UiService.IsCityUiState()) {
        if (city->Player) city->Player->ReloadWorld(true);
    } else if (battle && battle->BattleRoom()) {
        battle->BattleRoom()->ReloadWorld(true);
    }
}

}  // namespace scorvex
