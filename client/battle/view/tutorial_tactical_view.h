#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/tutorial_battle_screen.h"
#include "engine/core/handle.h"
#include "engine/tasks/task.h"
#include "shared/data/model/point.h"

namespace scorvex {

struct ExecutionResult;
struct SpawnPlaycardCommand;

/// The battle scene of the offline tutorial battles. Beside what every battle shows, it keeps a circle with a hand
/// that marks a cell, and an anchor above it for hints, both for the tutorial's director to place. A pause never
/// rebuilds the scene, and in the missions that the tutorial settings list, the opponent's surrender plays a scripted
/// cut scene instead: a dialogue, the player's gang walks off, four police reinforcements arrive, a second dialogue,
/// and the story video.
class TutorialTacticalViewInstance final : public BattleSceneController {
public:
    static const RecordType& Table();

    /// The templates of the hand and of the look circle; loaded from the battle's shared assets when not given.
    engine::Handle<engine::Node> hand;
    engine::Handle<engine::Node> lookCircle;
    /// The battle screen that the cut scene drives; without one it skips the screen's parts.
    ITutorialBattleScreen* Screen = nullptr;
    /// Runs a reinforcement's spawn; without one it goes through the battle's game service. Nothing when refused.
    std::function<std::optional<ExecutionResult>(const SpawnPlaycardCommand&)> ExecuteSpawn;

    /// The circle that marks a cell: inactive until the director places it at `TileMath::OrthoToUnit` of the cell.
    engine::Node* TutorialPoint() const { return _lookCircle.Get(); }
    /// Where the hints hang, above the look circle.
    engine::Node* HintHelper() const { return _hintHelper.Get(); }
    /// The point that the camera looks at while the cut scene plays.
    engine::Node* CameraHelper() const { return _cameraHelper.Get(); }

    void InitializeMap() override;
    void OnGameStarted() override;
    SequencePtr OnMissionComplete(const WrapperPtr& e) override;
    /// A tutorial battle is never rebuilt after a pause, and keeps its zoom.
    void OnPause(bool pauseStatus) override;
    bool IsTutorial() const override { return true; }

    /// Makes the camera point, the hand and the circle with its hint anchor, each once.
    void InitHelpers();
    /// The opponent's surrender, which the cut scene replaces.
    bool SurrenderPredicate(const WrapperPtr& wrapper) const;
    SequencePtr CutScene(const WrapperPtr& wrapper);
    /// A walk outside the battle's rules, to `to`, by `middlePoint` unless that is `Point::Zero`. The world's position
    /// of the playcard is set at once.
    void MoveCharacter(const WrapperPtr& wrapper, ICharacter& character, Point to, Point middlePoint);

    /// The reinforcement that arrives on the cell: a first-level "SWAT" of the opponent's with one hit point.
    SpawnPlaycardCommand ReinforcementCommand(Point cell) const;

    /// Whether the cut scene is waiting for a dialogue to be closed.
    bool IsDialogOpened() const { return dialogIsOpened; }
    /// The ids of the reinforcements that arrived, in the order of their cells.
    const std::vector<std::int32_t>& Reinforcements() const { return playcardsList; }

    /// Where the player's fighters walk off, and where the reinforcements come from and go to.
    static constexpr Point CameraCell{8, 18};
    static constexpr std::int32_t ExitColumn = 18;
    static constexpr std::int32_t FirstExitRow = 11;
    static constexpr Point ReinforcementCells[] = {{19, 4}, {12, 0}, {5, 0}, {0, 3}};
    struct EntryWalk {
        Point to;
        Point middle;
    };
    static constexpr EntryWalk ReinforcementWalks[] = {
        {{14, 18}, {16, 18}}, {{10, 15}, {}}, {{6, 16}, {}}, {{2, 18}, {}}};
    /// The cell that the walkers face when they arrive.
    static constexpr Point FacingCell{8, 19};

private:
    void OpenDialogue(std::string_view dialogueId);
    void StopView();
    void SpawnReinforcements();
    /// Scene objects for the playcards of the world that have none.
    void SpawnNewPlaycards();
    engine::Task<> MakeFigure(BattleEntity entity);
    /// Every reinforcement that the world has is on the scene.
    bool AllReinforcementsShown() const;
    void EntryWalk(const WrapperPtr& wrapper);
    void LeaveForComics();

    engine::Handle<engine::Node> _hand;
    engine::Handle<engine::Node> _hintHelper;
    engine::Handle<engine::Node> _lookCircle;
    engine::Handle<engine::Node> _cameraHelper;

    bool dialogIsOpened = false;
    std::vector<std::int32_t> playcardsList;
};

}  // namespace scorvex
