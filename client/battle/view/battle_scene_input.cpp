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

namespace {

/// The localised text of a refusal that shows over its target.
std::string LocalizedText(const GameData& gameData, const std::string& key) {
    const auto texts = gameData.LocalizationStrings();
    if (key == "BattleOutOfRange") return texts.BattleOutOfRange();
    if (key == "BattleNoPointsMessage") return texts.BattleNoPointsMessage();
    return key;
}

}  // namespace

void BattleSceneController::OnClickAtTile() {
    ICharacter* current = CurrentPlaycard();
    if (!taps_ || !mapGrid || !current) return;
    // Armed, the tester's panel takes the tap: it moves the current fighter there.
    if (Cheats* cheats = _cheats.Get(); cheats && cheats->Click()) return;
    const Vec3 ortho = mapGrid->Tiles.ortho();
    TacticalInput::Click click{.cell = Vector3Extend::ToPoint(ortho)};
    // A press on a standing figure is a press on the figure, whose cell takes no walk, and not on the ground behind it
    // that the ray goes on to.
    if (isMovement_) {
        if (const IDynamicObject* figure = GetEntityByPointer(false); figure && !figure->IsDead()) {
            click.cell = Vector3Extend::ToPoint(figure->orthoPosition());
        }
    }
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
    const bool taken = taps_ && taps_->ChoiceAsTarget(target && target->model() ? target->model()->Id : 0);
    MarkTarget(taken ? target : nullptr, previous);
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
    // Over a figure whose panel is left off the picture, under the battle's screens, the text would not be seen: the
    // fighter on turn, whom the camera keeps in the clear, says it.
    IDynamicObject* over = &target;
    if (const HUDLayout* own = target.HUD(); !own || !own->IsDrawn()) {
        if (ICharacter* current = CurrentPlaycard(); current && current->HUD() && current->HUD()->IsDrawn()) {
            over = current;
        }
    }
    if (HUDLayout* hud = over->HUD()) hud->ShowTextInfo(text);
    lastMessageObj = over;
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
        // Moving on, as after an ability played out, starts from the fighter in view.
        FrameTheFighterOnTurn();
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
        // The cell of the last tap was chosen for what came before, not as this ability's aim: forgotten, so that
        // an ability thrown at a cell shows the area it would hit only where the player points it.
        if (mapGrid) mapGrid->Tiles.PrepareCoords(mapGrid->Tiles.OrthoToUnit(_resetPoint));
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
        // The fighter that takes the action is in view to aim from, with the foes to aim at, whatever the camera
        // showed last.
        FrameTheFighterOnTurn();
        return ActionStatus::Next;
    };
    // The target chosen for the player, as the game data's settings say.
    using enum AutoTarget;
    const AutoTarget choice =
        ChooseAutoTarget(gameData->UiBattleSettings().AutoSelectTargetForAction, *ability, *abilityTemplate);
    const bool attack = abilityId == "RangedAttack" || abilityId == "MeleeAttack";
    const auto choose = [this, id, choice, attack] {
        ICharacter* character = CharacterOf(id);
        if (!character || CurrentPlaycard() != character) return ActionStatus::Next;
        if (choice == Self) {
            ChoiceAsTarget(character);
        } else {
            const Point cell = Vector3Extend::ToPoint(character->orthoPosition());
            const Zone zone = GetCurrentAbilityZone(character, cell);
            IDynamicObject* target = GetNearEnemyInZone(character, zone);
            ChoiceAsTarget(target);
            // An attack with no foe in its reach has nothing to choose, and the player is told so at once.
            if (!target && attack && IsMyStep()) {
                const scorvex::GameData* gameData = Data();
                ShowMessage(*character, gameData ? LocalizedText(*gameData, "BattleOutOfRange") : "BattleOutOfRange");
            }
            // The one who aims comes into view with the foes in its reach, the one chosen among them, so that none
            // to choose from stands off the screen or under the controls. Out of a lesson they are in view already,
            // among all the foes that the fighter on turn is framed with.
            if (auto* camera = cameraController.Get(); camera && target && IsTutorial()) {
                std::vector<engine::Handle<engine::Node>> framed{engine::Handle<engine::Node>(&character->GetNode())};
                for (IDynamicObject* entity : GetEntitiesInZone(zone)) {
                    const auto* foe = dynamic_cast<ICharacter*>(entity);
                    if (foe && foe->Visible() && !foe->IsDead() && IsEnemyForCurrentTeam(*foe)) {
                        framed.emplace_back(&entity->GetNode());
                    }
                }
                camera->Focus(framed);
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
    LetTheCameraGo();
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
    // An ability is used only while the view plays the battle and its user stands in the scene; it waits otherwise.
    if (!move && (!isReady || !CharacterOf(taps_->Current()))) return;
    ICharacter* mover = CharacterOf(taps_->Current());
    if (move && mover) PlaySpeech("SpeechAction_Steps_AB", *mover);
    if (shot) {
        NewSoundManager::Instance().PlaySound("Click_BoardClick", SoundsSection::UI);
        if (ICharacter* shooter = CharacterOf(shot->StuffOrPlaycardId)) {
            PlaySpeech("SpeechReaction_ShotStart_AB", *shooter);
        }
    }
    const Shared<TacticalCommand> command = taps_->ProposalCommand();
    LetTheCameraGo();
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

}  // namespace scorvex
