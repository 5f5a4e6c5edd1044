#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/battle/grid/visual_grid.h"
#include "client/core/game_actions.h"
#include "client/screens/tutorial/camera_point.h"
#include "client/ui/popups/popup_blob.h"

namespace scorvex {

class TacticalGameService;

/// The texts of the game data's tutorial battle hints that the tutorial shows: in its battles, and on the preparation
/// of its second battle.
namespace TutorialBattleHintsId {
inline constexpr const char* FirstBattleSelectBoris = "FirstBattleSelectBoris";
inline constexpr const char* FirstBattleSelectAttack = "FirstBattleSelectAttack";
inline constexpr const char* FirstBattleSelectAttackTarget = "FirstBattleSelectAttackTarget";
inline constexpr const char* FirstBattleSelectBishop = "FirstBattleSelectBishop";
inline constexpr const char* FirstBattleConfirmMove = "FirstBattleConfirmMove";
inline constexpr const char* SecondBattleSelectUtility = "SecondBattleSelectUtility";
inline constexpr const char* StartMissionChangePlaycard = "StartMissionChangePlaycard";
inline constexpr const char* StartMissionPresidentChoice = "StartMissionPresidentChoice";
inline constexpr std::array All{FirstBattleSelectBoris,     FirstBattleSelectAttack,    FirstBattleSelectAttackTarget,
                                FirstBattleSelectBishop,    FirstBattleConfirmMove,     SecondBattleSelectUtility,
                                StartMissionChangePlaycard, StartMissionPresidentChoice};
}  // namespace TutorialBattleHintsId

/// The hint beside the control of one game action.
struct HintData {
    /// A text of the game data's tutorial battle hints.
    std::string HintId;
    PopUpPosition Position = PopUpPosition::Up;

    bool operator==(const HintData&) const = default;
};

/// One step of a scripted battle: when it applies, the one command that the player may give in it, and what to show
/// for it. A step is a value: each builder changes it and answers a copy, so that a script reads as one chain.
struct UiTutorialBattleStep {
    /// Not read by the tutorial; the grid shows these while a step is on.
    static constexpr VisualTileType DefaultGridType = VisualTileType::InAbilityZone | VisualTileType::EdgeOfMovement |
                                                      VisualTileType::InUtilityItemZone | VisualTileType::EdgeOfAttack;

    UiTutorialBattleStep() = default;
    UiTutorialBattleStep(std::string missionId, std::int32_t turn, std::int32_t actionNumber)
        : MissionId(std::move(missionId)), Turn(turn), ActionNumber(actionNumber) {}

    std::int32_t Id = 0;
    /// The map of the mission; empty matches every mission.
    std::string MissionId;
    std::int32_t Turn = 0;
    /// The step applies while the player's team has 4 - `ActionNumber` action points.
    std::int32_t ActionNumber = 0;
    std::string DialogBefore;
    /// Shown once the next command has run.
    std::string DialogAfter;
    GameActionRule GameAction;
    VisualTileType GridType = DefaultGridType;
    /// By the name of a game action.
    std::map<std::string, HintData> Hints;
    std::vector<TutorialCameraControlPoint> CameraBehaviour;

    UiTutorialBattleStep NextMission(std::string missionId);
    UiTutorialBattleStep Next();
    UiTutorialBattleStep NextTurn(std::int32_t skipCount);
    UiTutorialBattleStep NextAction();
    UiTutorialBattleStep WithGameAction(GameActionRule stateParametersValues);
    UiTutorialBattleStep WithDialogBefore(std::string message);
    UiTutorialBattleStep WithDialogAfter(std::string message);
    UiTutorialBattleStep WithHint(std::string_view gameAction, std::string messageId, PopUpPosition position);
    UiTutorialBattleStep WithCameraPoint(std::int32_t x, std::int32_t y, float zoom);
    UiTutorialBattleStep AddCamBehaviour(const std::vector<TutorialCameraControlPoint>& behaviour);
    UiTutorialBattleStep AddToList(std::vector<UiTutorialBattleStep>& list);

    /// Whether the battle of `service` is in this step: its mission, turn and action points.
    bool IsCurrentStep(const TacticalGameService* service) const;

    bool operator==(const UiTutorialBattleStep&) const = default;

private:
    void Clear();
};

/// The script of the tutorial battles, in the order in which they are tried.
std::vector<UiTutorialBattleStep> TutorialBattleScript();

}  // namespace scorvex
