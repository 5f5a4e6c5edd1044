// A game quit during its battle is taken back into the battle at the next start.

#include <map>

#include <gmock/gmock.h>

#include "client/core/game_services.h"
#include "client/core/loading/progress_data.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/world/game_world.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, AGameQuitInTheMiddleOfABattleIsTakenBackIntoItAtTheNextStartAndTheBattleGoesOn) {
    game.Launch();
    ReachHub("start");
    EnterABattle();
    auto& state = hud.BattleScreen();

    // Some turns: a fighter steps towards the enemy, and the turn ends, until the second round.
    const auto myTurn = [&] {
        game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value() || state.IsMissionFinished(); }, 120);
        hud.Quiet();
    };
    myTurn();
    const BattleEntityRef walker = hud.Side(true).front();
    hud.Press("UiBattleStrategyCanvas/Mine/S1/Card");
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/Actions/Move");
    hud.Quiet();
    ASSERT_TRUE(hud.ClickCellTowardsTheEnemy(*walker));
    hud.Confirm();
    for (int turn = 0; turn < 2; ++turn) {
        hud.Press("UiBattleStrategyCanvas/EndTurn");
        game.WaitUntil("the opponent's turn", [&] { return !state.IsMineTurnNow.Value(); }, 30);
        myTurn();
    }
    ASSERT_FALSE(state.IsMissionFinished());
    std::map<std::int32_t, Point> cells;
    for (const auto& fighter : hud.Side(true)) cells[fighter->Id()] = fighter->Cell();
    const auto revision = game.Core().TacticalGameService.GameWorld->Revision();
    const std::string round = player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label");
    player.Shoot("battle-before-quit");
    ExpectNoErrors("the turns before the quit");

    // The server keeps the battle; the next start waits for its room and loads it again.
    RestartIntoTheWaitForTheBattle();
    game.Settle();
    player.ShootInPassing("battle-wait");
    game.WaitUntil("the loading again", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    game.WaitUntil("the battle's screen again", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    player.Shoot("battle-back");
    ExpectNoErrors("the way back");

    // It is the same battle, as far as it went: my fighters stand where they were, and the HUD shows it.
    EXPECT_GE(game.Core().TacticalGameService.GameWorld->Revision(), revision);
    for (const auto& fighter : hud.Side(true)) {
        ASSERT_TRUE(cells.contains(fighter->Id())) << fighter->TemplateId();
        EXPECT_EQ(fighter->Cell(), cells[fighter->Id()]) << fighter->TemplateId();
    }
    EXPECT_EQ(player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label"), round);
    ExpectTheCardsAsTheRules();

    // And it goes on: the turn ends, the opponent plays, and the next turn is mine again.
    auto& again = hud.BattleScreen();
    game.WaitUntil("my turn", [&] { return again.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/EndTurn");
    game.WaitUntil("the opponent's turn", [&] { return !again.IsMineTurnNow.Value(); }, 30);
    game.WaitUntil("my next turn", [&] { return again.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    EXPECT_NE(player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label"), round);
    ExpectNoErrors("the battle after the way back");
}

TEST_F(PlayTest, ABattleTakenBackAfterItsFirstFighterFellActsWithTheFighterThatItShowsAsChosen) {
    LaunchWithCheats();
    EnterABattle();
    auto& state = hud.BattleScreen();
    game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value(); }, 180);
    hud.Quiet();
    // The first of the row falls, as to the testers' key, and the second is chosen.
    const auto mine = hud.Side(true);
    ASSERT_GE(mine.size(), 2u);
    KillCommand kill;
    kill.StuffOrPlaycardId = mine.front()->Id();
    ASSERT_TRUE(game.Core().TacticalGameService.TryExecute(std::move(kill)));
    game.WaitUntilSynced();
    hud.Quiet();
    ASSERT_TRUE(hud.SelectFighter(mine[1]->Id()));
    ExpectNoErrors("the fall");

    RestartIntoTheWaitForTheBattle();
    game.WaitUntil("the battle's screen again", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    auto& again = hud.BattleScreen();
    game.WaitUntil("my turn", [&] { return again.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    player.Shoot("battle-back-after-a-fall");

    // The card shown as chosen is the fighter whose actions the bar offers, and it stands.
    const auto row = hud.Side(true);
    const auto chosen = static_cast<std::size_t>(again.MyPlaycardSelection.Value());
    ASSERT_LT(chosen, row.size());
    const BattleEntityRef acting = again.CurrentSelectedBattleEntity.Value();
    ASSERT_TRUE(acting);
    EXPECT_EQ(acting->Id(), row[chosen]->Id());
    EXPECT_TRUE(acting->IsAlive());
    // A press on another standing fighter's card chooses that one.
    for (const auto& fighter : row) {
        if (!fighter->IsAlive() || fighter->Id() == acting->Id()) continue;
        EXPECT_TRUE(hud.SelectFighter(fighter->Id()));
        EXPECT_EQ(again.CurrentSelectedBattleEntity.Value()->Id(), fighter->Id());
        break;
    }
    ExpectNoErrors("the way back");
}

TEST_F(PlayTest, AGameQuitWhileItsBattleLoadsIsTakenBackToTheBattleAtTheNextStart) {
    game.Launch();
    ReachHub("start");
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    ExpectNoErrors("the search");

    // The server keeps the battle; the next start waits for its room and loads it again.
    RestartIntoTheWaitForTheBattle();
    game.WaitUntil("the loading again", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
    game.WaitUntil("the battle's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
    ExpectNoErrors("the way back");
}

}  // namespace
}  // namespace scorvex::test
