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

namespace {

using engine::Vec3;

GameLog& Log() { return GameLogManager::Default().GetLogger<BattleSceneController>(LogGroup::TacticalView); }

constexpr engine::Color Green{0.35f, 0.85f, 0.35f, 1};
constexpr engine::Color Red{0.9f, 0.25f, 0.2f, 1};

/// The tester's panel that a test build shows when the scene gives none.
constexpr std::string_view CheatsTemplate = "Battle/Shared/BattleCheats";

/// How far the pointer's and the camera's rays reach.
constexpr float RayLength = 1000;

SequencePtr NewSequence() { return std::make_shared<SequenceOfAction>(); }

/// One step that runs `work` and goes straight on.
SequencePtr OneStep(std::function<void()> work) {
    auto sequence = NewSequence();
    sequence->Add([work = std::move(work)] {
        work();
        return ActionStatus::Next;
    });
    return sequence;
}

template <class Event>
const Event* EventOf(const WrapperPtr& e) {
    return e && e->evt ? e->evt.template As<Event>() : nullptr;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

/// The localised text of a refusal that shows over its target.
std::string LocalizedText(const GameData& gameData, const std::string& key) {
    const auto texts = gameData.LocalizationStrings();
    if (key == "BattleOutOfRange") return texts.BattleOutOfRange();
    if (key == "BattleNoPointsMessage") return texts.BattleNoPointsMessage();
    return key;
}

/// The display name of the modification's item.
std::string ItemName(const WeaponModificationTemplate& modification) {
    return modification.Item ? OrEmpty(modification.Item->DisplayName.CurrentText()) : std::string();
}

void PlaySpeech(std::string_view name, const IDynamicObject& figure) {
    const auto& data = figure.model() ? figure.model()->data : std::nullopt;
    NewSoundManager::Instance().PlaySoundOnPosition(name, SoundsSection::Speech, &figure.GetNode(),
                                                    data ? &*data : nullptr);
}

/// The ability that the figure's ability manager holds, as the world has it now; absent without one.
Shared<Ability> ArmedAbility(const IDynamicObject* figure) {
    const AbilityManager* manager = figure ? figure->abilities() : nullptr;
    if (!manager || !manager->Current() || !figure->model() || !figure->model()->data) return {};
    return figure->model()->data->GetAbility(manager->Current()->TemplateId);
}

/// Arms the figure's ability of that template: a fighter's or a placed object's.
void SetFigureAbility(IDynamicObject& figure, const std::string& abilityTemplateId) {
    if (auto* character = dynamic_cast<Character*>(&figure)) {
        character->SetCurrentAbility(abilityTemplateId);
    } else if (auto* object = dynamic_cast<DynamicObject*>(&figure)) {
        object->SetCurrentAbility(abilityTemplateId);
    }
}

}  // namespace

BattleSceneController::BattleSceneController() = default;
BattleSceneController::~BattleSceneController() = default;

// Creation and the frame.

void BattleSceneController::OnCreated() {
    engine::Node& node = GetNode();
    if (!cameraController) {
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
    EnablePhysic(false);
    if (!sun) sun = node.GetComponentInChildren<engine::Light>(engine::Search::IncludeInactive);
}

void BattleSceneController::MakeCheats() {
    const engine::Handle<engine::Node> given = _cheats ? engine::Handle<engine::Node>(&_cheats->GetNode())
                                                       : engine::Assets::Current().LoadTemplate(CheatsTemplate);
    _cheats = {};
    if (!BuildParameters::IsTestBuild || !given) return;
    engine::Node& copy = engine::Instantiate(*given);
    copy.SetActive(true);
    if (auto* cheats = copy.GetComponent<Cheats>()) {
        cheats->tacticalViewInstance = this;
        _cheats = cheats;
    } else {
        copy.Destroy();
    }
}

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
        // A new screen size brings the camera back to the near zoom over the ground ahead.
        camera->OnResize.Connect(*this, [this] {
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
        if (pauseTime - engine::Time::UnscaledNow() <= 0) ReinitializeWorld();
    }
    if (!input_) return;
    if (IsMyStep()) Zoom();
    if (taps_) taps_->Tick(engine::Time::Delta());
    if (auto* camera = cameraController.Get(); camera && camera->mainCamera()) {
        indication_.UpdateStaticObjects(*camera->mainCamera());
    }
    indication_.DrawGhost(isMovement_, indication_.isDrawGhost);

    const bool isDragging = cameraController && cameraController->IsDragging;
    // The interface takes the press when the pointer is over one of its blocking elements.
    const bool isOverUi = IsUiRaycasted ? IsUiRaycasted() : engine::UiSystem::Current().IsPointerOverUi();
    if (input_->OnMouseDown()) {
        _isPressOnUI = isOverUi;
        UpdateTileMath();
    }
    if (isOverUi || !IsMyStep() || isDragging) return;
    isUpdateTouchPosition = false;
    if (OnReloadIconClick()) return;
    // The release is judged here only, once a frame; the cell is the one the press went down on.
    if (!IsClickOnGrid() || _isPressOnUI) return;
    isUpdateTouchPosition = true;

    const Vec3 ortho = mapGrid ? mapGrid->Tiles.ortho() : Vec3{};
    entityUnderPointer = {};
    if (isAbilityState_) {
        IDynamicObject* under = GetEntityByPointer(false);
        entityUnderPointer = under ? under : GetEntityByOrthoPosition(ortho);
    }
    OnClickAtTile();
    UpdateActionState(entityUnderPointer ? entityUnderPointer->orthoPosition() : ortho, isMovement_);
}

void BattleSceneController::OnDestroyed() {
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
                if (bundle && std::ranges::count(KeptBundles, bundle->Name()) == 0) names.push_back(bundle->Name());
            }
            bundles->Unload(names, true);
        }
        CurrentAssets.reset();
    }
}

bool BattleSceneController::IsClickOnGrid() {
    return input_ && input_->OnMouseRelease() && hit_ && hit_->Tag() == "Ground";
}

void BattleSceneController::ZoomUpdate() {
    if (IsMyStep()) Zoom();
}

void BattleSceneController::UpdateTileMath() {
    auto* camera = cameraController ? cameraController->mainCamera() : nullptr;
    if (!camera || !input_ || !mapGrid) return;
    ray = camera->ScreenPointToRay(input_->pressPosition());
    hit_ = engine::physics::Raycast(ray, RayLength, mapGrid->physicGroundLayer);
    if (hit_) mapGrid->Tiles.PrepareCoords(GetNode().InverseTransformPoint(hit_->Point));
}

void BattleSceneController::CameraLook() {
    auto* control = cameraController.Get();
    auto* camera = control ? control->mainCamera() : nullptr;
    if (!camera || !mapGrid) return;
    // The rig turns the camera itself, not the node of its control: the ground ahead is along the camera's own look.
    const engine::Ray look{camera->GetNode().Position(), camera->GetNode().Forward()};
    if (const auto found = engine::physics::Raycast(look, RayLength, mapGrid->physicGroundLayer)) {
        zhelper = found->Point;
    }
}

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
    if (ICharacter* current = CurrentPlaycard(); current && current->model())
        firstTurnPlaycardId = current->model()->Id;
    isNeedReinitializeWorld = !pauseStatus;
    Log().Warn("OnApplicationPause " + Bool(pauseStatus));
    if (pauseStatus) pauseTime = engine::Time::UnscaledNow() + maxPauseTime;
    IsZoomOut = false;
    Zoom();
}

// Binding.

void BattleSceneController::Init(TacticalGameService* service) {
    TacticalViewBase::Init(service);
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
        if (entityId != 0) machine->Parameters.BattleTargetSelected.Set(BattleEntity::Find(entityId, *services_));
    };
}

void BattleSceneController::Init(const IServiceProvider& services, ITacticalCommandSink& commands, TeamId playerTeam) {
    services_ = &services;
    commands_ = &commands;
    playerTeam_ = playerTeam;
    Start();
}

void BattleSceneController::Start() {
    taps_ = std::make_unique<TacticalInput>(*this, *commands_);
    MakeEventsQueue(true);
    MakeSpawner();
    InitializeMap();
    isReady = true;
}

bool BattleSceneController::CheckCommand(const TacticalCommand& command) const {
    return commands_ ? commands_->Check(command) : TacticalViewBase::CheckCommand(command);
}

const IServiceProvider* BattleSceneController::WorldServices() const {
    return services_ ? services_ : TacticalViewBase::WorldServices();
}

bool BattleSceneController::IsMyStep() const { return services_ && CurrentTeamID == playerTeam_; }

bool BattleSceneController::IsMissionStarted() const {
    const IServiceProvider* services = WorldServices();
    return services && tactical::Check::GameIsStarted(*services);
}

const scorvex::GameData* BattleSceneController::Data() const { return GameData(); }

void BattleSceneController::MakeSpawner() {
    spawner_ = std::make_unique<WorldSpawner>(*this, GetNode(), *services_, playerTeam_);
    spawner_->firstTurnPlaycardId = firstTurnPlaycardId;
    spawner_->NextCard = [this](ICharacter* card) { NextCard(card); };
    spawner_->HaveActionPoints = [this](TeamId team) { return HaveActionPoints(team); };
    spawner_->OnCharacterSpawned = [this](ICharacter& character) { DressCharacter(character); };
    spawner_->OnStuffSpawned = [this](IDynamicObject& object, bool visible) { DressStuff(object, visible); };
    spawner_->OnCharacterRefreshed = [this](ICharacter& character) { UpdatePlaycard(character, false); };
    spawner_->OnUnregister = [this](IDynamicObject& object) { UnregisterObject(object); };
    spawner_->BeforeChoosing = [this] { ResetView(); };
    spawner_->AfterChoosing = [this] { AfterSpawnAll(); };
}

// Start and rebuild.

void BattleSceneController::InitializeMap() {
    Log().Debug("Initialize map");
    const auto* world = GameWorld();
    if (!world) return;
    gridData = world->Tactical().Grid.Get().GetComponent<GridComponent>();
    if (!gridData) return;
    const bool inverse = playerTeam_ == TeamId::Team1;
    if (Map3D* map = mapGrid.Get()) {
        // The grid's own size: the map scene learns its size only when the grid is made.
        map->Tiles.Initialize(TileMath::BattleTileSize, gridData->Width, gridData->Height, inverse);
        map->Tiles.PrepareCoords({});
        map->InverseObjects(inverse);
        if (!map->GridIsCreated()) map->CreateGrid(gridData->Width, gridData->Height);
    }
    _minDistanceLookAtChar = static_cast<float>(std::max(gridData->Width, gridData->Height));
    IsMapInitialized = true;
    Log().Debug("Map is Initialized");
}

bool BattleSceneController::IsAllSpawned() const { return spawner_ && spawner_->IsAllSpawned; }

engine::Task<> BattleSceneController::StartGame() {
    Log().Info("OnStartGame");
    if (!spawner_) co_return;
    PassTemplates();
    spawner_->firstTurnPlaycardId = firstTurnPlaycardId;
    co_await spawner_->OnInitializeWorld();
    if (!IsAllSpawned()) co_return;
    if (auto* idles = idlesManager.Get()) idles->Initialize(this);
    engine::Assets::Current().UnloadUnused();
    if (Log().IsDebugEnabled()) {
        std::string text = "Start Battle \nTeam1 playcards:\n";
        std::string second;
        for (const auto& entity : GameWorld()->Tactical().Playcards.List()) {
            const auto playcard = entity.Playcard();
            if (!playcard) continue;
            (entity.Side() == TeamId::Team1 ? text : second) += playcard->ToString() + "\n";
        }
        Log().Debug(text + " \nTeam2 playcards:\n" + second);
    }
    OnGameStarted();
}

engine::Task<> BattleSceneController::Rebuild() {
    if (!spawner_) co_return;
    try {
        PassTemplates();
        spawner_->firstTurnPlaycardId = firstTurnPlaycardId;
        co_await spawner_->OnInitializeWorld();
    } catch (const std::exception& failure) {
        Log().Error(std::string("ReinitializeWorld failed: ") + failure.what());
    }
}

void BattleSceneController::OnInitializeWorld() { ReinitializeWorld(); }

void BattleSceneController::ReinitializeWorld() {
    if (!services_) return;
    StartRoutine(Rebuild()).Forget();
}

engine::Task<engine::Handle<ICharacter>> BattleSceneController::SpawnPlaycard(BattleEntity data, TeamId team,
                                                                              Point position) {
    if (!spawner_) co_return nullptr;
    PassTemplates();
    co_return co_await spawner_->SpawnPlaycard(std::move(data), team, position);
}

void BattleSceneController::SpawnStuff(std::int32_t id) {
    if (!spawner_) return;
    PassTemplates();
    spawner_->SpawnStuff(id);
}

void BattleSceneController::PassTemplates() {
    // The loading screen may cache templates at any time before the spawns that need them.
    for (const auto& [name, made] : cachedTemplates) spawner_->cachedTemplates[name] = made;
}

void BattleSceneController::AfterSpawnAll() {
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 0.1f});
    if (auto* camera = cameraController.Get(); camera && !IsZoomOut) {
        if (IsMyStep()) {
            camera->ZoomInToTheChosen();
        } else {
            camera->ZoomOutToWatch();
        }
    }
}

void BattleSceneController::DressCharacter(ICharacter& character) {
    const bool enemy = IsEnemy(character);
    if (Hud) Hud->CreateHUD(character, enemy ? IBattleHud::Kind::EnemyFighter : IBattleHud::Kind::Fighter, true);
    const engine::Handle<ICharacter> figure(&character);
    // A fighter without a weapon object has no shot and no weapon to show.
    if (IWeapon* weapon = character.Weapon()) {
        weapon->OnShotCallback.Connect(*this, [](ICharacter* shooter) {
            if (shooter && shooter->model() && shooter->model()->data) {
                NewSoundManager::Instance().PlayShotWeaponSound(*shooter->model()->data);
            }
        });
        weapon->OnShowHideWeapon.Connect(*this, [](ICharacter* owner, bool shown) {
            if (!owner) return;
            NewSoundManager::Instance().PlaySoundOnPosition(shown ? "PlaycardEquipWeapon" : "PlaycardUnequipWeapon",
                                                            SoundsSection::Animations, &owner->GetNode());
        });
    }
    if (CharacterAnimation* animation = character.characterAnimation()) {
        // Footfalls belong to no one; an idle's line is the fighter's own voice.
        if (ICharacterMovement* movement = animation->movement()) {
            movement->OnStep.Connect(*this, [](bool isRun) {
                NewSoundManager::Instance().PlaySound(isRun ? "FootstepsShotRun" : "FootstepsShot",
                                                      SoundsSection::Animations);
            });
        }
        animation->OnChangeIdle.Connect(*this, [figure](IdleType type) {
            if (figure) PlaySpeech("Idle" + EnumName(type), *figure);
        });
    }
    character.OnStartReload.Connect(*this, [figure] {
        if (figure && figure->model() && figure->model()->data) {
            NewSoundManager::Instance().PlayReloadWeaponSound(*figure->model()->data);
        }
    });
    character.OnActionCompleteCallback.Connect(
        *this, [this](ICharacter* card, IAbilityBehaviour* ability) { OnActionComplete(card, ability); });
    UpdatePlaycard(character, true);
    AddShadow(character);
    UpdateUI(&character);
}

void BattleSceneController::DressStuff(IDynamicObject& object, bool visible) {
    if (Hud) Hud->CreateHUD(object, IBattleHud::Kind::Stuff, visible);
    if (object.model()) {
        if (const auto ability = object.model()->DefaultAbilityTemplate())
            SetFigureAbility(object, ability->TemplateId);
    }
}

void BattleSceneController::UpdatePlaycard(ICharacter& playcard, bool showNotify) {
    const auto& data = playcard.model() ? playcard.model()->data : std::nullopt;
    if (!data) return;
    std::string current;
    if (const auto abilities = data->Abilities()) {
        for (const char* wanted : {"RangedAttack", "MeleeAttack"}) {
            for (const auto& ability : *abilities) {
                if (ability->TemplateId == wanted) {
                    current = wanted;
                    break;
                }
            }
            if (!current.empty()) break;
        }
    }
    if (current.empty()) {
        if (const auto melee = data->MeleeWeapon()) current = melee->TemplateId;
    }
    if (!current.empty()) SetFigureAbility(playcard, current);
    playcard.EquipWeapon();

    // Each ability or weapon modification behind the effects that it carries is named once over its head.
    const scorvex::GameData* gameData = Data();
    const auto effects = data->Entity().GetComponent<EffectsComponent>();
    if (gameData && effects && Hud && showNotify) {
        std::vector<std::string> shown;
        const auto isNew = [&shown](const std::string& id) {
            if (id.empty() || std::ranges::find(shown, id) != shown.end()) return false;
            shown.push_back(id);
            return true;
        };
        for (const auto& effect : effects->Active) {
            if (!effect || !effect->IsApplied || effect->IsWithdrawed) continue;
            const std::string modification =
                OrEmpty(EventQueueHandler::GetWeaponModificationTemplateId(effect->Source));
            const std::string ability = OrEmpty(EventQueueHandler::GetAbilityTemplateId(effect->Source));
            if (isNew(modification)) {
                if (const auto* found = gameData->FindWeaponModificationTemplate(modification)) {
                    Hud->ShowHudInfo(playcard, ItemName(*found));
                }
            } else if (isNew(ability)) {
                if (const auto* found = gameData->FindAbilityTemplate(ability)) {
                    Hud->ShowHudInfo(playcard, OrEmpty(found->AbilityName.CurrentText()));
                }
            }
        }
    }
    EffectStatus combined{};
    if (effects) {
        for (const auto& effect : effects->Active) {
            if (effect && effect->IsApplied && !effect->IsWithdrawed) combined = combined | effect->Status;
        }
    }
    AbilityManager* manager = playcard.abilities();
    if (BaseAbilityBehaviour* plain = manager ? manager->DummyAbility() : nullptr) {
        EntityStatusEffectsChangedEvent status;
        status.Entity = IdentityRef(std::make_shared<Identity>(data->Entity()));
        status.StatusEffect = combined;
        plain->UpdateStatusEffect(status);
    }
}

void BattleSceneController::AddShadow(ICharacter& playcard) {
    if (!projector_template || !shadowReceiver_template) return;
    engine::Node& projector = engine::Instantiate(*projector_template, &GetNode());
    projector.SetLocalRotation(engine::Quat::FromEuler({90, 0, 0}));
    projector.SetLocalPosition(playcard.GetNode().LocalPosition() + Vec3{0, 10, 0});
    playcard.SetShadowProjector(engine::Handle<engine::Node>(&projector));
    engine::Node& receiver = engine::Instantiate(*shadowReceiver_template, &GetNode());
    playcard.SetReceiver(engine::Handle<engine::Node>(&receiver));
}

void BattleSceneController::UpdateFirstPlaycard() {
    const auto* world = GameWorld();
    if (!world) return;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        if (GetActionPoints(entity.Side()) < 1 || !entity.Entity().HasComponent<EnabledComponent>()) continue;
        firstTurnPlaycardId = entity.Id();
        return;
    }
}

// Taps, modes and commands.

void BattleSceneController::OnClickAtTile() {
    ICharacter* current = CurrentPlaycard();
    if (!taps_ || !mapGrid || !current) return;
    // Armed, the tester's panel takes the tap: it moves the current fighter there.
    if (Cheats* cheats = _cheats.Get(); cheats && cheats->Click()) return;
    const Vec3 ortho = mapGrid->Tiles.ortho();
    TacticalInput::Click click{.cell = Vector3Extend::ToPoint(ortho)};
    if (IDynamicObject* under = entityUnderPointer.Get(); under && under->model()) {
        click.entityId = under->model()->Id;
        click.entityVisible = under->Visible() && !under->IsInactive();
    }
    if (const AbilityManager* manager = current->abilities()) {
        click.operativeCanShoot = manager->OperativeAbilityCanShotAtCell(ortho);
    }
    // The fighter's own lock decides, however it was locked.
    taps_->SetLockMovement(current->IsLockMovement());
    const std::int32_t before = taps_->SelectedTarget();
    const auto* message = taps_->lastMessage ? &*taps_->lastMessage : nullptr;
    const std::optional<TacticalInput::Message> lastMessage = message ? std::optional(*message) : std::nullopt;
    // Held, so that a new proposal is told from the one that waited.
    const Shared<TacticalCommand> waiting = taps_->ProposalCommand();
    taps_->OnClickAtTile(click);
    const bool proposed = taps_->HasProposal() && taps_->ProposalCommand() != waiting;
    if (stateParameters) {
        if (isAbilityState_) {
            stateParameters->BattleTargetSelected.Set(
                click.entityId != 0 && services_ ? BattleEntity::Find(click.entityId, *services_) : BattleEntityRef());
        }
        stateParameters->BattlePointSelected.Set(taps_->BattlePointSelected);
    }
    // What this tap proposed shows; one that proposed nothing leaves the waiting proposal's marks as they are.
    if (proposed && isMovement_ && dynamic_cast<const MoveCommand*>(taps_->Proposal())) {
        // The zones as they would be from the chosen cell, before the move is confirmed.
        UpdateGrid(current, true, true, ortho);
    }
    if (const std::int32_t target = taps_->SelectedTarget(); proposed && target != 0) {
        MarkTarget(GetEntityByID(target), GetEntityByID(before));
    }
    // A refusal made by this tap rises over its target, in place of the one that shows.
    const auto& now = taps_->lastMessage;
    if (now && (!lastMessage || now->secondsLeft == TacticalInput::MessageSeconds)) {
        if (IDynamicObject* over = GetEntityByID(now->entityId)) {
            const scorvex::GameData* gameData = Data();
            ShowMessage(*over, gameData ? LocalizedText(*gameData, now->text) : now->text);
        }
    }
}

void BattleSceneController::ChoiceAsTarget(IDynamicObject* target) {
    IDynamicObject* previous = selectedEntity.Get();
    if (taps_) taps_->ChoiceAsTarget(target && target->model() ? target->model()->Id : 0);
    MarkTarget(target, previous);
}

void BattleSceneController::MarkTarget(IDynamicObject* target, IDynamicObject* previous) {
    UnSelectTargetEntity();
    // The last target stays marked, bold and still.
    if (previous && previous != target && previous->model() && mapGrid && !previous->IsDead()) {
        mapGrid->UpdateCircleUnderCharacter(previous->model()->Id, previous->orthoPosition(), CircleColour(*previous),
                                            true, false, false, true);
    }
    selectedEntity = target;
    indication_.selectedEntity = selectedEntity;
    if (!target || !target->model()) return;
    if (mapGrid) {
        mapGrid->UpdateCircleUnderCharacter(target->model()->Id, target->orthoPosition(), CircleColour(*target), true,
                                            false, true, false);
    }
    NewSoundManager::Instance().PlaySound("BattleTargetClick", SoundsSection::UI);
}

engine::Color BattleSceneController::CircleColour(const IDynamicObject& figure) const {
    return IsEnemy(figure) ? GridPalette::COLOR_CHAR_ENEMY_TILE : GridPalette::COLOR_CHAR_ALLY_TILE;
}

void BattleSceneController::ShowMessage(IDynamicObject& target, const std::string& text) {
    lastCorotine.Stop();
    HideMessage();
    if (HUDLayout* hud = target.HUD()) hud->ShowTextInfo(text);
    lastMessageObj = &target;
    lastCorotine = engine::After(*this, TacticalInput::MessageSeconds, [this] { HideMessage(); });
}

void BattleSceneController::HideMessage() {
    if (IDynamicObject* shown = lastMessageObj.Get()) {
        if (HUDLayout* hud = shown->HUD()) hud->HideTextInfo();
    }
    lastMessageObj = {};
}

bool BattleSceneController::RunCommand(Shared<TacticalCommand> command) {
    return commands_ && commands_->TryExecute(std::move(command));
}

void BattleSceneController::SetMovementState(bool value) {
    isAbilityState_ = false;
    isMovement_ = value;
    if (taps_) taps_->SetMovementState(value);
    ICharacter* current = CurrentPlaycard();
    if (value) {
        // Back to moving, the fighter's own armed ability gives way to its basic attack.
        if (const Shared<Ability> armed = ArmedAbility(current)) {
            current->SetLockMovement(false);
            const auto& data = *current->model()->data;
            if (armed->TemplateId != "MeleeAttack" && armed->TemplateId != "RangedAttack") {
                if (data.RangedWeapon()) {
                    SetFigureAbility(*current, "RangedAttack");
                } else if (data.MeleeWeapon()) {
                    SetFigureAbility(*current, "MeleeAttack");
                }
            }
        }
        CancelAction();
    }
    indication_.HidePath();
    indication_.HideMouseTile();
    indication_.isDrawGhost = false;
    if (current) ShowSelectionArrow(*current);
    UpdateGrid(current, isMovement_, false);
}

void BattleSceneController::SetCurrentAbility(const std::string& abilityId) {
    ICharacter* playcard = CurrentPlaycard();
    if (!playcard || !playcard->model()) return;
    const std::int32_t id = playcard->model()->Id;
    ICharacter* card = CharacterOf(id);
    if (!card) {
        Log().Error("Playcard with id " + std::to_string(id) + " not found");
        return;
    }
    ShowSelectionArrow(*card);
    const auto& data = card->model()->data;
    const scorvex::GameData* gameData = Data();
    const Shared<Ability> ability = data ? data->GetAbility(abilityId) : nullptr;
    const AbilityTemplate* abilityTemplate = gameData ? gameData->FindAbilityTemplate(abilityId) : nullptr;
    if (!ability || !abilityTemplate) {
        Log().Error(abilityId + " not found.");
        return;
    }
    // The change waits behind the animations that play. The sequence is made when its turn comes: one made now
    // and held by the event would hold the event that it plays.
    const auto enter = [this, id, abilityId] {
        ICharacter* character = CharacterOf(id);
        if (!character || CurrentPlaycard() != character) return ActionStatus::Next;
        isAbilityState_ = true;
        isMovement_ = false;
        _lastMouseOverOrthoPosition = _resetPoint;
        if (taps_) taps_->SetCurrentAbility(abilityId);
        SetFigureAbility(*character, abilityId);
        // An armed utility item keeps the fighter where it stands.
        const Shared<Ability> armed =
            character->model()->data ? character->model()->data->GetAbility(abilityId) : nullptr;
        if (armed) {
            const bool utility = armed->ProvidedBy && armed->ProvidedBy->Type == IdentityType::UtilityItem;
            character->SetLockMovement(utility);
            if (taps_) taps_->SetLockMovement(utility);
        }
        indication_.HideMouseTile();
        indication_.HidePath();
        indication_.isDrawGhost = false;
        return ActionStatus::Next;
    };
    // The target chosen for the player, as the game data's settings say.
    using enum AutoTarget;
    const AutoTarget choice =
        ChooseAutoTarget(gameData->UiBattleSettings().AutoSelectTargetForAction, *ability, *abilityTemplate);
    const auto choose = [this, id, choice] {
        ICharacter* character = CharacterOf(id);
        if (!character || CurrentPlaycard() != character) return ActionStatus::Next;
        if (choice == Self) {
            ChoiceAsTarget(character);
        } else {
            const Point cell = Vector3Extend::ToPoint(character->orthoPosition());
            IDynamicObject* target = GetNearEnemyInZone(character, GetCurrentAbilityZone(character, cell));
            ChoiceAsTarget(target);
            // A target chosen off the screen comes into view, with the one who aims at it.
            if (auto* camera = cameraController.Get();
                camera && target && !camera->InVisible(target->GetNode().Position())) {
                camera->Focus(
                    std::vector<engine::Handle<engine::Node>>{engine::Handle<engine::Node>(&character->GetNode()),
                                                              engine::Handle<engine::Node>(&target->GetNode())});
            }
        }
        character->EquipWeapon();
        return ActionStatus::Next;
    };
    const auto redraw = [this, id] {
        ICharacter* character = CharacterOf(id);
        if (!character || CurrentPlaycard() != character) return ActionStatus::Next;
        UpdateGrid(character, isMovement_, !isMovement_);
        isUpdateTouchPosition = true;
        UpdateActionState(std::nullopt, false);
        return ActionStatus::Next;
    };
    InternalEvent internal;
    internal.sourceId = id;
    internal.targetId = id;
    internal.func = [enter, choose, redraw, choice](const WrapperPtr&) {
        auto sequence = NewSequence();
        sequence->Add(enter);
        if (choice != None) sequence->Add(choose);
        sequence->Add(redraw);
        return sequence;
    };
    if (auto* queue = EventsQueue()) queue->OnViewEvents({AnyOf<IEvent>(std::move(internal))});
}

BattleSceneController::AutoTarget BattleSceneController::ChooseAutoTarget(ActionType setting, const Ability& ability,
                                                                          const AbilityTemplate& abilityTemplate) {
    // A value of the setting holds when all of its bits are set.
    const auto allows = [setting](ActionType kind) { return (setting & kind) == kind; };
    const IdentityType provider = ability.ProvidedBy ? ability.ProvidedBy->Type : IdentityType::None;
    const bool attack = ability.TemplateId == "RangedAttack" || ability.TemplateId == "MeleeAttack";
    if (allows(ActionType::attackAction) && attack) return AutoTarget::Nearest;
    if (abilityTemplate.Type == AbilityType::Self) return AutoTarget::Self;
    if (allows(ActionType::abilityAction) && provider == IdentityType::Playcard && !abilityTemplate.IsPassive()) {
        return AutoTarget::Nearest;
    }
    if (allows(ActionType::utilityAction) && provider == IdentityType::UtilityItem) return AutoTarget::Nearest;
    return AutoTarget::None;
}

void BattleSceneController::UseAbility(const std::string& abilityId) {
    if (!isReady || !taps_ || !commands_ || abilityId.empty()) return;
    Shared<TacticalCommand> command;
    if (taps_->GetAndCheckAbilityCommand(abilityId, command)) {
        commands_->TryExecute(std::move(command));
    } else if (command) {
        LogRefusal(*command);
    }
}

void BattleSceneController::OnConfirmed(bool isApproved) {
    if (!taps_) return;
    if (!isApproved) {
        taps_->OnConfirmed(false);
        CancelAction();
        return;
    }
    const TacticalCommand* proposal = taps_->Proposal();
    if (!proposal) return;
    const bool move = dynamic_cast<const MoveCommand*>(proposal) != nullptr;
    const bool aimedAtCell = dynamic_cast<const UseGroundAbilityCommand*>(proposal) != nullptr;
    const auto* shot = dynamic_cast<const UseTargetedAbilityCommand*>(proposal);
    ICharacter* mover = CharacterOf(taps_->Current());
    if (move && mover) PlaySpeech("SpeechAction_Steps_AB", *mover);
    if (shot) {
        NewSoundManager::Instance().PlaySound("Click_BoardClick", SoundsSection::UI);
        if (ICharacter* shooter = CharacterOf(shot->StuffOrPlaycardId)) {
            PlaySpeech("SpeechReaction_ShotStart_AB", *shooter);
        }
    }
    const Shared<TacticalCommand> command = taps_->ProposalCommand();
    if (!taps_->OnConfirmed(true)) LogRefusal(*command);
    if (move) {
        indication_.isDrawGhost = false;
        indication_.HideMouseTile();
        if (mover && mapGrid && mover->model()) {
            mapGrid->UpdateCircleUnderCharacter(mover->model()->Id, mover->orthoPosition(), false, false);
        }
    }
    if (aimedAtCell) indication_.HideLastImpactZone();
}

void BattleSceneController::LogRefusal(const TacticalCommand& command) const {
    const IServiceProvider* services = WorldServices();
    if (!services) return;
    const auto failed = command.GetCondition().Check(*services);
    if (!failed.empty()) Log().Warn(failed.front().ToString());
}

void BattleSceneController::CancelAction() {
    if (taps_) taps_->CancelAction();
    UnSelectTargetEntity();
    UnHighlightEntities();
    if (ICharacter* current = CurrentPlaycard()) UpdateActionState(current->orthoPosition(), false);
}

bool BattleSceneController::ReloadWeapon(ICharacter* card) {
    if (!taps_ || !isReady) return false;
    const std::int32_t id = card && card->model() ? card->model()->Id : 0;
    if (taps_->ReloadWeapon(id)) return true;
    // Every condition that refused the reload.
    const std::int32_t reloader = id != 0 ? id : taps_->Current();
    if (const IServiceProvider* services = WorldServices(); services && reloader != 0) {
        const auto command = TacticalCommands::GetUseSelfAbilityCommand(reloader, "Reload");
        for (const auto& failed : command.GetCondition().Check(*services)) {
            Log().Info(failed.ToString() + " " + Bool(failed.Result));
        }
    }
    return false;
}

bool BattleSceneController::OnReloadIconClick() {
    if (_isPressOnUI || !input_ || !input_->OnMouseRelease()) return false;
    ICharacter* current = CurrentPlaycard();
    const HUDLayout* hud = current ? current->HUD() : nullptr;
    const auto* camera = cameraController ? cameraController->mainCamera() : nullptr;
    if (!hud || !camera || IsEnemy(*current)) return false;
    // The press went down on the icon: the click is the icon's, whether or not the rules let the fighter reload.
    if (!hud->IsReloadIconAt(*camera, input_->pressPosition())) return false;
    ReloadWeapon(current);
    return true;
}

void BattleSceneController::Surrender() {
    Log().Debug("Surrender tactical isready " + Bool(isReady));
    if (isReady && taps_) isSurrender = taps_->Surrender(playerTeam_);
}

void BattleSceneController::UnSelectTargetEntity() {
    if (IDynamicObject* selected = selectedEntity.Get(); selected && !selected->IsDead()) {
        selected->SetSelected(false);
        // Its circle stops pulsing.
        if (mapGrid && selected->model()) {
            mapGrid->UpdateCircleUnderCharacter(selected->model()->Id, selected->orthoPosition(),
                                                CircleColour(*selected), true, false, false, false);
        }
    }
    selectedEntity = {};
    indication_.selectedEntity = {};
}

void BattleSceneController::UnHighlightEntities() { indication_.UnHighlightEntities(); }

void BattleSceneController::ResetView() {
    indication_.HideLastImpactZone();
    if (IDynamicObject* under = entityUnderPointer.Get()) {
        under->HideFrame();
        if (HUDLayout* hud = under->HUD()) {
            hud->HideTextInfo();
            hud->SightIconVisible(false, SightIconType::Default);
        }
        MessageBroker::Ui.Publish(UiBattleUpdateShootMarksEvent{.dynamicObject = entityUnderPointer});
        if (ICharacter* current = CurrentPlaycard(); current && !current->IsMoving()) {
            UpdateGrid(current, isMovement_, false);
        }
    }
    _lastMouseOverOrthoPosition = _resetPoint;
    isUpdateTouchPosition = false;
    indication_.isDrawGhost = false;
    entityUnderPointer = {};
    selectedEntity = {};
    if (taps_) taps_->CancelAction();
    if (input_) input_->Reset();
    indication_.HideMouseTile();
    indication_.HidePath();
}

ActionState BattleSceneController::UpdateActionState(std::optional<Vec3> pos, bool showindicationInMovementState) {
    indication_.currPlaycard = CurrentPlaycard();
    return indication_.UpdateActionState(pos, showindicationInMovementState,
                                         {.isMovement = isMovement_,
                                          .isAbilityState = isAbilityState_,
                                          .isUpdateTouchPosition = isUpdateTouchPosition,
                                          .entityUnderPointer = entityUnderPointer.Get()});
}

void BattleSceneController::UpdateGrid(IDynamicObject* obj, bool showMovement, bool showAbility,
                                       std::optional<Vec3> customPosition) {
    indication_.currPlaycard = obj;
    indication_.UpdateGrid(obj, showMovement, showAbility, customPosition, ArmedAbility(obj));
    indication_.UpdateTileUnderCharacters();
}

// The turn.

ICharacter* BattleSceneController::CurrentPlaycard() const { return currentPlaycard_.Get(); }

void BattleSceneController::SetCurrentPlaycard(ICharacter* card) {
    currentPlaycard_ = card;
    indication_.currPlaycard = card;
    if (taps_) taps_->SetCurrent(card && card->model() ? card->model()->Id : 0);
    MessageBroker::Ui.Publish(UiBattleCurrentCharacterChangedEvent{.character = currentPlaycard_});
}

std::optional<BattleEntity> BattleSceneController::GetCurrentPlaycardInfo() const {
    const ICharacter* card = CurrentPlaycard();
    if (!card || !card->model()) return std::nullopt;
    return card->model()->data;
}

void BattleSceneController::EndTurn(float delayBeforeEndTurn) {
    Log().Info("endTurn isReady?");
    if (!isReady) return;
    Log().Info("endTurn isReady!");
    auto command = std::make_shared<EndTurnCommand>();
    command->Team = CurrentTeamID;
    if (commands_ && commands_->Check(*command) && commands_->TryExecute(Shared<TacticalCommand>(command))) {
        Log().Info("endTurn Executed");
        MessageBroker::Ui.Publish(UiBattleOnTurnIsEndEvent{});
        if (mapGrid) mapGrid->IsLockGrid = true;
        _waitEndTurn = true;
        indication_.ResetGrid();
        UnHighlightEntities();
        _delayBeforeEndTurn = delayBeforeEndTurn;
        return;
    }
    Log().Warn("EndTurnCommand fail " + EnumName(CurrentTeamID));
}

SequencePtr BattleSceneController::NewRound(const WrapperPtr& evt) {
    auto sequence = NewSequence();
    auto* queue = EventsQueue();
    if (!queue || !evt) return sequence;
    const auto same = [&evt](const WrapperPtr& w) {
        return w && !w->isWithdrawn && w->sourceId == evt->sourceId && w->commandId == evt->commandId;
    };
    const auto start = [this](WrapperPtr wrapper) {
        return [this, wrapper] {
            if (auto* q = EventsQueue()) q->AddEventToExecute(wrapper);
            return ActionStatus::Next;
        };
    };
    for (const WrapperPtr& wrapper : queue->events) {
        const auto* end = EventOf<EndOfTurnEvent>(wrapper);
        if (!end || !same(wrapper)) continue;
        const std::int32_t round = end->NewRoundNumber;
        wrapper->isWithdrawn = true;
        if (round != currentRound) {
            sequence->Add([round] {
                MessageBroker::Ui.Publish(UiBattleNewRoundEvent{.round = round});
                return ActionStatus::Next;
            });
            sequence->Add(SequenceOfAction::Delay(3.0f));
        }
        sequence->Add(start(wrapper));
        currentRound = round;
        break;
    }
    const auto& events = queue->events;
    auto from = std::ranges::find(events, evt);
    from = from == events.end() ? events.begin() : std::next(from);
    for (auto at = from; at != events.end(); ++at) {
        if (!same(*at)) continue;
        (*at)->isWithdrawn = true;
        sequence->Add(start(*at));
    }
    return sequence;
}

SequencePtr BattleSceneController::OnEndOfTurnEvent(const WrapperPtr& e) {
    auto sequence = NewSequence();
    const auto* end = EventOf<EndOfTurnEvent>(e);
    if (!end) return sequence;
    const EndOfTurnEvent event = *end;
    sequence->Add(SequenceOfAction::Delay(_delayBeforeEndTurn));
    sequence->Add([this, event] {
        if (event.NextTeam == TeamId::Neutral) return ActionStatus::Break;
        isUpdateTouchPosition = false;
        _lastMouseOverOrthoPosition = _resetPoint;
        CurrentTeamID = event.NextTeam;
        _waitEndTurn = false;
        indication_.HideMouseTile();
        indication_.HidePath();
        indication_.isDrawGhost = false;
        if (!services_) return ActionStatus::Next;
        if (mapGrid) mapGrid->IsLockGrid = false;
        if (ICharacter* current = CurrentPlaycard()) {
            HideSelectionArrow(*current);
            current->EndTurn();
        }
        MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = event.NextTeam, .round = event.NewRoundNumber});
        NextCard(event.NextPlaycardId);
        return ActionStatus::Next;
    });
    return sequence;
}

void BattleSceneController::NextCard(std::int32_t id) {
    ICharacter* card = CharacterOf(id);
    Log().Debug("NexCard id=" + std::to_string(id) + " card=" + (card ? card->GetNode().Name() : "null"));
    NextCard(card);
}

void BattleSceneController::NextCard(ICharacter* nextCard) {
    const auto name = [](const ICharacter* card) { return card ? card->GetNode().Name() : std::string("null"); };
    if (Log().IsDebugEnabled()) {
        Log().Debug("NextCard: CurrentPlaycard=" + name(CurrentPlaycard()) + " nextCard=" + name(nextCard));
    }
    if (ICharacter* current = CurrentPlaycard()) HideSelectionArrow(*current);
    if (taps_) taps_->CancelAction();
    UnSelectTargetEntity();

    ICharacter* card = nextCard;
    bool choose = true;
    if (!card) {
        const scorvex::GameData* gameData = Data();
        if (!gameData || !gameData->UiBattleSettings().AutoSelectNextPlaycardIfCurrentIsUnAvailable) return;
        for (const auto& entry : allEntities) {
            auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
            if (!character || character->IsDead() || !character->model()) continue;
            if (character->model()->teamId != CurrentTeamID || !character->model()->HaveActions()) continue;
            card = character;
            break;
        }
        SetCurrentPlaycard(card);
        choose = card != nullptr;
    } else {
        SetCurrentPlaycard(card);
    }

    if (choose && card) {
        card->StartTurn();
        if (card->Visible()) {
            ShowSelectionArrow(*card);
            UpdateUI(card);
            if (auto* camera = cameraController.Get()) {
                // The player's own zoom stays from fighter to fighter; the opponent's step is followed from a little
                // further back, but not so far that its fighters no longer read.
                if (!IsZoomOut) {
                    if (IsMyStep()) {
                        camera->ZoomInToTheChosen();
                    } else {
                        camera->ZoomOutToWatch();
                    }
                }
                FocusCamera(*card);
            }
        }
        if (Log().IsDebugEnabled() && card->model()) {
            Log().Debug("NextCard: card=" + name(card) + " card.IsDead=" + Bool(card->IsDead()) +
                        " ActionPoints=" + std::to_string(GetActionPoints(card->model()->teamId)));
            Log().Debug("IsMyStep = " + Bool(IsMyStep()) +
                        " HaveActions(CurrentPlaycard)=" + Bool(card->model()->HaveActions()));
        }
        if (!card->IsBusy()) UpdateGrid(card, true, false);
        bool interactable = true;
        if (const auto& data = card->model() ? card->model()->data : std::nullopt) {
            interactable = !data->IsFrozen() && !data->IsHidden() && !data->IsRooted() && !data->IsStunned();
        }
        MessageBroker::Ui.Publish(UiSetInteractableBattleAbilityEvent{.isInteractable = interactable});
    }

    if (autoTurn && services_ && IsMyStep() && !CurrentPlaycard()) {
        Log().Debug("CLIENT ENDTURN: CurrentPlaycard=null");
        EndTurn(DELAY_BEFORE_ENDOFTURN);
    }
    UpdateActionState(std::nullopt, false);
}

// Reactions.

ICharacter* BattleSceneController::CharacterOf(std::int32_t id) const {
    return dynamic_cast<ICharacter*>(GetEntityByID(id));
}

bool BattleSceneController::IsEnemy(const IDynamicObject& obj) const { return obj.model() && obj.model()->IsEnemy; }

void BattleSceneController::ShowSelectionArrow(IDynamicObject& obj) {
    if (Hud) Hud->ShowSelectionArrow(obj, IsEnemy(obj) ? Red : Green);
}

void BattleSceneController::HideSelectionArrow(IDynamicObject& obj) {
    if (Hud) Hud->HideSelectionArrow(obj);
}

Vec3 BattleSceneController::WorldPosition(const IDynamicObject& obj) const { return obj.GetNode().Position(); }

void BattleSceneController::FocusCamera(IDynamicObject& obj) {
    if (auto* camera = cameraController.Get()) {
        camera->Focus(std::vector<engine::Handle<engine::Node>>{engine::Handle<engine::Node>(&obj.GetNode())});
    }
}

void BattleSceneController::PublishDamage(ICharacter& character, std::int32_t hitPoints, std::int32_t delta,
                                          std::int32_t armor, std::int32_t armorDelta) {
    MessageBroker::Ui.Publish(UiBattleCharacterGetDamageEvent{.character = engine::Handle<ICharacter>(&character),
                                                              .hitpointsValue = hitPoints,
                                                              .deltaHitpointsValue = delta,
                                                              .armorPointsValue = armor,
                                                              .armorDeltaPointsValue = armorDelta});
}

SequencePtr BattleSceneController::OnCharacter(std::int32_t id, std::function<void(ICharacter&)> step) {
    return OneStep([this, id, step = std::move(step)] {
        if (ICharacter* character = CharacterOf(id); character && character->model()) step(*character);
    });
}

void BattleSceneController::UpdateUI(ICharacter* character) {
    if (!character || !character->model()) return;
    MessageBroker::Ui.Publish(UiBattleUpdateCharacterEvent{.character = engine::Handle<ICharacter>(character)});
    PublishDamage(*character, character->model()->HitPoints, 0, character->model()->ArmorPoints, 0);
}

SequencePtr BattleSceneController::OnUpdateEntityArmor(const WrapperPtr& e) {
    const auto* event = EventOf<EntityArmorPointsChangedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t armor = event->ArmorPoints;
    const std::int32_t attempted = event->AttemptedValue;
    return OnCharacter(e->targetId, [this, armor, attempted](ICharacter& figure) {
        figure.model()->ArmorPoints = armor;
        PublishDamage(figure, figure.model()->HitPoints, 0, armor, attempted);
        figure.UpdateData(std::nullopt);
    });
}

SequencePtr BattleSceneController::OnUpdateEntityMaxArmor(const WrapperPtr& e) {
    const auto* event = EventOf<EntityMaxArmorPointsChangedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t maximum = event->MaxArmorPoints;
    return OnCharacter(e->targetId, [maximum](ICharacter& figure) {
        figure.model()->MaxArmorPoints = maximum;
        figure.UpdateData(std::nullopt);
    });
}

SequencePtr BattleSceneController::OnMaxHitPointsChanged(const WrapperPtr& e) {
    const auto* event = EventOf<EntityMaxHitPointsChangedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t maximum = event->MaxHitPoints;
    return OnCharacter(e->targetId, [maximum](ICharacter& figure) {
        figure.model()->MaxHitPoints = maximum;
        figure.UpdateData(std::nullopt);
    });
}

SequencePtr BattleSceneController::OnUpdateEntityActionPoints(const WrapperPtr& e) {
    return OnCharacter(e->targetId, [](ICharacter& figure) {
        figure.UpdateData(std::nullopt);
        MessageBroker::Ui.Publish(UiBattleMovePointsChangedEvent{.character = engine::Handle<ICharacter>(&figure)});
    });
}

SequencePtr BattleSceneController::OnUpdateEntityWeaponMagazine(const WrapperPtr& e) {
    const auto* event = EventOf<EntityWeaponMagazineShotsChangedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t shots = event->ShotsLeft;
    return OnCharacter(e->targetId, [shots](ICharacter& figure) {
        // Stored before the refresh, so that the panel shows the new count.
        figure.model()->ShotsLeft = shots;
        figure.UpdateData(std::nullopt);
        // An own fighter's empty gun shows its reload icon at once; the reload's turn of the icon puts it away.
        if (shots == 0 && !figure.model()->IsEnemy) figure.CheckReload();
    });
}

SequencePtr BattleSceneController::OnEntityStatusEffectsChangedEvent(const WrapperPtr& e) {
    const auto* found = EventOf<EntityStatusEffectsChangedEvent>(e);
    if (!found) return NewSequence();
    const EntityStatusEffectsChangedEvent event = *found;
    const std::int32_t id = e->targetId;
    return OneStep([this, id, event] {
        IDynamicObject* figure = GetEntityByID(id);
        AbilityManager* manager = figure ? figure->abilities() : nullptr;
        if (BaseAbilityBehaviour* plain = manager ? manager->DummyAbility() : nullptr) plain->UpdateStatusEffect(event);
    });
}

SequencePtr BattleSceneController::OnMissWepon(const WrapperPtr& e) {
    const std::int32_t target = e->targetId;
    const std::int32_t source = e->sourceId;
    return OneStep([this, target, source] {
        ICharacter* victim = CharacterOf(target);
        ICharacter* shooter = CharacterOf(source);
        if (!victim || !shooter) return;
        victim->Dodge(shooter->orthoPosition(), DamageTypeOf(*shooter), AttackTypeOf(*shooter), true);
        if (victim->model() && shooter->model() && victim->model()->teamId != shooter->model()->teamId) {
            victim->SetMyTarget(shooter);
        }
    });
}

SequencePtr BattleSceneController::OnRotate(const WrapperPtr& e) {
    const auto* event = EventOf<InternalRotateEntityEvent>(e);
    const std::int32_t id = e->sourceId;
    if (!event || !CharacterOf(id)) return NewSequence();
    const float angle = event->angle;
    auto sequence = NewSequence();
    sequence->Add([this, id, angle] {
        if (ICharacter* figure = CharacterOf(id)) figure->RotateImmediately(TileMath::SnapNumber(angle, 45));
        return ActionStatus::NextFrame;
    });
    return sequence;
}

SequencePtr BattleSceneController::OnOverwatchStarted(const WrapperPtr& e) {
    ICharacter* watcher = CharacterOf(e->sourceId);
    if (!watcher || IsEnemy(*watcher)) return NewSequence();
    return OnCharacter(e->sourceId, [this](ICharacter& figure) {
        if (Hud) Hud->SetOverwatchIconVisible(figure, true);
    });
}

SequencePtr BattleSceneController::OnOverwatchInterrupted(const WrapperPtr& e) {
    if (!CharacterOf(e->sourceId)) return NewSequence();
    return OnCharacter(e->sourceId, [this](ICharacter& figure) {
        if (Hud) Hud->SetOverwatchIconVisible(figure, false);
    });
}

SequencePtr BattleSceneController::OnOverwatchEnd(const WrapperPtr& e) { return OnOverwatchInterrupted(e); }

SequencePtr BattleSceneController::OnOverwatchTriggered(std::int32_t sourceID, std::int32_t targetID, Point pos) {
    IDynamicObject* watcher = GetEntityByID(sourceID);
    if (!watcher || !CharacterOf(targetID)) return NewSequence();
    auto sequence = NewSequence();
    if (auto* character = dynamic_cast<ICharacter*>(watcher)) {
        sequence->Add([this, sourceID, targetID] {
            ICharacter* from = CharacterOf(sourceID);
            ICharacter* to = CharacterOf(targetID);
            if (from && to) from->RotateImmediately(to->orthoPosition());
            return ActionStatus::Next;
        });
        (void)character;
    }
    sequence->Add([this, targetID, pos] {
        ICharacter* target = CharacterOf(targetID);
        if (!target || target->IsDead() || Vector3Extend::ToPoint(target->orthoPosition()) == pos) {
            return ActionStatus::Next;
        }
        return ActionStatus::Pending;
    });
    return sequence;
}

SequencePtr BattleSceneController::OnHitPointsChanged(const WrapperPtr& e) {
    const auto* found = EventOf<EntityHitPointsChangedEvent>(e);
    std::optional<EntityHitPointsChangedEvent> event;
    if (found) event = *found;
    const std::int32_t target = e->targetId;
    const std::int32_t source = e->sourceId;
    return OneStep([this, event, target, source] {
        ICharacter* victim = CharacterOf(target);
        if (!victim || !victim->model()) return;
        const std::int32_t delta = event ? event->Delta : 0;
        if (!event || delta <= 0) {
            if (ICharacter* attacker = CharacterOf(source)) {
                const bool molotov = event && OrEmpty(EventQueueHandler::GetAbilityTemplateId(event->ChangeSource)) ==
                                                  "ItemMolotovCocktail";
                if (attacker != victim && !molotov) {
                    victim->Hit(attacker->orthoPosition(), DamageTypeOf(*attacker), AttackTypeOf(*attacker), delta);
                }
                if (attacker->model() && attacker->model()->teamId != victim->model()->teamId) {
                    victim->SetMyTarget(attacker);
                }
            } else {
                victim->Hit(victim->orthoPosition(), DamageType::SingleHit, AttackType::Attack1, delta);
            }
        }
        if (event) {
            victim->model()->HitPoints = event->HitPoints;
            const std::string modification =
                OrEmpty(EventQueueHandler::GetWeaponModificationTemplateId(event->ChangeSource));
            const scorvex::GameData* gameData = Data();
            if (!modification.empty() && gameData && Hud) {
                if (const auto* found = gameData->FindWeaponModificationTemplate(modification)) {
                    Hud->AddSourceLabel(*victim, ItemName(*found));
                }
            }
        }
        if (Hud) Hud->AddHitPointsChange(*victim, delta);
        victim->UpdateData(std::nullopt);
        PublishDamage(*victim, victim->model()->HitPoints, delta, victim->model()->ArmorPoints, 0);
        Log().Debug("OnHitPointsChanged target = " + std::to_string(target) +
                    " HitPoints = " + std::to_string(victim->model()->HitPoints));
    });
}

SequencePtr BattleSceneController::MoveEntity(const WrapperPtr& e) {
    const auto* event = EventOf<EntityHasMovedEvent>(e);
    ICharacter* card = CharacterOf(e->targetId);
    if (!event || !card || event->OldPosition == event->NewPosition || !event->Path) return NewSequence();
    return MoveEntity(card, std::vector<Point>(event->Path->begin(), event->Path->end()), event->MovementType);
}

SequencePtr BattleSceneController::MoveEntity(ICharacter* card, std::vector<Point> path, MovementType movementType) {
    auto sequence = NewSequence();
    if (!card || !card->model() || path.size() <= 1) return sequence;
    const std::int32_t id = card->model()->Id;
    const Vec3 last = TileMath::PointToVector3(path.back());
    card->SetTargetOrthoPosition(last);
    const bool keepFacing = path.size() == 2;
    const Vec3 first = TileMath::PointToVector3(path[0]);
    const Vec3 second = TileMath::PointToVector3(path[1]);

    sequence->Add([this, id, keepFacing, first, second] {
        ICharacter* figure = CharacterOf(id);
        if (!figure) return ActionStatus::Next;
        figure->SetCovered(false);
        const TileMath& tiles = mapGrid ? mapGrid->Tiles : TileMath();
        const float angle = keepFacing ? GetForwardAngle(figure->GetNode())
                                       : TileMath::SignedAngle(tiles.GetDirection(first, second), TileMath::Forward);
        figure->RotateImmediately(TileMath::SnapNumber(angle, 45));
        return ActionStatus::Next;
    });
    // Until the figure's animation stands in its base idle.
    sequence->Add([this, id] {
        const ICharacter* figure = CharacterOf(id);
        return figure && !figure->IsBaseIdle() ? ActionStatus::Pending : ActionStatus::NextFrame;
    });

    const auto startStep = [this, id, movementType](bool resetGrid) {
        return [this, id, movementType, resetGrid] {
            ICharacter* figure = CharacterOf(id);
            if (!figure) return ActionStatus::Next;
            if (!IsMyStep() && IsEnemy(*figure)) NextCard(figure);
            if (figure->Visible()) {
                if (resetGrid) indication_.ResetGrid();
                if (mapGrid) mapGrid->UpdateCircleUnderCharacter(id, figure->orthoPosition(), false, false);
                FocusCamera(*figure);
            }
            if (movementType == MovementType::Teleport) {
                figure->SetPositionOrtho(figure->targetOrthoPosition(), false);
                return ActionStatus::Next;
            }
            HideSelectionArrow(*figure);
            if (movementType != MovementType::Push && IsMyStep()) {
                MessageBroker::Ui.Publish(
                    UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 35});
            }
            return ActionStatus::Next;
        };
    };
    switch (movementType) {
        case MovementType::Teleport: sequence->Add(startStep(true)); break;
        case MovementType::Push:
            sequence->Add(startStep(false));
            sequence->Add([] { return ActionStatus::Next; });
            sequence->AddRange(*card->MoveByPath(path, last));
            break;
        default:
            sequence->Add(startStep(true));
            sequence->AddRange(*card->MoveByPath(path, last));
            break;
    }
    const auto done = [this] {
        MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 0.1f});
        SetMovementState(true);
    };
    sequence->AddFinishAction(done);
    sequence->AddBreakAction(done);
    return sequence;
}

SequencePtr BattleSceneController::OnDie(const WrapperPtr& e) {
    const std::int32_t target = e->targetId;
    const std::int32_t source = e->sourceId;
    Log().Debug("OnDie " + std::to_string(target) + " " + Bool(allEntities.Contains(target)));
    IDynamicObject* card = GetEntityByID(target);
    if (!card) return NewSequence();
    const engine::Handle<IDynamicObject> handle(card);
    const bool wasCurrent = card == CurrentPlaycard();
    auto sequence = NewSequence();
    sequence->Add([handle, e] {
        // What the figure does once it is dead: an avenger's last blow, a charge that goes off.
        if (IDynamicObject* figure = handle.Get(); figure && figure->abilities()) {
            figure->abilities()->UseAbilitiesAfterDeath(e);
        }
        return ActionStatus::NextFrame;
    });
    sequence->Add([this, handle] {
        IDynamicObject* figure = handle.Get();
        if (!figure) return ActionStatus::Next;
        UnregisterObject(*figure);
        if (dynamic_cast<ICharacter*>(figure)) PlaySpeech("SpeechReaction_Death", *figure);
        UpdateGrid(CurrentPlaycard(), isMovement_, isAbilityState_);
        return ActionStatus::Next;
    });
    if (source == target) {
        sequence->AddRange(*card->Death({}, false, 0));
    } else {
        Log().Debug("OnDie Death " + std::to_string(target));
        Vec3 direction;
        if (IDynamicObject* killer = GetEntityByID(source)) {
            const Vec3 d = WorldPosition(*card) - WorldPosition(*killer);
            const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
            if (length > 0) direction = d * (10.0f / length);
        }
        sequence->AddRange(*card->Death(direction, e->custominfo == 0, static_cast<float>(e->custominfo)));
    }
    if (wasCurrent) {
        sequence->Add([this] {
            NextCard(static_cast<ICharacter*>(nullptr));
            return ActionStatus::Next;
        });
    }
    return sequence;
}

void BattleSceneController::UnregisterObject(IDynamicObject& obj) {
    const std::int32_t id = obj.model() ? obj.model()->Id : 0;
    Log().Debug("UnregisterObject " + std::to_string(id));
    if (entityUnderPointer.Get() == &obj) entityUnderPointer = {};
    if (selectedEntity.Get() == &obj) UnSelectTargetEntity();
    if (allEntities.Find(id) == &obj) {
        if (Hud) {
            Hud->HideSightIcon(obj);
            Hud->RemoveHUD(obj);
        }
        allEntities.Remove(id);
        allDeadEntities.insert(id);
    }
    if (mapGrid) mapGrid->UpdateCircleUnderCharacter(id, obj.orthoPosition(), false, false);
    obj.SetSelected(false);
    if (auto* character = dynamic_cast<ICharacter*>(&obj)) {
        if (character == CurrentPlaycard()) SetCurrentPlaycard(nullptr);
        PublishDamage(*character, 0, 0, 0, 0);
        MessageBroker::Ui.Publish(UiBattleUpdateCharacterEvent{.character = engine::Handle<ICharacter>(character)});
    }
    Log().Debug("UnregisterObject " + std::to_string(id) + " complete");
}

SequencePtr BattleSceneController::OnApplyAbility(const WrapperPtr& e) {
    IDynamicObject* source = GetEntityByID(e->sourceId);
    if (!source) return NewSequence();
    const engine::Handle<IDynamicObject> handle(source);
    const bool isCharacter = dynamic_cast<ICharacter*>(source) != nullptr;
    auto sequence = NewSequence();
    const auto ended = [this, isCharacter] {
        if (!IsMyStep() || !isCharacter) return;
        MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 5});
        SetMovementState(true);
    };
    sequence->AddFinishAction(ended);
    sequence->AddBreakAction(ended);
    const std::string abilityId = [&e] {
        const auto* used = EventOf<AbilityIsUsedEvent>(e);
        return used ? OrEmpty(used->AbilityTemplateId) : std::string();
    }();
    sequence->Add([this, handle, abilityId] {
        auto* character = dynamic_cast<ICharacter*>(handle.Get());
        if (IsMyStep() || !character || !IsEnemy(*character)) return ActionStatus::Next;
        const scorvex::GameData* gameData = Data();
        const auto* ability = gameData ? gameData->FindAbilityTemplate(abilityId) : nullptr;
        const bool self = ability && ability->Type == AbilityType::Self;
        if (character != CurrentPlaycard() || self) NextCard(character);
        return ActionStatus::Next;
    });
    sequence->Add([this, isCharacter] {
        if (IsMyStep() && isCharacter) {
            MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 35});
        }
        UnHighlightEntities();
        return ActionStatus::Next;
    });
    if (const SequencePtr own = source->UseAbility(e)) sequence->AddRange(*own);
    // A use that the source left behind its death has taken its changes out of the queue, and waits for animations
    // that a falling figure never plays: they show as it falls.
    sequence->AddBreakAction([handle, e] {
        if (IDynamicObject* fallen = handle.Get(); fallen && fallen->abilities()) fallen->abilities()->ShowBrokenUse(e);
    });
    sequence->Break([handle] { return !handle || handle->IsDead(); });
    return sequence;
}

void BattleSceneController::OnActionComplete(ICharacter* card, IAbilityBehaviour* ability) {
    if (!card || !card->model()) return;
    bool counts = true;
    if (ability) {
        const scorvex::GameData* gameData = Data();
        const auto* found = gameData ? gameData->FindAbilityTemplate(ability->TemplateId()) : nullptr;
        counts = found && !found->IsPassive() && ability->Owner() == card;
    }
    _isSelectTile = false;
    _lastMouseOverOrthoPosition = _resetPoint;
    card->UpdateData(std::nullopt);
    if (card == CurrentPlaycard()) UpdateUI(card);
    isUpdateTouchPosition = false;
    const bool haveActions = card->model()->HaveActions();
    if (counts && haveActions && card == CurrentPlaycard()) {
        ShowSelectionArrow(*card);
    } else {
        HideSelectionArrow(*card);
    }
    if (IsMyStep() && !_waitEndTurn && counts && !haveActions && !IsEnemy(*card)) {
        Log().Debug("OnActionComplete haveAction=false card=" + card->GetNode().Name());
        NextCard(static_cast<ICharacter*>(nullptr));
    }
    ICharacter* current = CurrentPlaycard();
    if (!current || !current->model()) return;
    auto* queue = EventsQueue();
    if (counts && !(queue && queue->IsHaveActiveActionEvent(current->model()->Id))) {
        UpdateGrid(current, isMovement_,
                   isAbilityState_ &&
                       current->model()->HavePointsForApplyAbility(ArmedAbility(current), indication_.pointsLeft));
        if (mapGrid) {
            mapGrid->UpdateCircleUnderCharacter(current->model()->Id, current->orthoPosition(),
                                                current->model()->HaveActions(), true);
        }
    }
    UpdateActionState(std::nullopt, false);
}

void BattleSceneController::RotateToNearEnemy(ICharacter& card) {
    auto* queue = EventsQueue();
    if (!queue || !mapGrid) return;
    std::vector<ICharacter*> characters;
    for (const auto& entry : allEntities) {
        if (auto* character = dynamic_cast<ICharacter*>(entry.object.Get())) characters.push_back(character);
    }
    for (ICharacter* character : characters) {
        // A fighter playing an idle of its own keeps facing where it does.
        if (const CharacterAnimation* animation = character->characterAnimation();
            animation && animation->GetIdle() != IdleType::None) {
            continue;
        }
        if (character == &card && card.IsCovered()) continue;
        float angle = 0;
        if (ICharacter* target = character->MyTarget()) {
            angle = mapGrid->Tiles.GetSideAngle(character->orthoPosition(), target->orthoPosition(), TileMath::Forward);
        } else if (ICharacter* enemy = GetNearEnemy(character, _minDistanceLookAtChar)) {
            character->SetMyTarget(enemy);
            angle = mapGrid->Tiles.GetSideAngle(character->orthoPosition(), enemy->orthoPosition(), TileMath::Forward);
        } else {
            continue;
        }
        const std::int32_t id = character->model() ? character->model()->Id : 0;
        InternalRotateEntityEvent rotate;
        rotate.sourceId = id;
        rotate.targetId = id;
        rotate.angle = angle;
        queue->EmitImmediatelly(AnyOf<IEvent>(std::move(rotate)), true);
    }
}

SequencePtr BattleSceneController::OnSpawnStuff(const WrapperPtr& e) {
    const auto* event = EventOf<StuffIsSpawnedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t id = event->StuffId;
    // The object comes when it has loaded; the queue goes on at once.
    return OneStep([this, id] { SpawnStuff(id); });
}

// The end of the battle.

SequencePtr BattleSceneController::OnTeamHasSurrendered(const WrapperPtr& e, bool) {
    const auto* result = EventOf<api::BattleResolutionEvent>(e);
    if (result) lastBattleWinTeamId = result->WinningTeam;
    Log().Debug("OnTeamHasSurrendered lastBattleWinTeamId " + EnumName(lastBattleWinTeamId));
    auto sequence = NewSequence();
    sequence->Add([this] {
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        // Drops what waits and what plays, this sequence with it.
        if (auto* queue = EventsQueue()) queue->Clear();
        return ActionStatus::Next;
    });
    return sequence;
}

SequencePtr BattleSceneController::OnMissionComplete(const WrapperPtr& e) {
    std::optional<api::BattleResolutionEvent> result;
    if (const auto* found = EventOf<api::BattleResolutionEvent>(e)) result = *found;
    auto sequence = NewSequence();
    sequence->Add([this, result] {
        Log().Debug("!!!!!!!!!!!! OnMissionComplete ");
        if (result) AnimationWinLose(*result);
        return ActionStatus::Next;
    });
    sequence->Add(SequenceOfAction::Delay(DELAY_BEFORE_GAMEOVER));
    sequence->Add([] {
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        return ActionStatus::Next;
    });
    return sequence;
}

void BattleSceneController::AnimationWinLose(const api::BattleResolutionEvent& e) {
    lastBattleWinTeamId = e.WinningTeam;
    Log().Debug("AnimationWinLose lastBattleWinTeamId " + EnumName(lastBattleWinTeamId));
    std::vector<ICharacter*> winners;
    std::vector<ICharacter*> losers;
    for (const auto& entry : allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || !character->model()) continue;
        (character->model()->teamId == e.WinningTeam ? winners : losers).push_back(character);
    }
    if (e.VictoryType == MissionVictoryType::Surrender) MoveToSpawn(losers);
    VictoryAnimation(winners);
}

void BattleSceneController::VictoryAnimation(const std::vector<ICharacter*>& winners) {
    for (ICharacter* winner : winners) {
        if (!winner) continue;
        if (Hud) Hud->SetVisible(*winner, false);
        if (IWeapon* weapon = winner->Weapon()) weapon->SetVisible(false);
        if (CharacterAnimation* animation = winner->characterAnimation()) {
            animation->PlayIdle(IdleType::Victory, IdleType::None);
        }
        PlaySpeech("SpeechVictory", *winner);
    }
}

void BattleSceneController::MoveToSpawn(const std::vector<ICharacter*>& cards) {
    auto* queue = EventsQueue();
    if (!queue) return;
    for (ICharacter* card : cards) {
        if (!card || !card->model() || card->IsDead() || card->IsStanned()) continue;
        const auto path = GetPath(card->orthoPosition(), card->StartSpawnPosition());
        if (!path || path->empty()) continue;
        const engine::Handle<ICharacter> walker(card);
        InternalEvent walk;
        walk.sourceId = card->model()->Id;
        walk.targetId = card->model()->Id;
        walk.func = [this, walker, cells = *path](const WrapperPtr&) {
            return walker ? MoveEntity(walker.Get(), cells, MovementType::Walk) : NewSequence();
        };
        queue->EmitImmediatelly(AnyOf<IEvent>(std::move(walk)), false);
    }
}

}  // namespace scorvex
