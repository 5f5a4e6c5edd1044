// A game closed in the middle of a match against the bot, whose local server stops with it, starts again on the same
// data and goes on with the battle from the turn where it was.

#include <map>

#include <gmock/gmock.h>

#include "client/core/game_services.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, AMatchLeftByClosingTheGameGoesOnFromTheSameTurnWhenTheGameAndItsServerStartAgain) {
    game.Launch();
    ReachHub("start");
    EnterABattleAtTheSquadsTurn();
    auto& state = hud.BattleScreen();

    // A fighter steps towards the enemy, and the turn goes to the bot and back.
    const BattleEntityRef walker = hud.Side(true).front();
    hud.Press("UiBattleStrategyCanvas/Mine/S1/Card");
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/Actions/Move");
    hud.Quiet();
    ASSERT_TRUE(hud.ClickCellTowardsTheEnemy(*walker));
    hud.Confirm();
    hud.Press("UiBattleStrategyCanvas/EndTurn");
    game.WaitUntil("the bot's turn", [&] { return !state.IsMineTurnNow.Value(); }, 30);
    game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value() || state.IsMissionFinished(); }, 120);
    hud.Quiet();
    ASSERT_FALSE(state.IsMissionFinished());
    game.WaitUntilSynced();
    // Most of the turn's time goes by before the close.
    const auto turnTime = static_cast<int>(game.Core().GameData().BattleSettings().TurnTime.TotalSeconds());
    game.Wait(turnTime / 2.0 + 10);
    hud.Quiet();
    ASSERT_TRUE(state.IsMineTurnNow.Value());
    EXPECT_LT(std::stoi(player.TextAt("UiBattleStrategyCanvas/Timer/Seconds")), turnTime * 2 / 3);
    std::map<std::int32_t, Point> cells;
    for (const bool isMine : {true, false}) {
        for (const auto& fighter : hud.Side(isMine)) cells[fighter->Id()] = fighter->Cell();
    }
    const auto revision = game.Core().TacticalGameService.GameWorld->Revision();
    const auto turn = game.Core().TacticalGameService.GameWorld->Tactical().Grid.GetMission().Turn;
    const std::string round = player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label");
    player.Shoot("battle-before-the-restart");
    ExpectNoErrors("the turns before the close");

    // The window is closed, and the local server goes with it; both start again on the same data.
    game.Quit();
    game.StopServer();
    game.StartServer();
    game.Launch();
    game.WaitUntil(
        "the loading again",
        [&] {
            const auto* core = game.FindCore();
            return core && core->UiService.UiStateMachine && IsAt<UiBattleLoadingState>();
        },
        120);
    game.WaitUntil("the battle's screen again", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    player.Shoot("battle-after-the-restart");
    ExpectNoErrors("the way back");

    // It is the same battle at the same turn, and it is still mine, with the turn's time anew.
    auto& again = hud.BattleScreen();
    EXPECT_EQ(game.Core().TacticalGameService.GameWorld->Revision(), revision);
    EXPECT_EQ(game.Core().TacticalGameService.GameWorld->Tactical().Grid.GetMission().Turn, turn);
    EXPECT_TRUE(again.IsMineTurnNow.Value());
    for (const bool isMine : {true, false}) {
        for (const auto& fighter : hud.Side(isMine)) {
            ASSERT_TRUE(cells.contains(fighter->Id())) << fighter->TemplateId();
            EXPECT_EQ(fighter->Cell(), cells[fighter->Id()]) << fighter->TemplateId();
        }
    }
    EXPECT_EQ(player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label"), round);
    EXPECT_GT(std::stoi(player.TextAt("UiBattleStrategyCanvas/Timer/Seconds")), turnTime * 3 / 4);

    // And it plays on: the fighter steps again, the turn ends, the bot plays, and the next turn is mine.
    hud.Press("UiBattleStrategyCanvas/Mine/S1/Card");
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/Actions/Move");
    hud.Quiet();
    ASSERT_TRUE(hud.ClickCellTowardsTheEnemy(*hud.Side(true).front()));
    hud.Confirm();
    hud.Press("UiBattleStrategyCanvas/EndTurn");
    game.WaitUntil("the bot's turn", [&] { return !again.IsMineTurnNow.Value(); }, 30);
    game.WaitUntil("my next turn", [&] { return again.IsMineTurnNow.Value() || again.IsMissionFinished(); }, 120);
    hud.Quiet();
    EXPECT_GT(game.Core().TacticalGameService.GameWorld->Tactical().Grid.GetMission().Turn, turn);
    player.Shoot("battle-played-on-after-the-restart");
    ExpectNoErrors("the battle after the restart");
}

}  // namespace
}  // namespace scorvex::test
