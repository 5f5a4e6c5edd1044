/*
 * Binds a battle to its scene and runs the frame step that turns presses into taps on the grid.
 * Creation gathers the scene's parts; either `Init` stores the services and the command sink and
 * ends in `Start`, which makes the taps, queue, spawner and map before `isReady` opens `OnUpdate`.
 * A press casts a ray and stores its ground cell, and the later release acts on that stored cell
 * unless the interface, a camera drag or another team's step takes it. The zoom compares two
 * flags, `IsZoomOut` for the view wanted and `onlyOnce` for the far view already applied.
 */
#include "client/battle/view/battle_scene_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/build_parameters.h"
#include "base/enums.h"
#include "base/failures.h"
#include "base/number_text.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/input_controller.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/battle_scene_shared.h"
#include "client/battle/view/cheats.h"
#include "client/battle/view/internal_events.h"
#include "client/battle/view/world_spawner.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/identity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(BattleSceneController, TacticalViewInstance, _cheats)

namespace battle_scene {

GameLog& Log() { return GameLogManager::Default().GetLogger<BattleSceneController>(LogGroup::TacticalView); }

SequencePtr NewSequence() { return std::make_shared<SequenceOfAction>(); }

// The work runs when the sequence reaches its step, not during this call, so whatever it captures
// must still be alive then.
SequencePtr OneStep(std::function<void()> work) {
    auto sequence = NewSequence();
    sequence->Add([work = std::move(work)] {
        work();
        return ActionStatus::Next;
    });
    return sequence;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string ItemName(const WeaponModificationTemplate& modification) {
    return OrEmpty(modification.Item->DisplayName.CurrentText());
}

void PlaySpeech(std::string_view name, const IDynamicObject& figure) {
    // The conditional makes a temporary optional, which the const reference keeps alive to the end
    // of the function, so the pointer into it holds during the call below. A figure without a
    // model or data passes null instead.
    const auto& data = figure.model() ? figure.model()->data : std::nullopt;
    NewSoundManager::Instance().PlaySoundOnPosition(name, SoundsSection::Speech, &figure.GetNode(),
                                                    data ? &*data : nullptr);
}

// Goes from the ability that the figure's manager has armed to the one of the same template id in
// the figure's world data. A missing figure, manager, armed ability, model or data gives an empty
// result, which callers must test for.
Shared<Ability> ArmedAbility(const IDynamicObject* figure) {
    const AbilityManager* manager = figure ? figure->abilities() : nullptr;
    if (!manager || !manager->Current() || !figure->model() || !figure->model()->data) return {};
    return figure->model()->data->GetAbility(manager->Current()->TemplateId);
}

// The setter is reached through the two concrete types; a figure that is neither is left as it is.
void SetFigureAbility(IDynamicObject& figure, const std::string& abilityTemplateId) {
    if (auto* character = dynamic_cast<Character*>(&figure)) {
        character->SetCurrentAbility(abilityTemplateId);
    } else if (auto* object = dynamic_cast<DynamicObject*>(&figure)) {
        object->SetCurrentAbility(abilityTemplateId);
    }
}

}  // namespace battle_scene

using namespace battle_scene;

namespace {

/// The tester's panel that a test build shows when the scene gives none.
constexpr std::string_view CheatsTemplate = "Battle/Shared/BattleCheats";

/// How far the pointer's and the camera's rays reach.
constexpr float RayLength = 1000;

}  // namespace

// Constructor and destructor are defined here, where `WorldSpawner` and `InputController` are
// complete types; the header only declares them, and the `unique_ptr` members could not delete
// them there.
BattleSceneController::BattleSceneController() = default;
BattleSceneController::~BattleSceneController() = default;

// Creation and the frame.

void BattleSceneController::OnCreated() {
    engine::Node& node = GetNode();
    if (!cameraController) {
        // The search climbs to the topmost node first, since the camera may stand beside the map
        // and not under it. A camera that the scene supplied is kept.
        engine::Node* root = &node;
        while (root->Parent()) root = root->Parent();
        cameraController = root->GetComponentInChildren<CameraControl>(engine::Search::IncludeInactive);
    }
    if (auto* map = node.GetComponent<Map3D>()) mapGrid = engine::Handle<Map3D>(map);
    if (auto* idles = node.GetComponent<IdlesAnimationManager>()) idlesManager = idles;
    if (auto* deaths = node.GetComponent<DeathAnimationController>()) {
        deathController = deaths;
        deaths->world = this;
    }
    MakeCheats();
    UpdateBackLightDirection();
    EnablePhysic(false);
    if (!sun) sun = node.GetComponentInChildren<engine::Light>(engine::Search::IncludeInactive);
}

void BattleSceneController::MakeCheats() {
    const engine::Handle<engine::Node> given = _cheats ? engine::Handle<engine::Node>(&_cheats->GetNode())
                                                       : engine::Assets::Current().LoadTemplate(CheatsTemplate);
    // Cleared before the test below, so outside a test build, or without a template, the field
    // stays empty. From here on it can only hold the copy, which `OnDestroyed` may therefore
    // destroy without touching the scene's own panel.
    _cheats = {};
    if (!BuildParameters::IsTestBuild || !given) return;
    engine::Node& copy = engine::Instantiate(*given);
    copy.SetActive(true);
    if (auto* cheats = copy.GetComponent<Cheats>()) {
        cheats->tacticalViewInstance = this;
        _cheats = cheats;
    } else {
        // A copy without the component would be held by no field, and nothing here could take it
        // down later.
        copy.Destroy();
    }
}

// Fills in only what is still empty, so an input, a ghost material or a camera hook that was set
// earlier stays in force.
void BattleSceneController::OnFirstFrame() {
    if (!input_) input_ = std::make_unique<InputController>(engine::Input::Current());
    // The pointer's tile and the move's ghost belong to the grid's indication, which makes them on the map.
    if (!mapGrid) Log().Error("_selectedTile is null");
    if (!indication_.ghostMaterial) {
        indication_.ghostMaterial = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Ghost");
    }
    if (!indication_.ghostMaterial) Log().Error("ghostMaterial is null");
    if (auto* camera = cameraController.Get()) {
        if (!camera->Controls) camera->Controls = input_.get();
        if (mapGrid && !camera->Tiles) camera->Tiles = &mapGrid->Tiles;
        if (!camera->IsUiRaycasted && IsUiRaycasted) camera->IsUiRaycasted = IsUiRaycasted;
        // A fighter in focus is kept in view up to the panel over its head, or its figure's top without one.
        if (!camera->TopOf) {
            camera->TopOf = [](const engine::Node& node) -> std::optional<Vec3> {
                const auto* figure = node.GetComponent<IDynamicObject>();
                if (!figure) return std::nullopt;
                if (const HUDLayout* panel = figure->HUD()) return panel->GetNode().Position();
                const engine::Renderer* body = figure->Renderer();
                if (!body) return std::nullopt;
                const Vec3 feet = node.Position();
                // The top keeps the figure's own ground position and takes only its height from
                // the bounds: feet at (3, 0, 5) and bounds that reach up to 1.8 give (3, 1.8, 5).
                // A pose that leans to one side thus doesn't shift the point sideways.
                return Vec3{feet.X, body->WorldBounds().Max.Y, feet.Z};
            };
        }
        // A new screen size brings the camera back to the near zoom over the ground ahead.
        camera->OnResize.Connect(*this, [this] {
            // `Zoom` acts on the near view only while `onlyOnce` is set, so setting it here forces
            // the zoom in even when the camera is near already. `CameraLook` has to run first,
            // because that branch focuses on `zhelper` without refreshing it.
            IsZoomOut = false;
            onlyOnce = true;
            CameraLook();
            Zoom();
        });
    }
}

void BattleSceneController::OnUpdate() {
    if (!isReady) return;
    if (isNeedReinitializeWorld) {
        isNeedReinitializeWorld = false;
        // `pauseTime` is a deadline, not the moment of the pause. Paused at 100 with a
        // `maxPauseTime` of 1, it is 101: back at 100.4, 0.6 remains and the scene stays; back at
        // 105, the result is -4 and the scene is rebuilt. The flag is cleared first, so one resume
        // is judged once.
        if (pauseTime - engine::Time::UnscaledNow() <= 0) ReinitializeWorld();
    }
    if (!input_) return;
    if (IsMyStep()) Zoom();
    // A presentation frames the points that an action reached: once all has played out in the player's step, the
    // fighter on turn comes back into view for the next choice.
    if (const auto* queue = EventsQueue()) {
        const bool playing = !queue->events.empty() || !queue->ActionsInProcess().empty();
        // Comparing with the last frame makes this run once, on the change from playing to idle,
        // and not in every idle frame. The far view is left alone.
        if (wasPlaying_ && !playing && !IsZoomOut) FrameTheFighterOnTurn();
        wasPlaying_ = playing;
    }
    if (taps_) taps_->Tick(engine::Time::Delta());
    if (auto* camera = cameraController.Get(); camera && camera->mainCamera()) {
        indication_.UpdateStaticObjects(*camera->mainCamera());
    }
    indication_.DrawGhost(isMovement_, indication_.isDrawGhost);

    const bool isDragging = cameraController && cameraController->IsDragging;
    // The interface takes the press when the pointer is over one of its blocking elements.
    const bool isOverUi = IsUiRaycasted ? IsUiRaycasted() : engine::UiSystem::Current().IsPointerOverUi();
    // Handled ahead of the return below, so the stored ground hit and `_isPressOnUI` belong to the
    // latest press even when it came in another team's step or over the interface. The release is
    // judged by both.
    if (input_->OnMouseDown()) {
        // What the press went down on may have closed on a release in the same frame, before this step.
        const auto* ui = engine::Engine::Current().FindService<engine::UiSystem>();
        _isPressOnUI = isOverUi || (ui && ui->PressBeganOverUi());
        UpdateTileMath();
    }
    if (isOverUi || !IsMyStep() || isDragging) return;
    isUpdateTouchPosition = false;
    if (OnReloadIconClick()) return;
    // The release is judged here only, once a frame; the cell is the one the press went down on.
    if (!IsClickOnGrid() || _isPressOnUI) return;
    isUpdateTouchPosition = true;

    const Vec3 ortho = mapGrid ? mapGrid->Tiles.ortho() : Vec3{};
    // Cleared on each click, so a figure from an earlier tap can't be taken for this one's target.
    // With an ability armed, the figure under the pointer goes before the one standing on the
    // pressed cell.
    entityUnderPointer = {};
    if (isAbilityState_) {
        IDynamicObject* under = GetEntityByPointer(false);
        entityUnderPointer = under ? under : GetEntityByOrthoPosition(ortho);
    }
    OnClickAtTile();
    // A figure that was found gives its own position in place of the pressed cell, as the ray
    // through a tall figure may reach the ground on a cell behind it.
    UpdateActionState(entityUnderPointer ? entityUnderPointer->orthoPosition() : ortho, isMovement_);
}

void BattleSceneController::OnDestroyed() {
    // Routines stop before anything is taken down, so none of them resumes against a spawner or an
    // effect that has gone.
    StopAllRoutines();
    // The pooled effects, shells, decals and panels are the battle's; the next battle makes its own.
    Pool::Destroy();
    if (Cheats* cheats = _cheats.Get()) cheats->GetNode().Destroy();
    spawner_.reset();
    ResetView();
    if (auto* queue = EventsQueue()) queue->Clear();
    // The battle's bundles go with everything loaded from them.
    if (CurrentAssets) {
        if (auto* bundles = engine::Engine::Current().FindService<AssetBundlesManager>()) {
            std::vector<std::string> names;
            for (const auto& bundle : bundles->FindBundlesWithAsset(*CurrentAssets)) {
                // Bundles are left out by name: if A and B hold the battle's assets and
                // `KeptBundles` lists B, only A is unloaded.
                if (bundle && std::ranges::count(KeptBundles, bundle->Name()) == 0) names.push_back(bundle->Name());
            }
            bundles->Unload(names, true);
        }
        CurrentAssets.reset();
    }
}

// Joins two moments: the release must happen in this frame, while `hit_` still describes the
// ground under the last press. A press that missed the ground has emptied `hit_`, so its release
// answers false.
bool BattleSceneController::IsClickOnGrid() {
    if (!input_ || !input_->OnMouseRelease() || !hit_ || hit_->Tag() != "Ground") return false;
    _lastMouseOverOrthoPosition = _resetPoint;
    return true;
}

void BattleSceneController::ZoomUpdate() {
    if (IsMyStep()) Zoom();
}

void BattleSceneController::UpdateTileMath() {
    auto* camera = cameraController ? cameraController->mainCamera() : nullptr;
    if (!camera || !input_ || !mapGrid) return;
    ray = camera->ScreenPointToRay(input_->pressPosition());
    // Assigned on a miss too, which empties it and makes `IsClickOnGrid` refuse the release. The
    // tile math changes only on a hit and otherwise keeps its previous cell.
    hit_ = engine::physics::Raycast(ray, RayLength, mapGrid->physicGroundLayer);
    // The hit is in world space, while the cells are counted in the space of the map's node, so
    // the point is converted first.
    if (hit_) mapGrid->Tiles.PrepareCoords(GetNode().InverseTransformPoint(hit_->Point));
}

void BattleSceneController::CameraLook() {
    auto* control = cameraController.Get();
    auto* camera = control ? control->mainCamera() : nullptr;
    if (!camera || !mapGrid) return;
    // The ground ahead is where the view frames, the middle of what the controls leave clear, as the last frame
    // showed it; before a first frame, along the camera's own look.
    const engine::Ray look =
        control->FramingRay().value_or(engine::Ray{camera->GetNode().Position(), camera->GetNode().Forward()});
    // When the ray finds no ground, `zhelper` keeps its last point, and the zoom still has
    // somewhere to focus.
    if (const auto found = engine::physics::Raycast(look, RayLength, mapGrid->physicGroundLayer)) {
        zhelper = found->Point;
    }
}

// Safe to call every frame, since it acts only when the two flags differ. With `IsZoomOut` set and
// `onlyOnce` clear, it stores the ground ahead, zooms out and sets `onlyOnce`; further calls
// return. Once `IsZoomOut` is cleared, it zooms in on that same stored point and clears
// `onlyOnce`, so the player comes back to the place they left.
void BattleSceneController::Zoom() {
    auto* camera = cameraController.Get();
    if (!camera) return;
    if (IsZoomOut) {
        if (onlyOnce) return;
        CameraLook();
        camera->Focus(std::vector<Vec3>{zhelper});
        camera->ZoomOut();
        onlyOnce = true;
    } else if (onlyOnce) {
        camera->Focus(std::vector<Vec3>{zhelper});
        camera->ZoomIn();
        onlyOnce = false;
    }
}

void BattleSceneController::OnPause(bool pauseStatus) {
    // The fighter on turn is kept by id, which stays meaningful when a rebuild replaces its
    // figure. With no current fighter, the earlier id stands.
    if (ICharacter* current = CurrentPlaycard(); current && current->model())
        firstTurnPlaycardId = current->model()->Id;
    // Only a request: the next `OnUpdate` measures the pause and decides about the rebuild.
    // Another pause before that frame withdraws it.
    isNeedReinitializeWorld = !pauseStatus;
    Log().Warn("OnApplicationPause " + Bool(pauseStatus));
    if (pauseStatus) pauseTime = engine::Time::UnscaledNow() + maxPauseTime;
    IsZoomOut = false;
    Zoom();
}

// Binding.

void BattleSceneController::Init(TacticalGameService* service) {
    TacticalViewBase::Init(service);
    // `serviceSink_` owns the sink and `commands_` only points to it, so the two must be replaced
    // together. The service itself is not owned and has to outlive the controller's use of it.
    serviceSink_ = std::make_unique<TacticalServiceSink>(*service);
    services_ = service;
    commands_ = serviceSink_.get();
    playerTeam_ = service->PlayerTeam;
    if (const auto& machine = service->CoreService.UiService.UiStateMachine) stateParameters = &machine->Parameters;
    Start();
    // A choice on the grid is the screen's, where a tutorial's rule reads it when the command is checked.
    taps_->Chosen = [this, service](Point cell, std::int32_t entityId) {
        const auto& machine = service->CoreService.UiService.UiStateMachine;
        if (!machine) return;
        machine->Parameters.BattlePointSelected.Set(cell);
        // An entity id of 0 means that the tap chose a bare cell, and the target parameter then
        // keeps its former value.
        if (entityId != 0) machine->Parameters.BattleTargetSelected.Set(BattleEntity::Find(entityId, *services_));
    };
}

// Both references are stored as plain pointers, so the caller keeps the services and the sink
// alive for as long as the controller uses them.
void BattleSceneController::Init(const IServiceProvider& services, ITacticalCommandSink& commands, TeamId playerTeam) {
    services_ = &services;
    commands_ = &commands;
    playerTeam_ = playerTeam;
    Start();
}

// Needs `services_` and `commands_` set, as the taps and the spawner dereference them here.
// `isReady` comes last, so no frame runs on a half-built view.
void BattleSceneController::Start() {
    taps_ = std::make_unique<TacticalInput>(*this, *commands_);
    MakeEventsQueue(true);
    MakeSpawner();
    InitializeMap();
    isReady = true;
}

bool BattleSceneController::CheckCommand(const TacticalCommand& command) const {
    // Before either `Init` there is no sink, and the base class answers.
    return commands_ ? commands_->Check(command) : TacticalViewBase::CheckCommand(command);
}

const IServiceProvider* BattleSceneController::WorldServices() const {
    return services_ ? services_ : TacticalViewBase::WorldServices();
}

// The test for services keeps the default `playerTeam_` from matching a team on turn before the
// view is bound.
bool BattleSceneController::IsMyStep() const { return services_ && CurrentTeamID == playerTeam_; }

bool BattleSceneController::IsMissionStarted() const {
    const IServiceProvider* services = WorldServices();
    return services && tactical::Check::GameIsStarted(*services);
}

const scorvex::GameData* BattleSceneController::Data() const { return GameData(); }

// The hooks capture `this`, which holds because the controller owns the spawner and drops it in
// `OnDestroyed`. Calls such as `NextCard` are virtual, so a derived scene's override is the one
// that runs.
void BattleSceneController::MakeSpawner() {
    spawner_ = std::make_unique<WorldSpawner>(*this, GetNode(), *services_, playerTeam_);
    spawner_->firstTurnPlaycardId = firstTurnPlaycardId;
    spawner_->NextCard = [this](ICharacter* card) { NextCard(card); };
    spawner_->HaveActionPoints = [this](TeamId team) { return HaveActionPoints(team); };
    spawner_->MakeHUD = [this](IDynamicObject& entity, bool visible) { MakeHUD(entity, visible); };
    spawner_->OnCharacterSpawned = [this](ICharacter& character) { DressCharacter(character); };
    spawner_->OnStuffSpawned = [this](IDynamicObject& object, bool visible) { DressStuff(object, visible); };
    // A refreshed fighter picks up its world values with `showNotify` false, as nothing new has
    // happened to it that the player should be told of.
    spawner_->OnCharacterRefreshed = [this](ICharacter& character) { UpdatePlaycard(character, false); };
    spawner_->OnUnregister = [this](IDynamicObject& object) { UnregisterObject(object); };
    spawner_->BeforeChoosing = [this] { ResetView(); };
    spawner_->AfterChoosing = [this] { AfterSpawnAll(); };
}

}  // namespace scorvex
