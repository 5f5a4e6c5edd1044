/*
 * Brings the client from a battle that is known to exist to its playable scene. UiWaitBattleState
 * keeps asking for started missions until a BattleInitializationEvent arrives, stores it in the
 * state parameters and moves to UiBattleLoadingState. That state checks the map and the opponents,
 * fills the prepare screen and starts a coroutine that loads the bundles, builds the scene and
 * waits for connection, game start and spawned fighters. Outside the tutorial a second loop
 * watches that the battle still exists. Failed loads and cancelled battles end in the lost state,
 * and cancellation during the wait leads back to the main state.
 */
#include "client/screens/battle/battle_loading_states.h"

#include <algorithm>
#include <cmath>

#include "base/composite_format.h"
#include "base/failures.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/post_process_effects.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/battle_assets.h"
#include "client/core/core_service.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/loading/progress_data.h"
#include "client/core/platform.h"
#include "client/core/services/sound/audio_listener_controller.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_prepare_screen_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/input_helper.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/bots.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/mission_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr const char* ProgressTitle = "Battle initialization";
// The pause before StartGame is tried again while some fighters have not spawned.
constexpr float SpawnRetrySeconds = 2;
constexpr const char* EdgeShadingTemplate = "Battle/Shared/EdgeShading";
/// World units of the district that the battle's view may show round its ground: enough for a cell at the ground's
/// edge to come into the middle of the view, clear of the controls along the screen's edges.
constexpr float GroundMargin = 4.5f;
/// The room, in world units, that a view fitted to several fighters leaves round them inside the area that the
/// controls leave clear: about a cell, which holds a figure's ring and the width of its panel.
constexpr float FramingMargin = 1;
/// Covers the "Vs" screen.
constexpr float VsSeconds = 7;
// The pause between two checks that the battle being loaded still exists.
constexpr float SearchSeconds = 1;
// The pause between two requests of the waiting state for started missions.
constexpr float WaitBattleSeconds = 3;

Shared<ProgressData> NewProgress() { return std::make_shared<ProgressData>(ProgressTitle, false); }

}  // namespace

/// The battle camera as the sound's listener follows it.
class UiBattleLoadingState::CameraEar final : public engine::Owner, public IListenedCamera {
public:
    CameraEar(CameraControl& camera, engine::Node& view) : camera_(camera), view_(view) {}

    // The control is asked for its camera on each call, so the listener does not hold on to a
    // camera that the control has replaced.
    engine::Node& CameraNode() const override { return Dereference(camera_->mainCamera()).GetNode(); }
    engine::Node& ViewNode() const override { return *view_; }
    float CurrentPercentZoom() const override { return camera_->CurrentPercentZoom(); }
    float MinZoomPrc() const override { return camera_->MinZoomPrc(); }
    float MaxZoomPrc() const override { return camera_->MaxZoomPrc(); }

private:
    engine::Handle<CameraControl> camera_;
    // The root of the battle's scene, as MakeScene passes it.
    engine::Handle<engine::Node> view_;
};

// Loading

UiBattleLoadingState::UiBattleLoadingState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiLoadingCanvas, UiBattlePrepareScreenCanvas, UiTopPanelCanvas>(),
              Classes<UiBattleState, UiBattleLostState>()),
      progressData_(NewProgress()) {
    Provide(StateParameters().BattleInitializationEvent);
}

UiBattleLoadingState::~UiBattleLoadingState() = default;

void UiBattleLoadingState::Initialize() {
    UiState::Initialize();
    // The subscriptions are made in Initialize and not on entry, so the handler itself has to make
    // sure that this state is the current one.
    const auto lost = [this](const auto&) {
        if (IsCurrentState()) MoveToLostState();
    };
    MessageBroker::Strategy.Receive<MultiplayerMatchCanceledEvent>().Subscribe(*this, lost);
    MessageBroker::Strategy.Receive<CampaignMissionCanceledEvent>().Subscribe(*this, lost);
}

// Turns a location id into a template path: "Docks" becomes "Battle/Maps/Docks", while an empty id
// or "../Docks" throws. In the loading coroutine that exception ends in the lost state.
std::string UiBattleLoadingState::ScenePathOf(const std::string& locationId) {
    // The id comes from the server's choice of map: it may name a scene of the maps' folder and nothing else.
    if (locationId.empty() || locationId.find_first_of("/\\:") != std::string::npos ||
        !engine::IsSafeRelativePath(locationId)) {
        throw InvalidOperationException("'" + locationId + "' is no location of the game");
    }
    return "Battle/Maps/" + locationId;
}

// Gives null both when there is no view yet and when the view is of another class, as dynamic_cast
// does. The tutorial's view passes, being a BattleSceneController too.
BattleSceneController* UiBattleLoadingState::View() const {
    return dynamic_cast<BattleSceneController*>(CoreService().TacticalGameService.TacticalViewInstance.Get());
}

void UiBattleLoadingState::OnEnter() {
    UiState::OnEnter();
    progressData_ = NewProgress();
    // The battle's screen comes up as soon as the battle is ready.
    StateMachine().LoadCanvasesAhead(NameOfClass<UiBattleState>());

    const auto& event = Dereference(StateParameters().BattleInitializationEvent.Value());
    const std::string missionId = OrEmpty(event.MissionTemplateId);
    auto& screen = Canvas<UiBattlePrepareScreenCanvas>();
    mapTemplate_ = GameData().FindMap(missionId);
    // A load left over from an earlier visit ends at its next wait on the old token. The new
    // source must exist before the checks below, since MoveToLostState cancels whichever source is
    // current.
    cancellationToken_.Cancel();
    cancellationToken_ = engine::CancellationSource();
    if (!mapTemplate_ || !mapTemplate_->Location) {
        Log().Error("The battle's mission '" + missionId + "' has no map");
        return MoveToLostState();
    }
    screen.SetMission(*mapTemplate_);
    // A missing list counts as an empty one and is turned away by the size check below.
    const auto& opponents = event.Opponents ? *event.Opponents : std::vector<api::OpponentInfo>{};
    const bool isMultiplayer = GameData().HasMultiplayerMap(missionId);
    // SetOpponents reads entries 0 and 1 in multiplayer but only entry 0 in a campaign, so these
    // minimums must hold before it is called.
    if (opponents.size() < (isMultiplayer ? 2u : 1u)) {
        Log().Error("The battle of '" + missionId + "' came with " + std::to_string(opponents.size()) + " opponents");
        return MoveToLostState();
    }
    SetOpponents(event);

    // The first work that outlives this method. It starts only after the map and the opponents
    // have passed their checks, so a rejected battle leaves no load running.
    LoadBundlesCoroutine(mapTemplate_->Location->Id, cancellationToken_.Token()).Forget();
    if (!CoreService().UiService.Layer.IsTutorial()) SearchMission().Forget();
    NewSoundManager::Instance().PlaySound(sound::SoundEventMusic::BattleMusic);
}

void UiBattleLoadingState::SetOpponents(const api::BattleInitializationEvent& event) {
    auto& screen = Canvas<UiBattlePrepareScreenCanvas>();
    const auto& opponents = Dereference(event.Opponents);
    const std::string missionId = OrEmpty(event.MissionTemplateId);
    if (GameData().HasMultiplayerMap(missionId)) {
        // Puts the player's own entry on the left: if entry 1 carries the player's account, 1 goes
        // left and 0 right. With no id or a different one there, the order stays as it came.
        const bool isSecond = opponents[1].AccountId && *opponents[1].AccountId == CoreService().AccountId();
        screen.SetLeftOpponent(opponents[isSecond ? 1 : 0]);
        screen.SetRightOpponent(opponents[isSecond ? 0 : 1]);
        return screen.SetMultyPlayerMode();
    }
    screen.SetLeftOpponent(opponents[0]);
    // In a campaign the enemy is not taken from the event but put together from the mission's
    // template. If no such mission is found, the right side shows just the default gang name.
    api::OpponentInfo enemy;
    enemy.Name = Localization().DefaultGangName();
    if (const auto* mission = GameData().FindCampaignMission(missionId)) {
        // A mission without an enemy car of its own falls back to the squad car found through the
        // game world.
        enemy.CarTemplateId =
            mission->EnemyCar ? mission->EnemyCar->Id : OrEmpty(UiCarsHelper::GetSquadCarTemplateId(GameWorld()));
        auto& squad = enemy.SquadInfo.Ensure();
        for (const EnemyRollTemplate& roll : mission->Enemies) {
            if (!roll.Playcard) throw NullReferenceException("enemyRollTemplate == null");
            // An item that the roll leaves out becomes an empty id.
            squad.push_back(api::SquadInfo{
                .PlaycardTemplateId = roll.Playcard->Id,
                .SkinTemplateId = UiPlaycardsHelper::GetDefaultSkin(*roll.Playcard).Id,
                .Level = roll.EnemyLevel,
                .UtilityTemplateId = roll.UtilityItem ? roll.UtilityItem->Id : std::string(),
                .AmmoTemplateId = roll.AmmoItem ? roll.AmmoItem->Id : std::string(),
                .ArmorTemplateId = roll.ArmorItem ? roll.ArmorItem->Id : std::string(),
            });
        }
    }
    screen.SetRightOpponent(enemy);
    screen.SetSingleMode();
}

void UiBattleLoadingState::SetProgress(float progress) { progressData_->SetProgress(progress); }

/// The red shading of the screen's edge that a round's banner plays by name: across the camera's whole view, just in
/// front of it.
void UiBattleLoadingState::AddEdgeShading(engine::Camera& lens, engine::Assets& assets) {
    // The shading is optional: without its template, its "Edge" child or a sprite on it the method
    // returns quietly and the battle goes on.
    const engine::Handle<engine::Node> made = assets.LoadTemplate(EdgeShadingTemplate);
    if (!made) return;
    // Made as a child of the camera's node, so that it moves with the camera.
    engine::Node& shading = engine::Instantiate(*made, &lens.GetNode());
    auto* edge = shading.FindChild("Edge");
    auto* sprite = edge ? edge->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    CoverTheView(*sprite, lens);
    edge->AddComponent<ViewCover>();
}

void UiBattleLoadingState::MakeScene(const std::string& locationId) {
    const std::string path = ScenePathOf(locationId);
    Log().Debug("Try to load mission scene for map: " + locationId + ", by path: " + path);
    auto& assets = engine::Assets::Current();
    const engine::Handle<engine::Node> made = assets.LoadTemplate(path);
    if (!made) throw InvalidDataException("There is no battle scene for the location '" + locationId + "'");
    // The earlier scene goes only once the new template has been found, so a missing template
    // throws and leaves it standing.
    if (scene_) scene_->Destroy();
    engine::Node& scene = engine::Instantiate(*made);
    scene_ = scene;
    auto& map = scene.AddComponent<Map3D>();
    map.material = assets.Load<engine::WorldMaterial>("Battle/Shared/Grid");
    map.gridTexture = assets.Load<engine::Picture>("Battle/Shared/GridTexture");
    map.CircleUnderChar_template = assets.LoadTemplate("Battle/Shared/CircleUnderChar");
    // The camera node is required, whereas the ground, the edge shading and the HUD looked up
    // further on may be missing.
    engine::Node* rig = scene.FindChild("CameraControl");
    if (!rig) throw InvalidDataException("The battle scene of '" + locationId + "' has no camera");
    auto& camera = rig->AddComponent<CameraControl>();
    camera.ScreenEdgeBuffer = FramingMargin;
    // The view may take in the whole ground of the battle, with a little of the district round it.
    const engine::Node* ground = scene.FindChild("Ground");
    const auto* box = ground ? ground->GetComponent<engine::BoxCollider>() : nullptr;
    if (box) {
        const engine::Bounds bounds = box->WorldBounds();
        // A ground that reaches from 0 to 20 along an axis may be shown from -4.5 to 24.5.
        camera.ShowGround(bounds.Min, bounds.Max, GroundMargin);
    } else {
        // Without a collider to measure, the camera is sized from the height of the screen
        // instead.
        camera.Resize(static_cast<float>(engine::Screen::Current().Height));
    }
    if (engine::Camera* lens = camera.mainCamera()) AddEdgeShading(*lens, assets);
    // The offline tutorial battles have a view of their own.
    const bool tutorial =
        dynamic_cast<TutorialTacticalGameInstance*>(CoreService().TacticalGameService.ServiceProvider());
    auto& view =
        tutorial ? scene.AddComponent<TutorialTacticalViewInstance>() : scene.AddComponent<BattleSceneController>();
    // The panels over the heads of the fighters and the stuff.
    if (const auto huds = assets.LoadTemplate("Battle/HUD/HUDManager")) {
        if (auto* manager = engine::Instantiate(*huds, &scene).GetComponent<HUDManager>()) {
            manager->world = scene;
            view.Hud = manager;
        }
    }
    // Kept in a member because the sound manager is handed a reference to it, which must stay
    // valid after this method returns. mapTemplate_ can be dereferenced here since OnEnter starts
    // no load without a map.
    ear_ = std::make_unique<CameraEar>(camera, scene);
    NewSoundManager::Instance().RegisterCameraController(*ear_, *mapTemplate_);
    // Set last, so View() finds the new view only once its scene, camera and panels are in place.
    // An exception before this leaves the instance as it was.
    CoreService().TacticalGameService.TacticalViewInstance = view;
}

// The arguments are taken by value because the coroutine goes on after OnEnter has returned. The
// token belongs to this visit, so its waits end when the visit is cancelled.
engine::Task<> UiBattleLoadingState::LoadBundlesCoroutine(std::string locationId, engine::CancellationToken token) {
    // Progress that has already moved is closed at 1 before it is replaced, so whatever shows it
    // is not left halfway.
    if (progressData_->Progress() > 0) {
        SetProgress(1);
        progressData_ = NewProgress();
    }
    auto& tactical = CoreService().TacticalGameService;
    // Evaluated afresh at each wait, because the connection can drop and return while the scene
    // loads.
    const auto connected = [&tactical] { return tactical.BattleInfo.BattleState == BattleState::Connected; };
    auto& loading = Canvas<UiLoadingCanvas>();
    auto* bundles = engine::Engine::Current().FindService<AssetBundlesManager>();
    try {
        const std::string scene = ScenePathOf(locationId);
        if (Platform::IsAssetBundles && bundles) {
            const std::string scenePath = "Assets/" + scene + ".prefab";
            // Cleared before the load starts, or the wait below could pass on the result of an
            // earlier one.
            isBundlesLoaded_ = false;
            // One owner carries both subscriptions, so OnAssetBundleLoaded can drop them together.
            bundleListener_ = std::make_unique<engine::Owner>();
            bundles->OnLoadingError.Connect(*bundleListener_, [this] { OnError(); });
            bundles->onLoadedComplete.Connect(*bundleListener_, [this] { OnAssetBundleLoaded(); });
            Log().Info("load map bundle from  " + scenePath);
            // The list of assets is gathered from the battle itself, so the connection has to be
            // there first.
            co_await engine::WaitUntil(connected, token);
            assets_ = TacticalGameInstanceExtend::GetAllAssetsInBattle(tactical);
            // The scene's path joins the list so that the same load brings its bundle too. It is
            // taken out again after MakeScene, because the loop that caches the assets is not
            // meant for it.
            assets_.push_back(scenePath);
            // A bundle that was open before the battle holds what the screens still use (the common widgets
            // among them): only those that the loading opens are closed again once the scene has its copies.
            std::vector<std::string> openBefore;
            // Has to be recorded before LoadBundles, as afterwards the newly opened bundles could
            // not be told from the old ones.
            for (const auto& bundle : engine::Assets::Current().Mounted()) openBefore.push_back(bundle->Name());
            LoadBundles();
            co_await engine::WaitUntil([this] { return isBundlesLoaded_; }, token);
            loading.FinishBundleProgress();
            loading.AddProgressData(progressData_);
            if (!bundles->FindBundleWithAsset(scenePath)) {
                MoveToLostState();
                throw InvalidOperationException("Bundle with scene " + locationId + " not found");
            }
            MakeScene(locationId);
            std::erase(assets_, scenePath);
            auto& view = Dereference(View());
            view.CurrentAssets = assets_;
            view.KeptBundles = openBefore;
            for (const std::string& asset : assets_) co_await view.LoadAndCache(asset);
            auto names = bundles->GetBundlesNameByAssets(assets_);
            names.push_back(bundles->FindBundleWithAsset(scenePath)->Name());
            // With "common" open before and "common", "map" and "figures" used by the battle, only
            // "map" and "figures" remain to be unloaded.
            std::erase_if(names, [&](const std::string& name) { return std::ranges::count(openBefore, name) > 0; });
            // Comes after MakeScene and the caching loop, both of which still read from these
            // bundles.
            bundles->Unload(names, false);
        } else {
            loading.AddProgressData(progressData_);
            isBundlesLoaded_ = true;
            MakeScene(locationId);
        }
    } catch (const OperationCanceledException&) {
        // A cancelled wait is no failed load, so it is passed on without an error entry or a move
        // to the lost state.
        throw;
    } catch (const Exception& failure) {
        // A map that cannot be shown is a battle that cannot be played.
        Log().Error("The battle's scene cannot be loaded: " + failure.Message());
        // The current source is cancelled only on the way to the lost state, so a cancelled one
        // means that the move has already been asked for.
        if (!cancellationToken_.IsCancellationRequested()) MoveToLostState();
        co_return;
    }
    // The bar moves by fixed marks: 0.1 with the scene built, 0.5 connected, 0.8 with the game
    // started, 0.99 with all fighters spawned and 1 just before the battle opens.
    SetProgress(0.1f);
    // The path without bundles has not waited for the connection yet, and on the other path it may
    // have dropped during the load.
    co_await engine::WaitUntil(connected, token);
    SetProgress(0.5f);
    auto& view = Dereference(View());
    view.Init(&tactical);
    // Reported only after Init, so the player does not count as ready before the view is set up.
    if (!CoreService().UiService.Layer.IsTutorial()) co_await CoreService().MatchmakerService.SetMatchmakerReady();
    Log().Info("try to Matchmaker.SetReady ");
    co_await engine::WaitUntil([&] { return connected() && tactical::Check::GameIsStarted(tactical); }, token);
    Log().Info("Game is Started");
    SetProgress(0.8f);
    view.UpdateFirstPlaycard();
    // StartGame is repeated until nobody is missing. The pause is taken only after an incomplete
    // attempt, so a full spawn moves on at once.
    while (!view.IsAllSpawned()) {
        Log().Info("StartGame ");
        co_await view.StartGame();
        if (!view.IsAllSpawned()) co_await engine::WaitSeconds(SpawnRetrySeconds, token);
    }
    SetProgress(0.99f);
    Log().Info("IsAllSpawned");
    Log().Info("UiBattleLoadScreenCanvas.IsResourcesLoaded");
    // These seconds are added to the loading time and do not run alongside it. The connection can
    // be lost meanwhile, hence one more wait for it.
    co_await engine::WaitSeconds(VsSeconds, token);
    co_await engine::WaitUntil(connected, token);
    SetProgress(1);
    co_await MoveToBattle();
}

void UiBattleLoadingState::LoadBundles() {
    auto& bundles = AssetBundlesManager::Current();
    auto& loading = Canvas<UiLoadingCanvas>();
    // A non-null progress_ belongs to an earlier load whose bar has to be finished before a new
    // one is subscribed.
    if (progress_) loading.FinishBundleProgress();
    progress_ = bundles.LoadBundlesWithAssets(assets_);
    loading.SubscribeProgressUpdate(progress_);
}

// Starts the same list of assets over. The coroutine notices nothing, since it waits only for
// isBundlesLoaded_, which stays false until a load completes.
void UiBattleLoadingState::OnError() {
    Log().Error("LOAD ERROR");
    // Cleared so that LoadBundles does not finish the bar of the failed load as if it had
    // completed.
    progress_ = nullptr;
    AssetBundlesManager::Current().StopAllLoad();
    LoadBundles();
}

void UiBattleLoadingState::OnAssetBundleLoaded() {
    // This flag is what lets the waiting coroutine continue.
    isBundlesLoaded_ = true;
    bundleListener_.reset();
}

engine::Task<> UiBattleLoadingState::MoveToBattle() {
    co_await engine::NextFrame();
    engine::Assets::Current().UnloadUnused();
    if (auto* input = UiService().FindUiHelper<InputHelper>())
        engine::Input::Current().MultiTouch = input->BaseMultiTouchEnable;
    // The view may be gone after the frame's wait, and it may have no queue, so both are tested.
    // The queue is set up before the battle state takes over.
    if (auto* view = View(); view && view->EventsQueue()) view->EventsQueue()->Init();
    DriveTo<UiBattleState>();
}

// The form for callers that cannot await. The catch block of LoadBundlesCoroutine is one of them,
// since C++ allows no co_await inside a handler.
void UiBattleLoadingState::MoveToLostState() { MoveToLostStateAsync().Forget(); }

engine::Task<> UiBattleLoadingState::MoveToLostStateAsync() {
    // Cancelled first, so that the load does not carry on towards the battle during the frame
    // before the move. That frame also lets OnEnter, which may be the caller, return before the
    // state changes.
    cancellationToken_.Cancel();
    co_await engine::NextFrame();
    DriveTo<UiBattleLostState>();
}

engine::Task<> UiBattleLoadingState::SearchMission() {
    // Ends for one of two reasons, the state was left or the battle has gone from the world. The
    // check after the loop tells them apart, and only the second leads to the lost state.
    while (IsCurrentState() && GameWorld().Strategy().Battle.Find()) {
        // Started missions are asked for only while there is no connection. Once connected, the
        // loop just watches that the battle is still there.
        if (CoreService().TacticalGameService.BattleInfo.BattleState != BattleState::Connected) {
            StrategyGameService().LookForStartedMissions();
        }
        co_await engine::WaitSeconds(SearchSeconds);
    }
    if (IsCurrentState()) co_await MoveToLostStateAsync();
}

void UiBattleLoadingState::OnExit() {
    UiState::OnExit();
    if (auto comics = UiService().ComicsController) comics->Stop();
    // Closes the progress however the state is left, including on the way to the lost state.
    SetProgress(1);
}

// Waiting for a running battle

UiWaitBattleState::UiWaitBattleState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiTopPanelCanvas, UiBattlePrepareScreenCanvas>(),
              Classes<UiBattleLoadingState, UiMainState>()) {}

void UiWaitBattleState::Initialize() {
    UiState::Initialize();
    const auto toMain = [this](const auto&) {
        if (IsCurrentState()) MoveToMain();
    };
    MessageBroker::Strategy.Receive<CampaignMissionCanceledEvent>().Subscribe(*this, toMain);
    MessageBroker::Strategy.Receive<MultiplayerMatchCanceledEvent>().Subscribe(*this, toMain);
    MessageBroker::Tactical.Receive<api::BattleInitializationEvent>().Subscribe(
        *this, [this](const api::BattleInitializationEvent& event) {
            if (IsCurrentState()) LoadMission(event);
        });
    MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(*this, [this](const BattleCompletedEvent& event) {
        const bool isLost = event.CompletionStatus == MissionCompletionStatus::Defeat;
        // Only a defeat is told here, and isTellingTheEnd_ keeps a second event from opening
        // another notice over the first.
        if (IsCurrentState() && isLost && !isTellingTheEnd_) TellTheLossThenMoveToMain(event).Forget();
    });
}

/// The server could not keep the battle while we were away from it, as after its restart, and counted it as lost: the
/// player is told so, with what it cost.
engine::Task<> UiWaitBattleState::TellTheLossThenMoveToMain(BattleCompletedEvent event) {
    isTellingTheEnd_ = true;
    // Stops the search, whose loop compares this with its own start time. Otherwise it could find
    // the battle gone and move to the main state while the player is still reading.
    startSearchingTime_ = 0;
    const auto& texts = Localization();
    std::string description = texts.BattleLostWhileAway();
    if (event.Reward) {
        // A reward without a score change adds nothing, while a change of -12 adds a second line
        // with the score's title and -12.
        if (const auto change = event.Reward->GetValueOrDefault(std::string(ItemIds::Score)); change != 0) {
            description += Format("\n{0}: {1}", texts.RewardScoreTitle(), change);
        }
    }
    // The city tutorial blocks the screen while a move to this one is under way and draws nothing over a battle's
    // screens: its shade would be left over the notice, which then could not be answered.
    UiService().Layer.HideTutorialOverlay();
    co_await UiHelper<UiPopUpHelper>().ShowNotification(texts.BattleResultsLose(), description,
                                                        texts.BackToMainButton());
    isTellingTheEnd_ = false;
    // A cancellation event may have moved the player on while the notice was open, in which case
    // there is nothing left to do.
    if (IsCurrentState()) MoveToMain();
}

void UiWaitBattleState::OnEnter() {
    UiState::OnEnter();
    // The current game time serves as the mark of this search. Setting startSearchingTime_ to
    // another value, such as 0, is how the other methods stop it.
    SearchMission(GameWorld().Time.Ticks()).Forget();
}

engine::Task<> UiWaitBattleState::SearchMission(std::int64_t time) {
    startSearchingTime_ = time;
    // Two visits in one tick of game time start at the same time; only the newer search goes on.
    const std::int32_t search = ++searches_;
    bool isSeen = false;
    while (IsCurrentState() && startSearchingTime_ == time && search == searches_) {
        if (!GameWorld().Strategy().Battle.Find()) {
            // A battle that was there and has gone is over; one that has not come yet may still come.
            if (isSeen) MoveToMain();
        } else {
            isSeen = true;
            StrategyGameService().LookForStartedMissions();
            // Looked up again because the request may have changed the world. A battle that has
            // just gone ends the wait at once, without another three seconds.
            if (!GameWorld().Strategy().Battle.Find()) {
                MoveToMain();
                co_return;
            }
        }
        co_await engine::WaitSeconds(WaitBattleSeconds);
    }
}

void UiWaitBattleState::LoadMission(const api::BattleInitializationEvent& event) {
    startSearchingTime_ = 0;
    // The handler receives only a reference, so the event is copied into a shared object. It must
    // be stored before the move, because the loading state reads it in OnEnter.
    StateParameters().BattleInitializationEvent.Set(std::make_shared<api::BattleInitializationEvent>(event));
    DriveTo<UiBattleLoadingState>();
}

void UiWaitBattleState::MoveToMain() {
    startSearchingTime_ = 0;
    DriveTo<UiMainState>();
    if (auto comics = UiService().ComicsController) comics->Stop();
}

void RegisterBattleLoadingStates(UiStateTable& states) {
    states.Add<UiBattlePrepareState>();
    states.Add<UiBattleMatchmakingState>();
    states.Add<UiWaitBattleState>();
    states.Add<UiBattleLoadingState>();
}

}  // namespace scorvex
