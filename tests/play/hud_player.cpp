/*
 * Plays a tactical battle through its HUD: it reads the game's state to decide, but acts by
 * presses and drags on the screen. In a turn, the bot's brain hands its commands to CarryOut,
 * which selects the fighter and the action, clicks a cell and confirms; AttackTheWeakest then uses
 * a shot that is left. EndTheTurn passes the turn and waits for the squad's next one. Between
 * steps Quiet lets the view play out its events, since the next step reads what the last one
 * changed. Battle-bound presses give up when the turn or the battle ends.
 */
#include "tests/play/hud_player.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "base/failures.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "shared/ai/roles/team_ai.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::test {
namespace {

/// A choice that the HUD gives no way to, or that the battle's end cut short.
struct NoWayOnTheHud {};

}  // namespace

// Reads the number at the start of the clock's text, so "12" gives 12. An empty or unreadable text
// gives 0 and thus counts as no time left, which stops the bot's play if MinimumSecondsLeft is
// set.
int HudPlayer::SecondsLeft() const {
    const std::string shown = player_.TextAt("UiBattleStrategyCanvas/Timer/Seconds");
    int seconds = 0;
    const auto [end, failure] = std::from_chars(shown.data(), shown.data() + shown.size(), seconds);
    return failure == std::errc() ? seconds : 0;
}

bool HudPlayer::IsInBattle() const { return game_.Core().UiService.UiStateMachine->IsCurrentState<UiBattleState>(); }

// If there is no view, or one of another type, the cast gives null, and Dereference is what meets
// it.
BattleSceneController& HudPlayer::View() const {
    return Dereference(
        dynamic_cast<BattleSceneController*>(game_.Core().TacticalGameService.TacticalViewInstance.Get()));
}

TacticalHelpers& HudPlayer::Battle() const { return game_.Core().TacticalGameService.GameWorld->Tactical(); }

UiBattleState& HudPlayer::BattleScreen() const {
    return game_.Core().UiService.UiStateMachine->GetState<UiBattleState>();
}

// With mine false, an opponent passes because false == false. The fallen are included, so callers
// check IsAlive themselves. The order is that of the battle's list, and SelectFighter relies on it
// to find a fighter's card.
std::vector<BattleEntityRef> HudPlayer::Side(bool mine) const {
    const TeamId team = game_.Core().TacticalGameService.PlayerTeam;
    std::vector<BattleEntityRef> side;
    for (const auto& entity : Battle().Playcards.List()) {
        if ((entity.Side() == team) == mine) side.push_back(Battle().Playcards.Find(entity.Id()));
    }
    return side;
}

void HudPlayer::Quiet() {
    // Both parts must be empty: an event may have left the queue while its action still plays. A
    // view without a queue counts as at rest.
    game_.WaitUntil(
        "the battle's view at rest",
        [&] {
            auto* queue = View().EventsQueue();
            return !queue || (queue->events.empty() && queue->ActionsInProcess().empty());
        },
        60);
    // A few more frames let the HUD catch up with the view before the next step reads it.
    game_.Step(3);
}

// The second argument shifts the point from the cell's middle, as a share of the way to the next
// cell along each axis: {0.3, 0} lies three tenths of the way towards the neighbour with the
// higher X. The steps are measured between cell middles, so the grid's scale and direction need
// not be known here.
engine::Vec2 HudPlayer::OnTheScreen(Point cell, engine::Vec2 within) const {
    BattleSceneController& view = View();
    engine::Camera& lens = Dereference(view.cameraController->mainCamera());
    const TileMath& tiles = Dereference(view.mapGrid.Get()).Tiles;
    const engine::Vec3 middle = tiles.PointToUnit(cell);
    const engine::Vec3 unit = middle + (tiles.PointToUnit({cell.X + 1, cell.Y}) - middle) * within.X +
                              (tiles.PointToUnit({cell.X, cell.Y + 1}) - middle) * within.Y;
    const engine::Vec3 at = lens.WorldToScreenPoint(view.GetNode().TransformPoint(unit));
    return {at.X, at.Y};
}

// A control under the point would take the press in place of the ground, so a point is free only
// when the UI finds nothing there.
bool HudPlayer::IsPressable(engine::Vec2 at) { return !engine::UiSystem::Current().HitTest(at); }

std::optional<engine::Vec2> HudPlayer::PressablePointOf(Point cell) const {
    // A press finds its cell where it meets the ground, so any point of the cell's square will do: a cell that a
    // control covers in part is pressed where it shows.
    constexpr float Edge = 0.3f;
    // The middle is tried first, then the sides, then the corners. A shift of 0.3 stays below 0.5,
    // where the neighbouring cell begins, so each point still belongs to this cell.
    for (const engine::Vec2 within : {engine::Vec2{0, 0},
                                      {Edge, 0},
                                      {-Edge, 0},
                                      {0, Edge},
                                      {0, -Edge},
                                      {Edge, Edge},
                                      {-Edge, -Edge},
                                      {Edge, -Edge},
                                      {-Edge, Edge}}) {
        if (const engine::Vec2 at = OnTheScreen(cell, within); IsPressable(at)) return at;
    }
    return std::nullopt;
}

bool HudPlayer::DragIntoView(Point cell) {
    // The scene follows the pointer: a drag from a free point by the way from the cell to the screen's middle brings
    // the cell there, as far as the camera goes.
    const engine::Vec2 size = engine::Screen::Current().Size();
    // On a screen of 1000 by 600, a cell shown at (900, 300) gives the way (-400, 0): a drag from
    // (500, 300) to (100, 300) would bring it to the middle.
    const engine::Vec2 way = size * 0.5f - OnTheScreen(cell);
    // A cell already within a pixel of the middle gains nothing from another drag.
    if (way.LengthSquared() < 1) return false;
    // Starts are tried from the middle outwards. The start must be free of controls and the end
    // must stay on the screen: with the way (-400, 0) and a width of 1000, a start at 350 is
    // passed over because it would end at -50.
    for (const float across : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
        for (const float up : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const engine::Vec2 from{size.X * across, size.Y * up};
            const engine::Vec2 to = from + way;
            if (!IsPressable(from) || to.X < 0 || to.Y < 0 || to.X > size.X || to.Y > size.Y) continue;
            constexpr int Moves = 10;
            game_.Press(from);
            // The pointer travels in ten equal parts, so the scene gets a series of moves to
            // follow and not one jump.
            for (int move = 1; move <= Moves; ++move) game_.MoveTo(from + way * (static_cast<float>(move) / Moves));
            game_.Step(5);
            game_.Release(to);
            game_.Wait(1);
            // True says that a drag was made, not that the cell can be pressed now: the camera may
            // have reached its limit. ClickCell therefore looks for a free point again.
            return true;
        }
    }
    return false;
}

bool HudPlayer::ClickCell(Point cell) {
    auto at = PressablePointOf(cell);
    // A cell under the controls, or out of the picture, is dragged into view first.
    if (!at && DragIntoView(cell)) at = PressablePointOf(cell);
    if (!at) return false;
    Hesitate();
    // The camera may have moved on meanwhile.
    if (const auto still = PressablePointOf(cell)) at = still;
    // If the second look found no free point, the first one is still used. True means that the
    // click was made; whether the game took it is for the caller to find out.
    game_.ClickAt(*at);
    game_.Step(2);
    return true;
}

void HudPlayer::Hesitate() const {
    // While the player thinks, nothing is pressed and nothing is looked at but the turn's clock, which counts whole
    // seconds.
    if (SecondsBeforeEachPress > 0) game_.Idle(SecondsBeforeEachPress, 2);
    // The callback runs after the pause, so it sees the game as it is just before the press.
    if (BeforeEachPress) BeforeEachPress();
}

// The fighter must be selected already, because the actor is taken from the battle screen. Targets
// that fit but cannot be clicked are passed over for the next in order.
bool HudPlayer::ClickTargetFor(const std::string& abilityId) {
    const BattleEntityRef actor = BattleScreen().CurrentSelectedBattleEntity.Value();
    const auto* ability = game_.Core().GameData().FindAbilityTemplate(abilityId);
    const IServiceProvider& services = Dereference(View().WorldServices());
    if (!actor || !ability) return false;
    // The weakest opponent first, as a player picks off what it can; then the rest, friends last.
    std::vector<BattleEntity> targets;
    for (const auto& target : Battle().Playcards.List()) targets.push_back(target);
    const TeamId team = game_.Core().TacticalGameService.PlayerTeam;
    // Pairs compare the side first, then the hit points: foes with 30 and 50 and a friend with 10
    // come out in just that order. A fighter without health counts as 0, and equals keep the
    // list's order.
    std::ranges::stable_sort(targets, {}, [&](const BattleEntity& target) {
        const auto health = target.Health();
        return std::pair{target.Side() == team, health ? health->HitPoints : 0};
    });
    for (const auto& target : targets) {
        if (!target.IsAlive()) continue;
        // The commands are built only to ask whether the game would allow the use; the click does
        // the work. A ground ability is asked about the target's cell, the others about the target
        // itself.
        const bool fits = ability->Type == AbilityType::Ground
                              ? UseGroundAbilityCommand(actor->Id(), abilityId, target.Cell()).CheckCondition(services)
                              : UseTargetedAbilityCommand(actor->Id(), abilityId, target.Id()).CheckCondition(services);
        if (fits && ClickCell(target.Cell())) return true;
    }
    return false;
}

// A fighter with both attacks counts as a shooter. The melee name is also the answer for one with
// neither, so callers still check that the attack can be used.
std::string HudPlayer::BasicAttackOf(const BattleEntity& fighter) {
    return fighter.HasAbility("RangedAttack") ? "RangedAttack" : "MeleeAttack";
}

bool HudPlayer::ClickCellTowardsTheEnemy(const BattleEntity& actor) {
    const IServiceProvider& services = Dereference(View().WorldServices());
    const auto reach = Battle().Get<MoveGraph>().GetMovementRange(actor.Cell(), actor.Movement()->GetMoveRange(1));
    const Shared<Ability> basic = actor.GetAbility(BasicAttackOf(actor));
    // A cell from which the fighter's own shot reaches a foe comes first, then the nearest to one.
    std::optional<Point> best;
    // The lower rank wins, and false sorts before true: a cell in reach of a foe at distance 6
    // beats one out of reach at distance 2. The starting rank is the worst there is, so without a
    // living foe no cell is chosen and the method returns false.
    std::pair<bool, int> bestRank{true, std::numeric_limits<int>::max()};
    for (const Point cell : reach) {
        // Cells hidden by controls are left out here, so the choice falls on one that can be
        // pressed without a drag.
        if (!MoveCommand(actor.Id(), cell).CheckCondition(services) || !PressablePointOf(cell)) continue;
        for (const auto& enemy : Side(false)) {
            if (!enemy->IsAlive()) continue;
            // The aim is judged from the cell under consideration, not from where the fighter
            // stands now.
            const bool inReach = basic && Battle().Playcards.CanAimFromPosition(*basic, cell, enemy->Cell());
            // Distance counts steps along the grid's axes: from (2, 3) to (5, 1) it is 3 + 2 = 5.
            const int distance = std::abs(enemy->Cell().X - cell.X) + std::abs(enemy->Cell().Y - cell.Y);
            if (const std::pair rank{!inReach, distance}; rank < bestRank) bestRank = rank, best = cell;
        }
    }
    return best && ClickCell(*best);
}

bool HudPlayer::SelectFighter(std::int32_t id) {
    const auto mine = Side(true);
    const auto found = std::ranges::find_if(mine, [&](const BattleEntityRef& entity) { return entity->Id() == id; });
    // The place in the squad's list names the card: index 0 is S1, index 3 is S4. A later place is
    // refused, and the card is pressed only after these checks.
    const auto place = found - mine.begin();
    if (found == mine.end() || place >= 4 || !Press(fmt::format("UiBattleStrategyCanvas/Mine/S{}/Card", place + 1)))
        return false;
    Quiet();
    // The selection is read back from the screen, since a press that went through does not prove
    // that this fighter was selected.
    const auto selected = BattleScreen().CurrentSelectedBattleEntity.Value();
    return selected && selected->Id() == id;
}

bool HudPlayer::ReloadByTheIcon(std::int32_t id) {
    if (!SelectFighter(id)) return false;
    const IDynamicObject* figure = View().GetEntityByID(id);
    const auto* hud = figure ? dynamic_cast<const BattleHUD*>(figure->HUD()) : nullptr;
    const HUDReloadIcon* icon = hud ? hud->ReloadIcon : nullptr;
    if (!icon || !icon->IsVisible() || !icon->GetNode().IsActive()) return false;
    const auto* sprite = icon->GetNode().GetComponentInChildren<engine::SpriteRenderer>();
    if (!sprite) return false;
    // The icon is drawn in the scene and not in the UI, so its place on the screen is worked out
    // through the camera and clicked as a point. A control lying over it makes the reload fail.
    const engine::Camera& lens = Dereference(View().cameraController->mainCamera());
    const engine::Vec3 at = lens.WorldToScreenPoint(sprite->WorldBounds().Center());
    if (!IsPressable({at.X, at.Y})) return false;
    // exchange returns the old flag and sets it, so the picture is taken the first time only. With
    // ShootsPanels off, the flag is not touched.
    if (ShootsPanels && !std::exchange(reloadIconShot_, true)) player_.Shoot(Road + "-reload-icon");
    game_.ClickAt({at.X, at.Y});
    game_.Step(2);
    Quiet();
    // Success is judged by the result, on a fighter looked up afresh: 3 shots of 5 count as a
    // failure, 5 of 5 as a reload.
    const auto entity = BattleEntity::Find(id, Dereference(View().WorldServices()));
    const auto magazine = entity ? entity->WeaponMagazine() : nullptr;
    return magazine && magazine->ShotsLeft == magazine->Capacity;
}

// Translates one command into presses. A counter in played goes up only after its action went
// through, and false means that the HUD did not carry the command out.
bool HudPlayer::CarryOut(const Command& command, Played& played) {
    using Type = UiBattleStateModel::ActionType;
    UiBattleState& state = BattleScreen();
    if (const auto* move = dynamic_cast<const MoveCommand*>(&command)) {
        if (!SelectFighter(move->StuffOrPlaycardId) || !state.CanChangeActionType(Type::Move) ||
            !Press("UiBattleStrategyCanvas/Actions/Move"))
            return false;
        Quiet();
        if (!ClickCell(move->Position) || !Confirm()) return false;
        ++played.Moves;
        return true;
    }
    std::int32_t actor = 0;
    std::string abilityId;
    std::optional<Point> target;
    if (const auto* use = dynamic_cast<const UseTargetedAbilityCommand*>(&command)) {
        actor = use->StuffOrPlaycardId, abilityId = use->AbilityTemplateId;
        // If the target is no longer found, no cell is set, and none is clicked below.
        if (const auto entity = BattleEntity::Find(use->TargetStuffOrPlaycardId, Dereference(View().WorldServices())))
            target = entity->Cell();
    } else if (const auto* ground = dynamic_cast<const UseGroundAbilityCommand*>(&command)) {
        actor = ground->StuffOrPlaycardId, abilityId = ground->AbilityTemplateId, target = ground->TargetPosition;
    } else if (const auto* self = dynamic_cast<const UseSelfAbilityCommand*>(&command)) {
        actor = self->StuffOrPlaycardId, abilityId = self->AbilityTemplateId;
        // An empty gun is reloaded by its icon over the fighter's head.
        if (abilityId == "Reload") {
            if (!ReloadByTheIcon(actor)) return false;
            ++played.Reloads;
            return true;
        }
    } else {
        return false;
    }
    if (!SelectFighter(actor)) return false;
    // The ability and utility buttons choose whatever the fighter has in that place, so the id is
    // compared with the one that the command names. The attack has a button of its own and needs
    // no comparison.
    const auto chosen = [&](Type type) {
        if (type == Type::Attack) return true;
        const auto& ability =
            type == Type::Ability ? state.CurrentSelectedAbility.Value() : state.CurrentSelectedUtility.Value();
        return ability && ability->TemplateId == abilityId;
    };
    // The weapon's shot or blow is the attack; any other use is the fighter's ability or its utility.
    const bool attack = abilityId == "RangedAttack" || abilityId == "MeleeAttack";
    // The command does not say which of the two buttons holds its ability, so the ability's is
    // tried first and the utility's next.
    const auto types = attack ? std::vector{Type::Attack} : std::vector{Type::Ability, Type::Utility};
    for (const Type type : types) {
        if (!state.CanChangeActionType(type)) continue;
        Press(type == Type::Attack    ? "UiBattleStrategyCanvas/Actions/Attack"
              : type == Type::Ability ? "UiBattleStrategyCanvas/Actions/Abilities/Ability"
                                      : "UiBattleStrategyCanvas/Actions/Abilities/Utility");
        Quiet();
        if (!chosen(type)) continue;
        if (type == Type::Ability) ShootTheAbilityOnce();
        // An attack needs its target clicked. Another use may already be waiting for the confirm
        // after its button was pressed, and then no cell is clicked.
        if (target && (attack || !state.IsWaitingForConfirm.Value()) && !ClickCell(*target)) return false;
        if (!Confirm()) return false;
        ++(type == Type::Attack ? played.Attacks : type == Type::Ability ? played.Abilities : played.Utilities);
        return true;
    }
    return false;
}

bool HudPlayer::AttackTheWeakest(std::int32_t id, Played& played) {
    const IServiceProvider& services = Dereference(View().WorldServices());
    const auto fighter = BattleEntity::Find(id, services);
    if (!fighter || !fighter->IsAlive() || !fighter->CanAct()) return false;
    const std::string attack = BasicAttackOf(*fighter);
    const auto foes = Side(false);
    // Reach is tested before anything is pressed, so a fighter with no foe to strike leaves the
    // HUD as it was.
    const bool inReach = std::ranges::any_of(foes, [&](const BattleEntityRef& foe) {
        return foe->IsAlive() && UseTargetedAbilityCommand(id, attack, foe->Id()).CheckCondition(services);
    });
    UiBattleState& state = BattleScreen();
    if (!inReach || !SelectFighter(id) || !state.CanChangeActionType(UiBattleStateModel::ActionType::Attack) ||
        !Press("UiBattleStrategyCanvas/Actions/Attack"))
        return false;
    Quiet();
    if (!ClickTargetFor(attack) || !Confirm()) return false;
    ++played.Attacks;
    return true;
}

void HudPlayer::PlayTheTurnAsTheBotChooses(Played& played) {
    const TacticalHelpers& tactical = Battle();
    // The order matters: the battle screen is read only while there is a battle, and the clock
    // comes last. With a minimum of 10, play goes on at 10 seconds and stops at 9; a minimum of 0
    // ignores the clock.
    const auto playing = [&] {
        return IsInBattle() && BattleScreen().IsMineTurnNow.Value() && !BattleScreen().IsMissionFinished() &&
               (MinimumSecondsLeft == 0 || SecondsLeft() >= MinimumSecondsLeft);
    };
    // The brain calls this where it would execute a command. The exception takes control out of
    // the brain's own flow and back to the loop over the fighters.
    const ai::CommandExecutor byPresses = [&](const Shared<Command>& command) {
        // A choice that the HUD does not carry out ends the fighter's part of the turn.
        if (!playing()) throw NoWayOnTheHud();
        // Only a choice that the HUD failed to carry out counts as unplayed, not one that came
        // after the turn's end.
        if (!CarryOut(*command, played)) {
            ++played.Unplayed;
            throw NoWayOnTheHud();
        }
        // The presses have already done the work, so this result only tells the brain that its
        // command went through.
        return ExecutionResult(command, std::make_shared<ExecutionContext>(command, tactical, GameTime(), ""), "");
    };
    ai::CommonPlaycardAi brain;
    const auto mine = Side(true);
    // Counted once before the loop, so each fighter's brain gets the same number even after others
    // have spent their turns.
    const auto ready = std::ranges::count_if(
        mine, [](const BattleEntityRef& fighter) { return fighter->HasTurn() && fighter->CanAct(); });
    for (const auto& fighter : mine) {
        if (!playing() || !fighter->HasTurn() || !fighter->CanAct()) continue;
        try {
            brain.DoAction({.Playcard = *fighter,
                            .Tactical = tactical,
                            .Execute = byPresses,
                            .Log = tactical.Get<ILogManager>().GetLogger("Player"),
                            .ActivePlaycardCount = static_cast<std::int32_t>(ready)});
        } catch (const NoWayOnTheHud&) {
        } catch (const std::exception& failure) {
            // An unexpected failure is reported to the test, but the other fighters still get
            // their part of the turn.
            ADD_FAILURE() << "the choice for " << fighter->TemplateId() << ": " << failure.what();
        }
        // The bot may have chosen what the HUD offers no way to (a magazine reloaded half full) or kept the shot
        // back: a player still strikes with it.
        if (playing()) AttackTheWeakest(fighter->Id(), played);
    }
}

void HudPlayer::EndTheTurn() {
    UiBattleState& state = BattleScreen();
    // The battle check comes first, so the screen's state is not asked once the battle has been
    // left.
    const auto over = [&] { return !IsInBattle() || !state.IsMineTurnNow.Value() || state.IsMissionFinished(); };
    // A press that the HUD refuses, while the view still plays the last action out, is pressed again; past the turn's
    // time the server ends the turn itself.
    for (int press = 0; press < 12 && !over(); ++press) {
        Press("UiBattleStrategyCanvas/EndTurn");
        // Each press is given up to five seconds of frames to take effect before the next, and the
        // wait ends as soon as the turn does.
        for (int frame = 0; frame < 5 * Game::FramesPerSecond && !over(); frame += game_.WaitPace) game_.WaitAMoment();
    }
    if (!over()) throw InvalidOperationException("The squad's turn does not end.");
    // The opponents play meanwhile, so the wait lasts until the squad is on turn again, or the
    // mission or the battle is over.
    game_.WaitUntil(
        "the next turn", [&] { return !IsInBattle() || state.IsMineTurnNow.Value() || state.IsMissionFinished(); },
        120);
    // Quiet needs the battle's view, which can be counted on only while the battle lasts.
    if (IsInBattle()) Quiet();
}

// One fighter left alive, or none, counts as beaten; two do not.
bool HudPlayer::IsAsGoodAsBeaten() const {
    const auto mine = Side(true);
    return std::ranges::count_if(mine, [](const BattleEntityRef& fighter) { return fighter->IsAlive(); }) < 2;
}

bool HudPlayer::Press(std::string_view path) {
    // Remembered at the start, so that outside a battle isOver stays false and the press serves
    // other screens too.
    const bool battle = IsInBattle();
    std::string refusal;
    // The turn's timer may end the turn, and the last blow the battle, while the press waits: then nothing is to be
    // pressed.
    const auto isOver = [&] {
        return battle && (!IsInBattle() || BattleScreen().IsMissionFinished() || !BattleScreen().IsMineTurnNow.Value());
    };
    if (isOver()) return false;
    Hesitate();
    // A refused click throws, and it is tried again for up to ten seconds. The last refusal is
    // kept for the report.
    for (int frame = 0; frame < 10 * Game::FramesPerSecond; frame += game_.WaitPace) {
        if (isOver()) return false;
        try {
            game_.Click(path);
            return true;
        } catch (const InvalidOperationException& failure) {
            refusal = failure.what();
            game_.WaitAMoment();
        }
    }
    // Only a control that refused to the end is reported as a test failure; a turn that ended
    // during the wait returns false without one. The view's remaining events and actions show
    // whether it was still busy.
    auto* queue = battle ? View().EventsQueue() : nullptr;
    ADD_FAILURE() << path << " takes no press: " << refusal << " (the view has " << (queue ? queue->events.size() : 0)
                  << " events and " << (queue ? queue->ActionsInProcess().size() : 0) << " actions left)";
    return false;
}

bool HudPlayer::Confirm() {
    // The HUD asks for the confirm once it has taken the choice in, which may be a few frames after the press.
    UiBattleState& state = BattleScreen();
    // Waits half a second at most and stops as soon as the HUD asks. If it does not ask, the
    // choice was not taken, and the caller gets false.
    for (int frame = 0; frame < Game::FramesPerSecond / 2 && !state.IsWaitingForConfirm.Value(); ++frame) game_.Step();
    if (!state.IsWaitingForConfirm.Value()) return false;
    Press("UiBattleStrategyCanvas/Execute/Button");
    Quiet();
    return true;
}

// Has a flag of its own, so the ability's picture and the reload icon's are each taken once.
void HudPlayer::ShootTheAbilityOnce() {
    if (ShootsPanels && !std::exchange(abilityShot_, true)) player_.Shoot(Road + "-ability");
}

}  // namespace scorvex::test
