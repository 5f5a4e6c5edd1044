#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_state.h"
#include "engine/scene/node.h"
#include "engine/tasks/cancellation.h"
#include "shared/events/mission_events.h"

namespace scorvex {

namespace engine {
class Assets;
class Camera;
}  // namespace engine

class BattleSceneController;
class ProgressData;
class UiStateTable;
class WebRequestProgress;
struct Map;

namespace api {
struct BattleInitializationEvent;
struct OpponentInfo;
}  // namespace api

/// Between a found battle and its first turn: while the two sides face each other, it waits for the battle room,
/// loads what the battle needs and its map's scene, tells the matchmaker it is ready, waits for the game to start,
/// spawns the battle and hands over to the battle screen. A cancelled battle, or one that is gone from the player's
/// world, leads to the lost battle's screen instead.
class UiBattleLoadingState final : public UiState,
                                   public IAnchorUiState,
                                   public IBattleUiState,
                                   public ISelfDrivenUiState,
                                   public ITutorialIgnoreState {
public:
    explicit UiBattleLoadingState(UiStateMachine& machine);
    ~UiBattleLoadingState() override;

    /// The name of the map's scene, or a failure that says why there is none: a location is a plain name of the
    /// game data, never a path.
    static std::string ScenePathOf(const std::string& locationId);

    void SetOpponents(const api::BattleInitializationEvent& event);
    void MoveToLostState();
    const Shared<ProgressData>& Progress() const { return progressData_; }
    /// Null until a run has made the scene.
    BattleSceneController* View() const;

protected:
    void Initialize() override;
    void OnEnter() override;
    void OnExit() override;

private:
    class CameraEar;

    engine::Task<> LoadBundlesCoroutine(std::string locationId, engine::CancellationToken token);
    /// Makes the map's scene with its battle view, and gives both to the services that follow them.
    void MakeScene(const std::string& locationId);
    static void AddEdgeShading(engine::Camera& lens, engine::Assets& assets);
    void LoadBundles();
    void OnError();
    void OnAssetBundleLoaded();
    engine::Task<> SearchMission();
    engine::Task<> MoveToBattle();
    engine::Task<> MoveToLostStateAsync();
    void SetProgress(float progress);

    bool isBundlesLoaded_ = false;
    Shared<WebRequestProgress> progress_;
    std::vector<std::string> assets_;
    const Map* mapTemplate_ = nullptr;
    Shared<ProgressData> progressData_;
    engine::CancellationSource cancellationToken_;
    /// Listens to the bundles' manager for one request; replaced to stop listening.
    std::unique_ptr<engine::Owner> bundleListener_;
    engine::OptionalHandle<engine::Node> scene_;
    std::unique_ptr<CameraEar> ear_;
};

/// Shown while the player's world says that a battle of the player runs on the server and the client has not loaded
/// it: it asks every 3 seconds to join the battle's room, and leaves when the room announces the battle, or for the
/// hub when the server calls the battle off or it is gone. A battle that the server could no longer keep and counted
/// as lost is named so first.
class UiWaitBattleState final : public UiState,
                                public IAnchorUiState,
                                public IBattleUiState,
                                public ISelfDrivenUiState {
public:
    explicit UiWaitBattleState(UiStateMachine& machine);

    void LoadMission(const api::BattleInitializationEvent& event);
    void MoveToMain();
    std::int64_t StartSearchingTime() const { return startSearchingTime_; }

protected:
    void Initialize() override;
    void OnEnter() override;

private:
    engine::Task<> SearchMission(std::int64_t time);
    engine::Task<> TellTheLossThenMoveToMain(BattleCompletedEvent event);

    std::int64_t startSearchingTime_ = 0;
    std::int32_t searches_ = 0;
    bool isTellingTheEnd_ = false;
};

/// The preparation, the search, the loading and the waiting for a running battle.
void RegisterBattleLoadingStates(UiStateTable& states);

}  // namespace scorvex
