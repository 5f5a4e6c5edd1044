/*
 * Replaces the opponent's surrender, in the listed tutorial missions, with a scripted cut scene,
 * and makes the scene helpers that point things out to the player. OnGameStarted puts a predicate
 * and a builder on the event queue; when the surrender comes, CutScene returns a sequence whose
 * steps run later, one after another. The steps share two members: dialogIsOpened, which holds the
 * sequence while a dialogue is up, and playcardsList, which SpawnReinforcements fills and the
 * later wait and walk read. Fighters enter the world first, get their figures next and walk last,
 * so the order of the steps matters.
 */
#include "client/battle/view/tutorial_tactical_view.h"

#include <algorithm>
#include <utility>

#include "base/composite_format.h"
#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/internal_events.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/logging/game_log.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view HandTemplate = "Battle/Shared/TutorialHand";
constexpr std::string_view LookCircleTemplate = "Battle/Shared/LookCircle";
// Measured from the look circle, not from the scene, because the hint is a child of the circle
// when this is applied.
constexpr engine::Vec3 HintOffset{3, 0, -3};

constexpr float WaitBeforeReinforcements = 5;
constexpr float WaitBeforeEntry = 2;
constexpr float WaitBeforeComics = 3;

/// The playcard that the reinforcements are.
constexpr std::string_view ReinforcementPlaycard = "SWAT";
/// The ranged weapon of a reinforcement, by the playcard's specialisation; a melee one carries the bat.
constexpr std::string_view ReinforcementPistol = "SheriffPistol";
constexpr std::string_view ReinforcementMachineGun = "SWATGun";
constexpr std::string_view ReinforcementShotgun = "PigzbyShotgun";
constexpr std::string_view ReinforcementSniperRifle = "MarlowRifle";
constexpr std::string_view ReinforcementBat = "BluntMetalBat";

constexpr std::string_view FirstDialogue = "TutorialSecondBattleGetReward";
constexpr std::string_view SecondDialogue = "TutorialSecondBattleCops";
constexpr std::string_view Comics = "Tutorial";

GameLog& Log() { return GameLogManager::Default().GetLogger<TutorialTacticalViewInstance>(LogGroup::TacticalView); }

// Turns a plain action into a step that runs once and lets the sequence go on; waiting is left to
// the While and Delay entries between such steps.
ActionStatus Step(const std::function<void()>& action) {
    action();
    return ActionStatus::Next;
}

}  // namespace

SCORVEX_COMPONENT(TutorialTacticalViewInstance, BattleSceneController, hand, lookCircle)

// The helpers that the director places.

void TutorialTacticalViewInstance::InitializeMap() {
    // Made before the base class sets up the map, so the helpers are already there while it does.
    InitHelpers();
    BattleSceneController::InitializeMap();
}

// Each helper is guarded by its own handle, so a further call fills in only what is still empty. A
// template that can't be loaded leaves its helper empty, and the code that uses the helpers checks
// for that.
void TutorialTacticalViewInstance::InitHelpers() {
    engine::Node& view = GetNode();
    if (!_cameraHelper) _cameraHelper = engine::Node::Create("CameraHelper", &view);
    auto& assets = engine::Assets::Current();
    if (!_hand) {
        if (!hand) hand = assets.LoadTemplate(std::string(HandTemplate));
        if (hand) _hand = engine::Instantiate(*hand, &view);
    }
    if (!_lookCircle) {
        if (!lookCircle) lookCircle = assets.LoadTemplate(std::string(LookCircleTemplate));
        if (lookCircle) {
            engine::Node& circle = engine::Instantiate(*lookCircle, &view);
            circle.SetActive(false);
            _lookCircle = circle;
            // The hand goes under the circle only in the call that makes the circle; without a
            // circle it stays directly under the view. The parent is set before the position
            // because a local position is relative to the parent, and zero then puts the hand on
            // the circle's origin.
            if (_hand) {
                _hand->SetParent(&circle);
                _hand->SetLocalPosition({});
            }
        }
    }
    // The hint hangs on the circle, so without a circle there is no anchor and HintHelper() gives
    // null.
    if (!_hintHelper && _lookCircle) {
        engine::Node& hint = engine::Node::Create("hint", &view);
        hint.SetParent(_lookCircle.Get());
        hint.SetLocalPosition(HintOffset);
        _hintHelper = hint;
    }
}

SequencePtr TutorialTacticalViewInstance::OnMissionComplete(const WrapperPtr& e) {
    if (_hand) _hand->SetActive(false);
    if (_lookCircle) _lookCircle->SetActive(false);
    return BattleSceneController::OnMissionComplete(e);
}

// Leaving out the call to the base class is the whole effect of this override.
void TutorialTacticalViewInstance::OnPause(bool) {}

// The cut scene.

void TutorialTacticalViewInstance::OnGameStarted() {
    BattleSceneController::OnGameStarted();
    const auto* data = GameData();
    const auto* world = GameWorld();
    auto* queue = EventsQueue();
    if (!data || !world || !queue) return;
    const std::string& mapId = world->Tactical().Grid.GetMission().MapId;
    const auto& listed = data->TutorialSettings().ComicsOnBattle;
    // An empty list matches no mission, so the surrender then keeps its usual action.
    if (std::ranges::none_of(listed, [&](const CampaignMission& mission) { return mission.Id == mapId; })) return;
    // The predicate picks the events to replace and CutScene supplies their sequence. Both lambdas
    // hold a bare `this`, so the view has to outlive their use by the queue.
    queue->ReplaceActionOnExecute([this](const WrapperPtr& wrapper) { return SurrenderPredicate(wrapper); },
                                  [this](const WrapperPtr& wrapper) { return CutScene(wrapper); });
}

// False for a missing wrapper, an empty event, an event of another kind and the surrender of the
// player's own team; all of these keep their usual handling.
bool TutorialTacticalViewInstance::SurrenderPredicate(const WrapperPtr& wrapper) const {
    const auto* surrender = wrapper && wrapper->evt ? wrapper->evt.As<TeamHasSurrenderedEvent>() : nullptr;
    return surrender && surrender->Team != PlayerTeam();
}

SequencePtr TutorialTacticalViewInstance::CutScene(const WrapperPtr& wrapper) {
    // The steps are added to the sequence that the wrapper gives; a new one is made only when
    // there is no wrapper.
    auto sequence = wrapper ? wrapper->GetActions() : std::make_shared<SequenceOfAction>();
    // Reads the member at each check instead of copying it, so the wait ends once the dialogue's
    // callback clears the flag.
    const auto dialogIsOpen = [this] { return dialogIsOpened; };
    sequence->Add([this] {
        return Step([this] {
            if (Screen) Screen->HideInterface();
            OpenDialogue(FirstDialogue);
        });
    });
    sequence->Add(SequenceOfAction::While(dialogIsOpen));
    sequence->Add([this, wrapper] {
        return Step([this, wrapper] {
            StopView();
            if (auto* grid = GetNode().FindChild("GRID")) grid->SetActive(false);
            // Only living characters use up a row, since the skip comes before the subtraction.
            // Three of them go to {11, 18}, {9, 18} and {7, 18}, whatever else stands between them
            // in the list.
            std::int32_t row = FirstExitRow;
            for (const auto& entry : allEntities) {
                auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
                if (!character || character->IsDead()) continue;
                MoveCharacter(wrapper, *character, {row, ExitColumn}, Point::Zero);
                row -= 2;
            }
        });
    });
    // MoveCharacter only hands a walk to the queue and returns, so this delay, not the end of the
    // walks, holds back the reinforcements.
    sequence->Add(SequenceOfAction::Delay(WaitBeforeReinforcements));
    sequence->Add([this] { return Step([this] { SpawnReinforcements(); }); });
    sequence->Add([this] { return Step([this] { SpawnNewPlaycards(); }); });
    // The figures are made by routines that nobody awaits, so the sequence has to ask until they
    // are there; EntryWalk skips a fighter without a figure.
    sequence->Add(SequenceOfAction::While([this] { return !AllReinforcementsShown(); }));
    sequence->Add(SequenceOfAction::Delay(WaitBeforeEntry));
    sequence->Add([this, wrapper] { return Step([this, wrapper] { EntryWalk(wrapper); }); });
    sequence->Add([this] { return Step([this] { OpenDialogue(SecondDialogue); }); });
    sequence->Add(SequenceOfAction::While(dialogIsOpen));
    sequence->Add(SequenceOfAction::Delay(WaitBeforeComics));
    sequence->Add([this] { return Step([this] { LeaveForComics(); }); });
    return sequence;
}

void TutorialTacticalViewInstance::OpenDialogue(std::string_view dialogueId) {
    // Raised before the dialogue is asked for: if onClosed ran inside ShowDialogue, setting the
    // flag afterwards would undo its reset and the cut scene would wait forever.
    dialogIsOpened = true;
    // Without the battle's screen no dialogue opens, and none would ever close for the cut scene to go on.
    if (!Screen) {
        dialogIsOpened = false;
        return;
    }
    // The callback may come after the view is gone, so it holds a handle and checks it instead of
    // using `this`.
    const engine::Handle<TutorialTacticalViewInstance> self(this);
    Screen->ShowDialogue(dialogueId, [self] {
        if (self) self->dialogIsOpened = false;
    });
}

/// The camera looks at the walk from a fixed point, the grid's marks go, and the view stops taking input.
void TutorialTacticalViewInstance::StopView() {
    if (_cameraHelper) {
        const TileMath tiles = mapGrid ? mapGrid->Tiles : TileMath();
        _cameraHelper->SetLocalPosition(tiles.PointToUnit(CameraCell));
    }
    if (auto* camera = cameraController.Get()) {
        // Switched off before the focus is set, so that automatic movement and zoom don't compete
        // with the fixed point.
        camera->IsAutoMovement = false;
        camera->IsAutoZooming = false;
        if (_cameraHelper) camera->Focus(std::vector<engine::Handle<engine::Node>>{_cameraHelper});
    }
    Indication().HideMouseTile();
    Indication().HidePath();
    SetEnabled(false);
}

SpawnPlaycardCommand TutorialTacticalViewInstance::ReinforcementCommand(Point cell) const {
    const auto& data = Dereference(GameData());
    const PlaycardTemplate& playcard = data.GetPlaycardTemplate(std::string(ReinforcementPlaycard));
    SpawnPlaycardCommand command;
    command.Team = TeamId::Team2;
    command.Position = cell;
    command.PlaycardTemplateId = playcard.Id;
    command.Level = 1;
    command.MaxHitPoints = 1;
    command.Evasion = playcard.Evasion;
    command.Speed = playcard.Speed;
    command.ActionPoints = playcard.ActionPoints;
    command.RangedAccuracyBonus = 1.0f;
    command.RangedCriticalStrikeChanceBonus = 1.0f;
    command.MeleeAccuracyBonus = 1.0f;
    command.MeleeCriticalStrikeChanceBonus = 1.0f;
    // The game data must hold the template's skin and the weapons of the reinforcements: a missing one fails here,
    // rather than sending an unarmed or unseen fighter in.
    command.SkinTemplateId = playcard.Skins[0].Id;
    // The switch below calls one of these two helpers once, so a command gets either a ranged or a
    // melee weapon with its damage; the other pair keeps the command's defaults.
    const auto ranged = [&](std::string_view weaponId) {
        const WeaponTemplate& weapon = data.GetWeaponTemplate(std::string(weaponId));
        command.RangedWeaponTemplateId = weapon.Id;
        command.RangedDamage = weapon.DamageHitPoints;
    };
    // Takes the template rather than an id, because the default melee weapon comes from the battle
    // settings and not from a lookup by name.
    const auto melee = [&](const WeaponTemplate& weapon) {
        command.MeleeWeaponTemplateId = weapon.Id;
        command.MeleeDamage = weapon.DamageHitPoints;
    };
    switch (playcard.WeaponSpecialization) {
        case WeaponType::Pistol: ranged(ReinforcementPistol); break;
        case WeaponType::MachineGun: ranged(ReinforcementMachineGun); break;
        case WeaponType::Shotgun: ranged(ReinforcementShotgun); break;
        case WeaponType::SniperRifle: ranged(ReinforcementSniperRifle); break;
        case WeaponType::Melee: melee(data.GetWeaponTemplate(std::string(ReinforcementBat))); break;
        case WeaponType::None:
        case WeaponType::Unarmed: melee(Dereference(data.BattleSettings().DefaultMeleeWeapon.Get())); break;
        // Reached by a number that no case names; the exception leaves SpawnReinforcements too, so
        // the remaining cells are not tried.
        default:
            throw ArgumentOutOfRangeException(Format("Unknown enumeration WeaponType value '{0}'.",
                                                     static_cast<std::uint32_t>(playcard.WeaponSpecialization)));
    }
    return command;
}

void TutorialTacticalViewInstance::SpawnReinforcements() {
    for (const Point cell : ReinforcementCells) {
        SpawnPlaycardCommand command = ReinforcementCommand(cell);
        // Stays empty when there is neither an ExecuteSpawn nor a game service, which then counts
        // as a refusal.
        std::optional<ExecutionResult> result;
        if (ExecuteSpawn) {
            result = ExecuteSpawn(command);
        } else if (TacticalGameService* service = tacticalGame()) {
            result = service->TryExecute(std::move(command));
        }
        // A refused spawn leaves its cell empty; the walk goes on with those that came.
        if (!result || !result->Context) {
            Log().Warn("The reinforcement on " + cell.ToString() + " was refused");
            continue;
        }
        // Stops at the first spawn event, so a cell adds at most one id, and the ids keep the
        // order of the cells.
        for (const auto& event : result->Context->Events) {
            if (const auto* spawned = event.As<PlaycardIsSpawnedEvent>()) {
                playcardsList.push_back(spawned->PlaycardId);
                break;
            }
        }
    }
}

void TutorialTacticalViewInstance::SpawnNewPlaycards() {
    const auto* world = GameWorld();
    if (!world) return;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        // An id without a scene object gives null, and the cast of null is null, so a missing
        // figure and an object that isn't a character both lead to a new figure.
        if (!entity.IsAlive() || dynamic_cast<ICharacter*>(GetEntityByID(entity.Id()))) continue;
        StartRoutine(MakeFigure(entity)).Forget();
    }
}

// The entity is taken by value so that the coroutine owns its copy; a reference to the loop's
// element could dangle once the routine is suspended.
engine::Task<> TutorialTacticalViewInstance::MakeFigure(BattleEntity entity) {
    co_await SpawnPlaycard(entity, entity.Side(), entity.Cell());
}

// The reinforcements themselves, not a count of the team's figures: figures that the team had before would end the
// wait while the newcomers still have none, and the entry walk would leave them where they appeared.
bool TutorialTacticalViewInstance::AllReinforcementsShown() const {
    // With no ids the answer is true, so the cut scene goes on even when every spawn was refused.
    return std::ranges::all_of(playcardsList,
                               [this](std::int32_t id) { return dynamic_cast<ICharacter*>(GetEntityByID(id)); });
}

void TutorialTacticalViewInstance::EntryWalk(const WrapperPtr& wrapper) {
    StopView();
    // Bounds the index for both arrays, so an id beyond the last listed walk stays where it is.
    const std::size_t count = std::min(playcardsList.size(), std::size(ReinforcementWalks));
    for (std::size_t i = 0; i < count; ++i) {
        auto* character = dynamic_cast<ICharacter*>(GetEntityByID(playcardsList[i]));
        if (!character || !character->model() || character->model()->teamId != TeamId::Team2) continue;
        MoveCharacter(wrapper, *character, ReinforcementWalks[i].to, ReinforcementWalks[i].middle);
    }
}

void TutorialTacticalViewInstance::LeaveForComics() {
    if (Screen) Screen->MoveToComicsState(std::string(Comics));
    Indication().HideMouseTile();
    Indication().HidePath();
    GetNode().SetActive(false);
    // Published last, when the marks are hidden and the view's node is inactive, and also when
    // there is no screen.
    MessageBroker::Ui.Publish(UiTutorialComicsEvent{});
}

void TutorialTacticalViewInstance::MoveCharacter(const WrapperPtr& wrapper, ICharacter& character, Point to,
                                                 Point middlePoint) {
    const auto* services = WorldServices();
    auto* queue = EventsQueue();
    const auto* model = character.model();
    if (!services || !queue || !model) return;
    const BattleEntityRef entity = BattleEntity::Find(model->Id, *services);
    if (!entity) return;
    // Read before the world's position is overwritten at the end; afterwards the path would start
    // at its own goal.
    const Point from = entity->Cell();
    std::vector<Point> path;
    // `Point::Zero` means no detour, so that cell itself can't serve as a middle point.
    if (middlePoint == Point::Zero) {
        path = GetPath(from, to);
    } else {
        path = GetPath(from, middlePoint);
        const std::vector<Point> rest = GetPath(middlePoint, to);
        // Drops the first point of the second leg, where the first leg ends. On the way from {19,
        // 4} by {16, 18} to {14, 18}, the cell {16, 18} would otherwise be in the path twice. The
        // check keeps `begin() + 1` within an empty leg's bounds.
        if (!rest.empty()) path.insert(path.end(), rest.begin() + 1, rest.end());
    }

    // The walk and the turn carry the link and command ids of the surrender that started the cut
    // scene, or the defaults without a wrapper.
    const std::int32_t link = wrapper ? wrapper->linkId : EventWrapper::DEFAULT_ID;
    const std::uint32_t commandId = wrapper ? wrapper->commandId : 0;
    EntityHasMovedEvent moved;
    moved.Entity = entity->Identity();
    moved.Mover = entity->Identity();
    moved.OldPosition = from;
    moved.NewPosition = to;
    moved.Path = SharedList<Point>(path);
    moved.MovementType = MovementType::Walk;
    const WrapperPtr walk = EventWrapper::Create(*this, AnyOf<IEvent>(std::move(moved)), link, link, commandId);
    // Without a walk nothing has changed yet: the HUD stays and the world keeps the old cell.
    if (!walk) return;

    const TileMath tiles = mapGrid ? mapGrid->Tiles : TileMath();
    InternalRotateEntityEvent turn;
    turn.sourceId = model->Id;
    turn.targetId = model->Id;
    // The angle is taken from the goal, not from the start, because the turn belongs to the
    // arrival: a fighter sent to {11, 18} turns along the line from there to {8, 19}.
    turn.angle =
        tiles.GetSideAngle(TileMath::PointToVector3(to), TileMath::PointToVector3(FacingCell), TileMath::Forward);
    if (const WrapperPtr turning = EventWrapper::Create(*this, AnyOf<IEvent>(std::move(turn)), link, link, commandId)) {
        // Only the turn's actions are used, attached to the walk before it is queued; the turn
        // itself never enters the queue.
        walk->AddTutorialAction(*turning->GetActions());
    }

    if (Hud) Hud->RemoveHUD(character);
    if (HUDLayout* hud = character.HUD()) hud->GetNode().SetActive(false);
    queue->AddEventToExecute(walk);

    // The offline world takes the walk as it is; no rule sees it.
    if (const auto position = entity->Position()) {
        position->X = to.X;
        position->Y = to.Y;
    }
}

}  // namespace scorvex
