/*
 * Builds the scripted tutorial battles as a flat list of steps and tells whether a running battle
 * is in a given step. TutorialBattleScript carries one step value through a chain: the With
 * builders fill it, AddToList stores a snapshot, and the Next builders move it on. IsCurrentStep
 * then compares a stored step with the live mission, turn and action points. Id plays no part in
 * that comparison.
 */
#include "client/screens/tutorial/battle_step.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "client/core/game_services.h"
#include "client/net/logging/game_log.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

GameLog& Log() { return GameLogManager::Default().GetLogger<UiTutorialBattleStep>(LogGroup::Tutorial); }

constexpr float Zoom = 0.1f;
constexpr auto Up = PopUpPosition::Up;
namespace Hint = TutorialBattleHintsId;

}  // namespace

// Drops what belongs to a single step, so that dialogs, hints and camera points do not leak into
// the next one. GameAction is not reset: a step that sets none inherits the previous rule, which
// is why each step of the script sets its own.
void UiTutorialBattleStep::Clear() {
    DialogBefore.clear();
    DialogAfter.clear();
    Hints = {};
    CameraBehaviour.clear();
    GridType = DefaultGridType;
}

// Starts the new mission at turn 1 with no action spent, whatever position the chain had reached.
UiTutorialBattleStep UiTutorialBattleStep::NextMission(std::string missionId) {
    ++Id;
    MissionId = std::move(missionId);
    Turn = 1;
    ActionNumber = 0;
    Clear();
    return *this;
}

// Changes the Id but not the position in the battle. The script therefore follows it with
// NextAction, NextTurn or NextMission; otherwise two steps would match the same moment.
UiTutorialBattleStep UiTutorialBattleStep::Next() {
    ++Id;
    Clear();
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::NextTurn(std::int32_t skipCount) {
    // Relative to the current turn: from turn 1, a count of 1 leads to turn 2. The action number
    // restarts, as a new turn begins with full action points.
    Turn += skipCount;
    ActionNumber = 0;
    Clear();
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::NextAction() {
    // Moves on by one spent action point within the same turn. The Id stays, so steps joined by
    // this call alone share one.
    ++ActionNumber;
    Clear();
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::WithGameAction(GameActionRule stateParametersValues) {
    GameAction = std::move(stateParametersValues);
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::WithDialogBefore(std::string message) {
    DialogBefore = std::move(message);
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::WithDialogAfter(std::string message) {
    DialogAfter = std::move(message);
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::WithHint(std::string_view gameAction, std::string messageId,
                                                    PopUpPosition position) {
    // There is one hint per game action; a second one for the same name replaces the first.
    Hints.insert_or_assign(std::string(gameAction), HintData{std::move(messageId), position});
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::WithCameraPoint(std::int32_t x, std::int32_t y, float zoom) {
    return AddCamBehaviour(TutorialCameraControlPoint::CreateBehavior(x, y, zoom));
}

UiTutorialBattleStep UiTutorialBattleStep::AddCamBehaviour(const std::vector<TutorialCameraControlPoint>& behaviour) {
    // Appends, so several camera calls on one step add up in order. The argument must not be this
    // step's own CameraBehaviour, as a vector cannot insert a range of itself.
    CameraBehaviour.insert(CameraBehaviour.end(), behaviour.begin(), behaviour.end());
    return *this;
}

UiTutorialBattleStep UiTutorialBattleStep::AddToList(std::vector<UiTutorialBattleStep>& list) {
    // Stores a copy, so later builders in the chain leave the stored step untouched.
    list.push_back(*this);
    // The check avoids formatting the text when debug logging is off.
    if (Log().IsDebugEnabled()) {
        Log().Debug(fmt::format("[{} Turn:{} ActionNum:{} {}]", MissionId, Turn, ActionNumber, Join(";", GameAction)));
    }
    return *this;
}

bool UiTutorialBattleStep::IsCurrentStep(const TacticalGameService* service) const {
    if (!service) throw ArgumentNullException("service");
    if (!service->GameWorld) return false;  // no battle has started yet: no step of the script is current
    const auto& tactical = service->GameWorld->Tactical();
    const auto& mission = tactical.Grid.GetMission();
    // An empty MissionId skips this test, and the turn and points alone decide.
    if (!MissionId.empty() && MissionId != mission.MapId) return false;
    if (mission.Turn != Turn) return false;
    const auto* team = tactical.Teams.Find(service->PlayerTeam);
    const auto activity = team ? team->GetComponent<ActivityComponent>() : nullptr;
    // Action number 0 matches 4 points and action number 3 matches 1; with 0 points left no
    // scripted step matches. A missing team or activity component also means no match.
    return activity && activity->ActionPoints == 4 - ActionNumber;
}

std::vector<UiTutorialBattleStep> TutorialBattleScript() {
    using namespace GameActionRules;
    // Filled by the AddToList calls inside the chain; the value that the chain itself returns is
    // not used.
    std::vector<UiTutorialBattleStep> steps;
    UiTutorialBattleStep("TutorialMission1", 1, 0)
        .WithDialogBefore("TutorialFirstBattle")
        .WithGameAction(Move("VovevAvuvi", "(12,10)"))
        .WithHint("GameActionSetBattleCurrentPlaycardStateParameter", Hint::FirstBattleSelectBoris, Up)
        .WithCameraPoint(14, 8, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithGameAction(UseTargetedAbility("VovevAvuvi", "Attack", "Vizuv"))
        .WithHint("GameActionSetBattleSelectedAbilityStateParameter", Hint::FirstBattleSelectAttack, Up)
        .WithHint("GameActionSetBattleTargetSelectedStateParameter", Hint::FirstBattleSelectAttackTarget, Up)
        .WithCameraPoint(12, 14, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithGameAction(Move("Bishop", "(7,10)"))
        .WithHint("GameActionSetBattleCurrentPlaycardStateParameter", Hint::FirstBattleSelectBishop, Up)
        .WithHint("GameActionMoveCommand", Hint::FirstBattleConfirmMove, Up)
        .WithCameraPoint(7, 8, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithGameAction(UseTargetedAbility("Bishop", "Attack", "Dozozura"))
        .WithCameraPoint(9, 16, Zoom)
        .AddToList(steps)
        // The opponent's first turn of the second battle, in which the player may do nothing.
        .Next()
        .NextMission("TutorialMission3")
        .WithGameAction({"enemy turn"})
        .AddToList(steps)
        .NextAction()
        .WithGameAction({"enemy turn"})
        .AddToList(steps)
        .NextAction()
        .WithGameAction({"enemy turn"})
        .AddToList(steps)
        .NextAction()
        .WithGameAction({"enemy turn"})
        .AddToList(steps)
        .Next()
        .NextTurn(1)
        .WithDialogBefore("TutorialSecondBattle")
        .WithGameAction(Move("President", "(11,5)"))
        .WithCameraPoint(13, 8, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithDialogBefore("TutorialSecondBattlePresident")
        .WithGameAction(UseSelfAbility("President", "Ability"))
        .WithCameraPoint(11, 11, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithGameAction(UseGroundAbility("President", "Utility", "(11,11)"))
        .WithHint("GameActionSetBattleSelectedAbilityStateParameter", Hint::SecondBattleSelectUtility, Up)
        .WithCameraPoint(11, 11, Zoom)
        .AddToList(steps)
        .Next()
        .NextAction()
        .WithDialogBefore("TutorialSecondBattleIvan")
        .WithDialogAfter("TutorialSecondBattleFree")
        .WithGameAction(UseTargetedAbility("Ivan", "Ability", "Thug"))
        .WithCameraPoint(11, 11, Zoom)
        .AddToList(steps);
    // Holds twelve steps: four for turn 1 of the first mission, four enemy-turn steps for turn 1
    // of TutorialMission3, and four for its turn 2. Each group runs through action numbers 0 to 3.
    // The Ids are 0 to 3, then 5 for all four enemy-turn steps, because Next and NextMission both
    // count up, then 6 to 9.
    return steps;
}

}  // namespace scorvex
