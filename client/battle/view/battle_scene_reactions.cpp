/*
 * Translates battle events into sequences that change the figures, the HUD, the grid and the
 * camera. Most handlers check the event, copy what they need from it and return a sequence whose
 * steps look the figure up again by id, because it may have vanished before they play; an unusable
 * event gives an empty sequence. Steps update the model first and then refresh the figure and
 * publish messages for the screens. Moves and abilities on the player's turn also switch the
 * screens' input off, so their finish and break actions must switch it on again. The rest tidies
 * up after actions: next card, camera framing and facing.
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

namespace {

constexpr engine::Color Green{0.35f, 0.85f, 0.35f, 1};
constexpr engine::Color Red{0.9f, 0.25f, 0.2f, 1};

}  // namespace

// Gives null both for an unknown id and for an object that is not a character, so callers need a
// single check for the two cases.
ICharacter* BattleSceneController::CharacterOf(std::int32_t id) const {
    return dynamic_cast<ICharacter*>(GetEntityByID(id));
}

// An object without a model counts as no enemy, and therefore gets the green arrow.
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

// Sends the resulting values together with the changes that led to them. A delta of 0 means that
// the value is merely restated, as UpdateUI does for both hit points and armor.
void BattleSceneController::PublishDamage(ICharacter& character, std::int32_t hitPoints, std::int32_t delta,
                                          std::int32_t armor, std::int32_t armorDelta) {
    MessageBroker::Ui.Publish(UiBattleCharacterGetDamageEvent{.character = engine::Handle<ICharacter>(&character),
                                                              .hitpointsValue = hitPoints,
                                                              .deltaHitpointsValue = delta,
                                                              .armorPointsValue = armor,
                                                              .armorDeltaPointsValue = armorDelta});
}

// Wraps a change to one character in a single step. The lookup happens when the step plays, not
// when the handler runs, and the step is skipped if the character or its model is missing by then.
// Callbacks passed here may therefore use model() without testing it.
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
    // The change shown for armor is the attempted value, while the model takes the event's final
    // ArmorPoints. With AttemptedValue -5 and ArmorPoints 0, the model stores 0 and the message
    // carries a delta of -5.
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
        // Only the maximum is written; the current armor keeps its value until its own event
        // comes.
        figure.model()->MaxArmorPoints = maximum;
        figure.UpdateData(std::nullopt);
    });
}

SequencePtr BattleSceneController::OnMaxHitPointsChanged(const WrapperPtr& e) {
    const auto* event = EventOf<EntityMaxHitPointsChangedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t maximum = event->MaxHitPoints;
    return OnCharacter(e->targetId, [maximum](ICharacter& figure) {
        // As with armor, a new maximum leaves the current hit points alone.
        figure.model()->MaxHitPoints = maximum;
        figure.UpdateData(std::nullopt);
    });
}

SequencePtr BattleSceneController::OnUpdateEntityActionPoints(const WrapperPtr& e) {
    // Nothing is read from the event and no model field is written: the figure is refreshed from
    // the data as it stands, then the screens are told.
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
    // A full copy of the event, since the step outlives this call and the pointer leads into the
    // wrapper.
    const EntityStatusEffectsChangedEvent event = *found;
    const std::int32_t id = e->targetId;
    return OneStep([this, id, event] {
        IDynamicObject* figure = GetEntityByID(id);
        AbilityManager* manager = figure ? figure->abilities() : nullptr;
        // Status effects reach the figure through its manager's DummyAbility. If the figure, the
        // manager or that ability is missing, the change is not shown.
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
        // The dodge needs the shooter for its direction and its damage and attack types, so
        // nothing is played if either figure is gone.
        victim->Dodge(shooter->orthoPosition(), DamageTypeOf(*shooter), AttackTypeOf(*shooter), true);
        // Only a shot from another team makes the victim remember the shooter. The stored target
        // later decides which way RotateToNearEnemy turns the victim, so a stray shot from a
        // teammate must not set it.
        if (victim->model() && shooter->model() && victim->model()->teamId != shooter->model()->teamId) {
            victim->SetMyTarget(shooter);
        }
    });
}

SequencePtr BattleSceneController::OnRotate(const WrapperPtr& e) {
    const auto* event = EventOf<InternalRotateEntityEvent>(e);
    const std::int32_t id = e->sourceId;
    // The figure is read from sourceId here, unlike the handlers above that use targetId. It is
    // checked now to avoid queueing a useless step, and again in the step because it can disappear
    // in between.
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
    // An enemy's overwatch is not shown on the HUD, so the player gets no icon for it. The test is
    // made when the sequence is built.
    if (!watcher || IsEnemy(*watcher)) return NewSequence();
    return OnCharacter(e->sourceId, [this](ICharacter& figure) {
        if (Hud) Hud->SetOverwatchIconVisible(figure, true);
    });
}

SequencePtr BattleSceneController::OnOverwatchInterrupted(const WrapperPtr& e) {
    // Hiding has no test for the enemy side: a figure whose icon was never shown is simply told to
    // hide it.
    if (!CharacterOf(e->sourceId)) return NewSequence();
    return OnCharacter(e->sourceId, [this](ICharacter& figure) {
        if (Hud) Hud->SetOverwatchIconVisible(figure, false);
    });
}

SequencePtr BattleSceneController::OnOverwatchEnd(const WrapperPtr& e) { return OnOverwatchInterrupted(e); }

// Holds the queue until the target reaches the cell where the watcher caught it. Both figures must
// exist when the sequence is built, otherwise it is empty and nothing waits.
SequencePtr BattleSceneController::OnOverwatchTriggered(std::int32_t sourceID, std::int32_t targetID, Point pos) {
    IDynamicObject* watcher = GetEntityByID(sourceID);
    if (!watcher || !CharacterOf(targetID)) return NewSequence();
    auto sequence = NewSequence();
    // Only a character turns towards its target; any other kind of watcher goes straight to the
    // wait.
    if (dynamic_cast<ICharacter*>(watcher)) {
        sequence->Add([this, sourceID, targetID] {
            ICharacter* from = CharacterOf(sourceID);
            ICharacter* to = CharacterOf(targetID);
            return from && to ? RotateToAttacker(*from, *to) : ActionStatus::Next;
        });
    }
    sequence->Add([this, targetID, pos] {
        ICharacter* target = CharacterOf(targetID);
        // The wait ends when the target stands on pos, but also when it is dead or gone. Without
        // those two exits a target that never arrives would keep this step pending.
        if (!target || target->IsDead() || Vector3Extend::ToPoint(target->orthoPosition()) == pos) {
            return ActionStatus::Next;
        }
        return ActionStatus::Pending;
    });
    return sequence;
}

SequencePtr BattleSceneController::OnHitPointsChanged(const WrapperPtr& e) {
    const auto* found = EventOf<EntityHitPointsChangedEvent>(e);
    // The optional keeps apart a missing event and an event with a delta of 0, which the step
    // treats differently further down: both play a hit, but only a real event writes hit points to
    // the model.
    std::optional<EntityHitPointsChangedEvent> event;
    if (found) event = *found;
    const std::int32_t target = e->targetId;
    const std::int32_t source = e->sourceId;
    return OneStep([this, event, target, source] {
        ICharacter* victim = CharacterOf(target);
        if (!victim || !victim->model()) return;
        const std::int32_t delta = event ? event->Delta : 0;
        // Zero counts as a hit and a positive delta as healing. A delta of -30 gives a hit
        // reaction, 0 gives one too, and 15 skips this block and only updates the values.
        if (!event || delta <= 0) {
            if (ICharacter* attacker = CharacterOf(source)) {
                // Damage from this ability plays no hit reaction for the victim. The thrower still
                // becomes the victim's target below if the teams differ. Testing event first keeps
                // the dereference valid.
                const bool molotov = event && OrEmpty(EventQueueHandler::GetAbilityTemplateId(event->ChangeSource)) ==
                                                  "ItemMolotovCocktail";
                if (attacker != victim && !molotov) {
                    victim->Hit(attacker->orthoPosition(), DamageTypeOf(*attacker), AttackTypeOf(*attacker), delta);
                }
                if (attacker->model() && attacker->model()->teamId != victim->model()->teamId) {
                    victim->SetMyTarget(attacker);
                }
            } else {
                // With no attacker to face, the victim's own position stands in for the origin of
                // the blow, with a plain single hit.
                victim->Hit(victim->orthoPosition(), DamageType::SingleHit, AttackType::Attack1, delta);
            }
        }
        if (event) {
            // Written after Hit and before UpdateData and PublishDamage, which must both see the
            // new value. For Delta -30 and HitPoints 70, the model holds 70 and the message
            // carries 70 with -30.
            victim->model()->HitPoints = event->HitPoints;
            const std::string modification =
                OrEmpty(EventQueueHandler::GetWeaponModificationTemplateId(event->ChangeSource));
            if (!modification.empty() && Hud) {
                // Null only while no world can be read; a modification that the data lacks fails.
                if (const auto* found = GetWeaponModificationTemplate(modification)) {
                    Hud->AddSourceLabel(*victim, ItemName(*found));
                }
            }
        }
        if (Hud) Hud->AddHitPointsChange(*victim, delta);
        victim->UpdateData(std::nullopt);
        // The armor delta is 0 because armor changes arrive as an event of their own.
        PublishDamage(*victim, victim->model()->HitPoints, delta, victim->model()->ArmorPoints, 0);
        Log().Debug("OnHitPointsChanged target = " + std::to_string(target) +
                    " HitPoints = " + std::to_string(victim->model()->HitPoints));
    });
}

SequencePtr BattleSceneController::MoveEntity(const WrapperPtr& e) {
    const auto* event = EventOf<EntityHasMovedEvent>(e);
    ICharacter* card = CharacterOf(e->targetId);
    // A move that ends where it began, or that carries no path, shows nothing.
    if (!event || !card || event->OldPosition == event->NewPosition || !event->Path) return NewSequence();
    return MoveEntity(card, std::vector<Point>(event->Path->begin(), event->Path->end()), event->MovementType);
}

SequencePtr BattleSceneController::MoveEntity(ICharacter* card, std::vector<Point> path, MovementType movementType) {
    auto sequence = NewSequence();
    // The path includes the starting cell, so a single cell means that there is nowhere to go.
    if (!card || !card->model() || path.size() <= 1) return sequence;
    const std::int32_t id = card->model()->Id;
    const Vec3 last = TileMath::PointToVector3(path.back());
    // Set while the sequence is being built, before any step plays. The teleport branch later
    // reads this target to place the figure.
    card->SetTargetOrthoPosition(last);
    // Two cells are a single step, and the figure takes it without turning. With three cells, such
    // as (3,4), (4,4), (5,4), it first turns along the direction from (3,4) to (4,4).
    const bool keepFacing = path.size() == 2;
    const Vec3 first = TileMath::PointToVector3(path[0]);
    const Vec3 second = TileMath::PointToVector3(path[1]);

    sequence->Add([this, id, keepFacing, first, second] {
        ICharacter* figure = CharacterOf(id);
        if (!figure) return ActionStatus::Next;
        figure->SetCovered(false);
        // Without a map grid, a default TileMath supplies the direction.
        const TileMath& tiles = mapGrid ? mapGrid->Tiles : TileMath();
        const float angle = keepFacing ? GetForwardAngle(figure->GetNode())
                                       : TileMath::SignedAngle(tiles.GetDirection(first, second), TileMath::Forward);
        figure->RotateImmediately(TileMath::SnapNumber(angle, 45));
        return ActionStatus::Next;
    });
    // Until the figure's animation stands in its base idle.
    sequence->Add([this, id] {
        const ICharacter* figure = CharacterOf(id);
        // A figure that has disappeared ends the wait, which would otherwise have no idle to wait
        // for.
        return figure && !figure->IsBaseIdle() ? ActionStatus::Pending : ActionStatus::NextFrame;
    });

    // Makes the opening step of the move. The three kinds of movement share it and differ in
    // resetGrid, which is false for a push, so that being pushed leaves the grid indication as it
    // is.
    const auto startStep = [this, id, movementType](bool resetGrid) {
        return [this, id, movementType, resetGrid] {
            ICharacter* figure = CharacterOf(id);
            if (!figure) return ActionStatus::Next;
            // On the opponent's turn the moving enemy is handed to NextCard before its walk is
            // shown.
            if (!IsMyStep() && IsEnemy(*figure)) NextCard(figure);
            // A figure that cannot be seen moves without the camera following it, so its position
            // is not given away by the view or the circle update.
            if (figure->Visible()) {
                if (resetGrid) indication_.ResetGrid();
                if (mapGrid) mapGrid->UpdateCircleUnderCharacter(id, figure->orthoPosition(), false, false);
                FocusCamera(*figure);
            }
            // A teleport is finished with this one placement. It returns before the input is
            // switched off, because there is no walk to wait for.
            if (movementType == MovementType::Teleport) {
                figure->SetPositionOrtho(figure->targetOrthoPosition(), false);
                return ActionStatus::Next;
            }
            HideSelectionArrow(*figure);
            // A push does not lock the screens, and neither does a move on the opponent's turn.
            if (movementType != MovementType::Push && IsMyStep()) {
                MessageBroker::Ui.Publish(
                    UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 35});
            }
            return ActionStatus::Next;
        };
    };
    // MoveByPath is called while the sequence is being built, and its steps are appended after the
    // opening step. That order matters: the turn, the idle wait and the input lock must be over
    // before the figure starts to walk.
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
    // Runs after each kind of movement, including those that never took the input, so it must do
    // no harm when nothing was locked.
    const auto done = [this] {
        MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 0.1f});
        SetMovementState(true);
    };
    sequence->AddFinishAction(done);
    // A walk that breaks off gives the input back too, or the screens would stay deaf for up to 35 seconds.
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
    // Noted now, because UnregisterObject clears the current playcard before the last step could
    // compare it.
    const bool wasCurrent = card == CurrentPlaycard();
    auto sequence = NewSequence();
    // Comes before the figure is unregistered, while it can still be found by its id.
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
        // The dead figure has left the entities by now, so the grid is built without it. If it was
        // the current playcard, CurrentPlaycard() is null here.
        UpdateGrid(CurrentPlaycard(), isMovement_, isAbilityState_);
        return ActionStatus::Next;
    });
    // A figure that is its own killer falls without a push.
    if (source == target) {
        sequence->AddRange(*card->Death({}, false, 0));
    } else {
        Log().Debug("OnDie Death " + std::to_string(target));
        // Points from the killer to the victim with a length of 10. For an offset of (3, 0, 4) the
        // length is 5, the factor 2 and the result (6, 0, 8). If the killer is gone or stands on
        // the same spot, the direction keeps its initial value and no division by zero takes
        // place.
        Vec3 direction;
        if (IDynamicObject* killer = GetEntityByID(source)) {
            const Vec3 d = WorldPosition(*card) - WorldPosition(*killer);
            const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
            if (length > 0) direction = d * (10.0f / length);
        }
        // Positions are read and Death is called while the sequence is being built. custominfo
        // serves twice: 0 gives true and 0, while 2 gives false and 2.
        sequence->AddRange(*card->Death(direction, e->custominfo == 0, static_cast<float>(e->custominfo)));
    }
    // The next card is chosen only after the steps of the death have played.
    if (wasCurrent) {
        sequence->Add([this] {
            NextCard(static_cast<ICharacter*>(nullptr));
            return ActionStatus::Next;
        });
    }
    return sequence;
}

// Removes the object from everything the scene remembers about it. The pointer and the selection
// are released first, so that neither refers to an object that is no longer registered.
void BattleSceneController::UnregisterObject(IDynamicObject& obj) {
    const std::int32_t id = obj.model() ? obj.model()->Id : 0;
    Log().Debug("UnregisterObject " + std::to_string(id));
    if (entityUnderPointer.Get() == &obj) entityUnderPointer = {};
    if (selectedEntity.Get() == &obj) UnSelectTargetEntity();
    // The id alone is not enough: the entry is removed only if it is this very object. Another
    // object registered under the same id keeps its HUD and its place, and a second call for the
    // same object skips this part.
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
        // The zeros tell the screens that the character has nothing left, whatever its model still
        // says.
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
    // The order of the steps is: bring an acting enemy forward, lock the input, then play the
    // ability's own steps. The actions added for finish and break run outside that order.
    auto sequence = NewSequence();
    // Whether this use took the screens' input. Its end gives the input back even where the turn has passed by then,
    // as when the use of the last action point ends the turn before its presentation is over: the screens would
    // otherwise stay deaf through the opponent's turn, surrender and all.
    auto locked = std::make_shared<bool>(false);
    const auto ended = [this, isCharacter, locked] {
        // On the player's own turn a character's use unlocks the input and restores movement. If
        // the turn has passed, the flag decides: true is exchanged for false and the input is
        // given back, but movement is not restored. If the flag was already false, nothing
        // happens.
        const bool mine = IsMyStep() && isCharacter;
        if (!mine && !std::exchange(*locked, false)) return;
        *locked = false;
        MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 5});
        if (mine) SetMovementState(true);
    };
    sequence->AddFinishAction(ended);
    sequence->AddBreakAction(ended);
    const std::string abilityId = [&e] {
        const auto* used = EventOf<AbilityIsUsedEvent>(e);
        return used ? OrEmpty(used->AbilityTemplateId) : std::string();
    }();
    sequence->Add([this, handle, abilityId] {
        auto* character = dynamic_cast<ICharacter*>(handle.Get());
        // Only an enemy character acting outside the player's turn is brought forward. The
        // player's own figures are left as they were chosen.
        if (IsMyStep() || !character || !IsEnemy(*character)) return ActionStatus::Next;
        const AbilityTemplate* ability = GetAbilityTemplate(abilityId);
        const bool self = ability && ability->Type == AbilityType::Self;
        // An ability on oneself calls NextCard even for the figure that is already current; other
        // abilities do so only when the acting figure changes.
        if (character != CurrentPlaycard() || self) NextCard(character);
        return ActionStatus::Next;
    });
    sequence->Add([this, isCharacter, locked] {
        if (IsMyStep() && isCharacter) {
            *locked = true;
            MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 35});
        }
        UnHighlightEntities();
        return ActionStatus::Next;
    });
    // The source may offer no steps of its own; then only the common ones play.
    if (const SequencePtr own = source->UseAbility(e)) sequence->AddRange(*own);
    // A use that the source left behind its death has taken its changes out of the queue, and waits for animations
    // that a falling figure never plays: they show as it falls.
    sequence->AddBreakAction([handle, e] {
        if (IDynamicObject* fallen = handle.Get(); fallen && fallen->abilities()) fallen->abilities()->ShowBrokenUse(e);
    });
    // Checked against the source, so a use stops when its figure dies or disappears, and the break
    // actions above take over.
    sequence->Break([handle] { return !handle || handle->IsDead(); });
    return sequence;
}

void BattleSceneController::OnActionComplete(ICharacter* card, IAbilityBehaviour* ability) {
    if (!card || !card->model()) return;
    bool counts = true;
    if (ability) {
        // An ability counts only if its template is found, it is not passive and this card owns
        // it. A call without an ability counts as a finished action.
        const AbilityTemplate* found = GetAbilityTemplate(ability->TemplateId());
        counts = found && !found->IsPassive() && ability->Owner() == card;
    }
    _isSelectTile = false;
    // Forgets the last hovered tile, so the next pointer position is not mistaken for the old one.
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
    // Moves on by itself when an own fighter has used up its actions. With one action left this is
    // skipped; with none left the next card is asked for, unless the turn is already waiting to
    // end or the action did not count.
    if (IsMyStep() && !_waitEndTurn && counts && !haveActions && !IsEnemy(*card)) {
        const auto* character = dynamic_cast<const Character*>(card);
        Log().Debug("OnActionComplete haveAction=false card=" +
                    (character ? character->ToString() : card->GetNode().Name()));
        NextCard(static_cast<ICharacter*>(nullptr));
    }
    // Read again, because NextCard may have changed the playcard since the start of this method.
    ICharacter* current = CurrentPlaycard();
    if (!current || !current->model()) return;
    auto* queue = EventsQueue();
    // While the queue still holds an active action of the current figure, the grid is left alone;
    // that action's own completion can refresh it.
    if (counts && !(queue && queue->IsHaveActiveActionEvent(current->model()->Id))) {
        // The ability display stays on only if the figure can still pay for the armed ability
        // after the action.
        UpdateGrid(current, isMovement_,
                   isAbilityState_ &&
                       current->model()->HavePointsForApplyAbility(ArmedAbility(current), indication_.pointsLeft));
        if (mapGrid) {
            // The playcard's circle shows the playcard's own actions, whichever figure has just finished.
            mapGrid->UpdateCircleUnderCharacter(current->model()->Id, current->orthoPosition(),
                                                current->model()->HaveActions(), true);
        }
    }
    UpdateActionState(std::nullopt, false);
}

void BattleSceneController::LetTheCameraGo() {
    // A camera that the player is not holding is left as it is, so this call does not reframe the
    // scene needlessly.
    CameraControl* camera = cameraController.Get();
    if (!camera || !camera->HeldByPlayer()) return;
    camera->LetGo();
    // The game frames the fight again at once: an action that the world refuses plays nothing that would.
    FrameTheFighterOnTurn();
}

void BattleSceneController::FrameTheFighterOnTurn() {
    // A lesson points the camera at what its step asks for.
    if (IsTutorial()) return;
    ICharacter* current = CurrentPlaycard();
    CameraControl* camera = cameraController.Get();
    // Nothing is framed unless it is the player's turn and the current figure is an own one, alive
    // and visible.
    if (!camera || !IsMyStep() || !current || !current->Visible() || current->IsDead() || IsEnemy(*current)) return;
    // The foes are what the fighter has to choose from and to beware of: none is left off the screen or under the
    // controls.
    std::vector<engine::Handle<engine::Node>> framed{engine::Handle<engine::Node>(&current->GetNode())};
    for (const auto& entry : allEntities) {
        const auto* foe = dynamic_cast<const ICharacter*>(entry.object.Get());
        if (foe && foe->Visible() && !foe->IsDead() && IsEnemyForCurrentTeam(*foe)) {
            framed.emplace_back(&entry.object->GetNode());
        }
    }
    camera->Frame(framed);
}

void BattleSceneController::RotateToNearEnemy(ICharacter& card) {
    auto* queue = EventsQueue();
    if (!queue || !mapGrid) return;
    // The characters are copied to a list first, so the loop below does not depend on allEntities
    // while it emits events.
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
        // Covers only the card passed in: if it is in cover it keeps its facing, while the other
        // characters are still turned.
        if (character == &card && card.IsCovered()) continue;
        float angle = 0;
        // A remembered target takes precedence over a nearer enemy. Without one, the enemy found
        // within _minDistanceLookAtChar is stored as the target, so the next call takes this first
        // branch. With neither, the character is not turned.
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
        // OnRotate finds the figure by sourceId, so that field must hold the character's own id.
        rotate.sourceId = id;
        rotate.targetId = id;
        // The angle is passed on as computed; OnRotate snaps it to steps of 45 before turning the
        // figure.
        rotate.angle = angle;
        queue->EmitImmediatelly(AnyOf<IEvent>(std::move(rotate)), true);
    }
}

// Spawning a playcard needs no presentation here, and the empty sequence lets the caller treat it
// like any other event.
SequencePtr BattleSceneController::OnSpawnPlaycard(const PlaycardIsSpawnedEvent& /*e*/) { return NewSequence(); }

SequencePtr BattleSceneController::OnSpawnStuff(const WrapperPtr& e) {
    const auto* event = EventOf<StuffIsSpawnedEvent>(e);
    if (!event) return NewSequence();
    const std::int32_t id = event->StuffId;
    // The object comes when it has loaded; the queue goes on at once.
    return OneStep([this, id] { SpawnStuff(id); });
}

}  // namespace scorvex
