/*
 * Brings the battle scene from a loaded world to a playable state: it sizes the map from the
 * world's grid, has the spawner build the figures, and fits each figure with its record, sounds,
 * armed ability, status and shadow. The first start and the later rebuild share one path, in which
 * cached templates and the id of the first fighter are handed to the spawner before its world
 * initialization is awaited. The start goes on to announce the game once the spawner reports
 * everything spawned, while a rebuild ends with the spawning. The dressing methods work on one
 * figure at a time and read the record held by its model, so that record has to be in place first.
 */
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
#include "client/battle/view/battle_scene_controller.h"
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

using namespace battle_scene;

// Throws when there is no world or no grid component, and in that case IsMapInitialized is not set
// by this call. The world is read before the map scene is touched, so a failed start leaves the
// tiles as they were.
void BattleSceneController::InitializeMap() {
    Log().Debug("Initialize map");
    const IServiceProvider* services = WorldServices();
    if (!services) throw NullReferenceException();
    // A view without its world has no grid to show: the start fails as it does for a world without a grid.
    Entity& grid = services->Get<scorvex::GameWorld>().Tactical().Grid.Get();
    // A grid entity without its grid is a broken world, as for every other reader of the grid.
    grid.RequireComponent<GridComponent>();
    gridData = grid.GetComponent<GridComponent>();
    // Team1 looks at the board from the opposite side, so both the tile coordinates and the
    // scene's objects are turned for it. The same flag has to reach both, or cells and scenery
    // would disagree.
    const bool inverse = playerTeam_ == TeamId::Team1;
    if (Map3D* map = mapGrid.Get()) {
        // The grid's own size: the map scene learns its size only when the grid is made.
        map->Tiles.Initialize(TileMath::BattleTileSize, gridData->Width, gridData->Height, inverse);
        map->Tiles.PrepareCoords({});
        map->InverseObjects(inverse);
        // The tiles are set up on every call, but the grid itself is made once: a repeated call
        // finds it created and keeps it.
        if (!map->GridIsCreated()) map->CreateGrid(gridData->Width, gridData->Height);
    }
    // The longer side of the grid, in cells: a grid of 12 by 20 gives 20.
    _minDistanceLookAtChar = static_cast<float>(std::max(gridData->Width, gridData->Height));
    // Set even when there is no map scene, since the grid data is then known all the same.
    IsMapInitialized = true;
    Log().Debug("Map is Initialized");
}

// Also false while there is no spawner, so a caller need not test for one first.
bool BattleSceneController::IsAllSpawned() const { return spawner_ && spawner_->IsAllSpawned; }

// An exception from the spawning is not caught here and reaches whoever awaits this task, unlike
// in Rebuild.
engine::Task<> BattleSceneController::StartGame() {
    Log().Info("OnStartGame");
    if (!spawner_) co_return;
    PassTemplates();
    spawner_->firstTurnPlaycardId = firstTurnPlaycardId;
    co_await spawner_->OnInitializeWorld();
    // The awaited call can return with figures still lacking; the start then ends here, and
    // OnGameStarted is not called.
    if (!IsAllSpawned()) co_return;
    if (auto* idles = idlesManager.Get()) idles->Initialize(this);
    // Done after the spawning, when the new figures already hold the assets that they use.
    engine::Assets::Current().UnloadUnused();
    // The squads' text walks the whole list of playcards twice, so it is built only when the debug
    // level will print it.
    if (Log().IsDebugEnabled()) {
        Log().Debug("Start Battle \nTeam1 playcards:\n" + StartingSquad(TeamId::Team1) + " \nTeam2 playcards:\n" +
                    StartingSquad(TeamId::Team2));
    }
    OnGameStarted();
}

// One line for each playcard of the team, with no line break at the end: cards A and B give
// "A\nB", and a team without cards gives an empty text. It needs a world, which it does not test
// for.
std::string BattleSceneController::StartingSquad(TeamId team) const {
    std::string text;
    bool first = true;
    for (const auto& entity : GameWorld()->Tactical().Playcards.List()) {
        const auto playcard = entity.Playcard();
        if (!playcard || entity.Side() != team) continue;
        // The exchange returns the old flag and clears it, so the break is skipped before the
        // first card that passed the filter, not before the first entity in the list.
        if (!std::exchange(first, false)) text += "\n";
        text += playcard->ToString();
    }
    return text;
}

// Nobody awaits this task when ReinitializeWorld starts it, so a failure is caught and logged
// here. Whatever was spawned before the failure is not undone by this method.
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

// Returns without waiting for the figures: the work goes on as a routine, and a caller can't take
// the world as rebuilt when this call ends.
void BattleSceneController::ReinitializeWorld() {
    if (!services_) return;
    StartRoutine(Rebuild()).Forget();
}

// The record is taken by value, so the coroutine owns it across its suspension. Without a spawner
// the result is a null handle, which the caller has to test.
engine::Task<engine::Handle<ICharacter>> BattleSceneController::SpawnPlaycard(BattleEntity data, TeamId team,
                                                                              Point position) {
    if (!spawner_) co_return nullptr;
    PassTemplates();
    co_return co_await spawner_->SpawnPlaycard(std::move(data), team, position);
}

// The name is a copy, as the caller's string may be gone by the time the load ends. The cache is
// written after the load, so a name has no entry while its first load runs; loading it again
// replaces the handle.
engine::Task<> BattleSceneController::LoadAndCache(std::string name) {
    engine::Handle<engine::Node> loaded = co_await engine::Assets::Current().LoadTemplateAsync(name);
    cachedTemplates[name] = std::move(loaded);
}

void BattleSceneController::SpawnStuff(std::int32_t id) {
    if (!spawner_) return;
    PassTemplates();
    spawner_->SpawnStuff(id);
}

// The caller must have checked the spawner. Entries with the same name are overwritten and none
// are removed, so calling this before every spawn is harmless.
void BattleSceneController::PassTemplates() {
    // The loading screen may cache templates at any time before the spawns that need them.
    for (const auto& [name, made] : cachedTemplates) spawner_->cachedTemplates[name] = made;
}

// The camera moves in on the player's own turn and out on the opponent's, unless the view is
// already held zoomed out.
void BattleSceneController::AfterSpawnAll() {
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 0.1f});
    if (auto* camera = cameraController.Get(); camera && !IsZoomOut) {
        if (IsMyStep()) {
            camera->ZoomIn();
        } else {
            camera->ZoomOut();
        }
    }
}

namespace {

/// The panel is made once the figure holds its entity's record: it is given the life and armour of that record.
void TakeInRecord(IDynamicObject& figure) {
    if (!figure.model() || !figure.model()->data) return;
    // A copy is passed on, so the update does not read from the very field of the model that it
    // may be writing.
    const std::optional<BattleEntity> record = figure.model()->data;
    figure.UpdateData(record);
}

}  // namespace

void BattleSceneController::MakeHUD(IDynamicObject& entity, bool visible) {
    if (!Hud) return;
    // Being a fighter is tested first, so an object that is no fighter gets the Stuff panel
    // whichever side it belongs to.
    const IBattleHud::Kind kind = !dynamic_cast<const ICharacter*>(&entity) ? IBattleHud::Kind::Stuff
                                  : IsEnemy(entity)                         ? IBattleHud::Kind::EnemyFighter
                                                                            : IBattleHud::Kind::Fighter;
    Hud->CreateHUD(entity, kind, visible);
}

// The record is taken in first, because the ability, the status and the screen's cards set further
// down are all read from it. The weapon and the animation are optional, and a figure lacking
// either still gets the rest.
void BattleSceneController::DressCharacter(ICharacter& character) {
    TakeInRecord(character);
    // The callbacks below outlive this call, so they keep a handle that they test before use, not
    // the reference to the character.
    const engine::Handle<ICharacter> figure(&character);
    // A fighter without a weapon object has no shot and no weapon to show.
    if (IWeapon* weapon = character.Weapon()) {
        weapon->OnShotCallback.Connect(*this, [](ICharacter* shooter) {
            if (shooter && shooter->model() && shooter->model()->data) {
                NewSoundManager::Instance().PlayShotWeaponSound(*shooter->model()->data);
            }
        });
        // Played at the owner's node, so that drawing or hiding a weapon is heard from where the
        // fighter stands.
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
        // The speech key is built from the enum value's name, so renaming an idle type changes
        // which line is looked up.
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
    // Every new figure, the tutorial's newcomers too: the battle screen's cards take their values from it.
    UpdateUI(&character);
}

void BattleSceneController::DressStuff(IDynamicObject& object, bool /*visible*/) {
    TakeInRecord(object);
    if (object.model()) {
        if (const auto ability = object.model()->DefaultAbilityTemplate())
            SetFigureAbility(object, ability->TemplateId);
    }
}

// Arms the figure's basic attack, names the sources of its effects when asked to, and passes its
// combined status to the plain ability. With showNotify false the last step still runs, so a
// silent refresh keeps the status right.
void BattleSceneController::UpdatePlaycard(ICharacter& playcard, bool showNotify) {
    // The conditional makes a temporary copy of the optional, which this reference keeps alive to
    // the end of the method. Replacing the model's record meanwhile does not change what is read
    // here.
    const auto& data = playcard.model() ? playcard.model()->data : std::nullopt;
    if (!data) return;
    std::string current;
    if (const auto abilities = data->Abilities()) {
        // The outer loop goes by preference and the inner one by the fighter's list, so the order
        // of that list does not matter: MeleeAttack followed by RangedAttack still arms
        // RangedAttack.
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
        // Tests and records in one step: a second call with the same id returns false, and an
        // empty id is never new. Modifications and abilities share the one list.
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
            // The modification goes first. An effect with a new modification does not record its
            // ability, so a later effect can still name that one; when the modification was
            // already shown, the ability gets its turn.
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
    // Starts with no bits set and is passed on even so, which lets a figure without active effects
    // be told that it has no status.
    EffectStatus combined{};
    if (effects) {
        for (const auto& effect : effects->Active) {
            // Statuses are bit flags: effects with bits 1 and 4 combine to 5, and a bit carried by
            // two effects counts once.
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

// Both templates are needed: with one missing, neither a projector nor a receiver is made. Both
// nodes become children of the scene's node, not of the figure, which is given handles to them.
void BattleSceneController::AddShadow(ICharacter& playcard) {
    if (!projector_template || !shadowReceiver_template) return;
    engine::Node& projector = engine::Instantiate(*projector_template, &GetNode());
    projector.SetLocalRotation(engine::Quat::FromEuler({90, 0, 0}));
    // Ten units above the figure's place at this moment: a figure at (3, 0, 5) puts the projector
    // at (3, 10, 5).
    projector.SetLocalPosition(playcard.GetNode().LocalPosition() + Vec3{0, 10, 0});
    playcard.SetShadowProjector(engine::Handle<engine::Node>(&projector));
    engine::Node& receiver = engine::Instantiate(*shadowReceiver_template, &GetNode());
    playcard.SetReceiver(engine::Handle<engine::Node>(&receiver));
}

// Takes the first playcard in list order that is enabled and whose side has at least one action
// point. When none fits, the earlier id stays. StartGame and Rebuild copy the id to the spawner
// before they spawn, so a change made later does not reach a spawn already begun.
void BattleSceneController::UpdateFirstPlaycard() {
    const auto* world = GameWorld();
    if (!world) return;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        if (GetActionPoints(entity.Side()) < 1 || !entity.Entity().HasComponent<EnabledComponent>()) continue;
        firstTurnPlaycardId = entity.Id();
        return;
    }
}

}  // namespace scorvex
