#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/game_services.h"
#include "client/core/ui_layer.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/state_machine.h"
#include "engine/ui/box.h"
#include "engine/ui/input.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

class TutorialRoadTest : public testing::Test {
protected:
    void SetUp() override {
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        try {
            game.LogIn();
        } catch (const ArgumentException& failure) {
            // The program's scenes come with the start-up; a build without them cannot start the client.
            if (std::string_view(failure.what()).find("There is no scene") != std::string_view::npos) {
                game.TakeErrors();
                GTEST_SKIP() << failure.what();
            }
            throw;
        }
    }

    UiStateMachine& Machine() const { return *game.Core().UiService.UiStateMachine; }
    UiTutorial& Director() const { return *game.Core().UiService.UiTutorial; }
    /// A test build asks a new player first; a release build starts the tutorial without asking.
    void Answer(const char* button) {
        if (!BuildParameters::IsTestBuild) return;
        game.WaitFor("UiPopupCanvas/Buttons/CancelButton");
        game.Settle();
        game.Screenshot("tutorial-offer");
        game.Click(std::string("UiPopupCanvas/Buttons/") + button);
    }

    Game game;
};

TEST_F(TutorialRoadTest, ANewPlayerWhoPlaysTheTutorialStartsItsFirstBattleOffline) {
    Answer("OkButton");
    game.WaitUntil("the tutorial battle", [&] { return Machine().IsCurrentState<UiBattleState>(); });
    EXPECT_TRUE(Director().IsTutorial());
    EXPECT_TRUE(game.Core().UiService.Layer.IsTutorial());
    // The opening move is the script's first step.
    game.WaitUntil("the first step", [&] { return Director().CurrentBattleAction() != nullptr; });
    EXPECT_EQ(game.Core().TacticalGameService.GetGameActionRule(),
              (GameActionRule{"MoveCommand", "VovevAvuvi", "(12,10)"}));
    game.Settle();
    game.Screenshot("tutorial-first-battle");
    EXPECT_TRUE(Director().IsDialogActive()) << "the step opens with its dialogue";

    // Read to its end, the dialogue gives way to the arrow at the fighter to move.
    for (int phrase = 0; phrase < 20 && Director().IsDialogActive(); ++phrase) {
        game.Click("UiCharacterDialogue/NextButton");
        game.Wait(1);
    }
    ASSERT_FALSE(Director().IsDialogActive());
    game.Settle();
    ASSERT_NE(Director().TutorialUi(), nullptr);
    EXPECT_TRUE(Director().TutorialUi()->IsArrowShown());
    EXPECT_TRUE(Director().TutorialUi()->IsHintShown());
    game.Screenshot("tutorial-first-battle-arrow");
    auto* view =
        dynamic_cast<TutorialTacticalViewInstance*>(game.Core().TacticalGameService.TacticalViewInstance.Get());
    ASSERT_NE(view, nullptr);
    {
        // Pointing at a control, the camera turns to the step's own camera point, and to nothing else.
        const CameraControl& camera = Dereference(view->cameraController.Get());
        const engine::Vec3 point = view->GetNode().TransformPoint(view->mapGrid->Tiles.PointToUnit(Point{14, 8}));
        ASSERT_EQ(camera.FocusedPositions().size(), 1u);
        EXPECT_LT((camera.FocusedPositions().front() - point).Length(), 0.01f);
    }

    // The fighter chosen, the cell to go to is marked on the map.
    game.Click("UiBattleStrategyCanvas/Mine/S2/Card");
    game.Settle();
    ASSERT_NE(view->TutorialPoint(), nullptr);
    EXPECT_TRUE(view->TutorialPoint()->IsActive());
    EXPECT_FALSE(Director().TutorialUi()->IsArrowShown());
    game.Screenshot("tutorial-first-battle-cell");

    // The cell chosen, the arrow moves to the confirmation, which makes the move.
    view->Taps().OnClickAtTile({.cell = Point{12, 10}});
    game.Settle();
    EXPECT_TRUE(Director().TutorialUi()->IsArrowShown());
    EXPECT_FALSE(view->TutorialPoint()->IsActive());
    game.Screenshot("tutorial-first-battle-confirm");
    {
        // The arrow and its ring above OK leave END TURN beside it readable and in reach.
        engine::Node& pointer = Director().TutorialUi()->ArrowPointer();
        ASSERT_NE(pointer.Parent(), nullptr);
        std::vector<engine::Node*> drawn{pointer.Parent()->FindChild("circle_feather_vertical")};
        ASSERT_NE(drawn.front(), nullptr);
        for (engine::Node* part : pointer.Children()) drawn.push_back(part);
        const engine::Rect endTurn = engine::Box::Of(game.WaitFor("UiBattleStrategyCanvas/EndTurn")).ScreenArea();
        for (engine::Node* part : drawn) {
            EXPECT_FALSE(engine::Box::Of(*part).ScreenArea().Overlaps(endTurn)) << part->Name();
        }
    }
    game.Click("UiBattleStrategyCanvas/Execute/Button");
    game.WaitUntil("the second step", [&] {
        return game.Core().TacticalGameService.GetGameActionRule() ==
               GameActionRule{"UseTargetedAbilityCommand", "VovevAvuvi", "Attack", "Vizuv"};
    });
    game.Settle();
    game.Screenshot("tutorial-first-battle-attack");
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialRoadTest, ANewPlayerWhoSkipsTheTutorialGoesToTheCityWithBothMissionsDone) {
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build offers to skip the tutorial";
    // Only an answer decides: neither the back key nor a touch beside the window skips the tutorial.
    game.WaitFor("UiPopupCanvas/Buttons/CancelButton");
    game.Settle();
    game.PressKey(engine::Key::Back);
    game.ClickAt({8, 8});
    game.Settle();
    ASSERT_TRUE(game.IsTutorialOffered());
    EXPECT_TRUE(Machine().IsCurrentState<UiInitializingState>());
    Answer("CancelButton");
    game.WaitUntil("the hub", [&] { return Machine().IsCurrentState<UiMainState>(); });
    EXPECT_FALSE(Director().IsTutorial());
    game.WaitUntilSynced();
    const auto& campaigns = game.Core().StrategyGameService.GameWorld->Strategy().Campaigns;
    for (const auto* mission : {"TutorialMission1", "TutorialMission3"}) {
        EXPECT_TRUE(campaigns.IsMissionCompleted(mission)) << mission;
    }
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
