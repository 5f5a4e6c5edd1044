// A game closed in the middle of a battle, whose local server is restarted with it and cannot take the stored battle
// up again, learns at the next start that the battle could not be kept and counts as lost.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/kept_state.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

struct Notice {
    std::string Language;
    std::string Title;
    std::string Says;
};

TEST_F(PlayTest, ABattleLeftByClosingTheGameThatTheRestartedServerCannotTakeUpIsNamedALossAtTheNextStart) {
    game.Launch();
    ReachHub("start");
    // A popup is shot in the language that it opened in, so the second battle is in the other.
    for (const Notice& notice :
         {Notice{"en", "Defeat", "counts as lost"}, Notice{"ru", "Поражение", "засчитан как поражение"}}) {
        SCOPED_TRACE(notice.Language);
        if (notice.Language != player.Language) {
            ChooseLanguage(notice.Language);
            player.Language = notice.Language;
            EXPECT_EQ(player.GoBack(), "");
        }
        const auto score = Quantity("Score");
        EnterABattleAtTheSquadsTurn();

        // The window is closed, and the local server goes with it; what it stored of the battle is spoiled.
        game.Quit();
        game.StopServer();
        SpoilStoredBattles(game);
        game.StartServer();
        game.Launch({.Language = notice.Language});
        game.WaitUntil(
            "the wait for the battle",
            [&] {
                const auto* core = game.FindCore();
                return core && core->UiService.UiStateMachine && IsAt<UiWaitBattleState>();
            },
            120);
        game.WaitUntil("the notice", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; }, 30);
        game.Settle();
        player.Shoot("battle-lost-by-restart");
        EXPECT_EQ(player.TextAt("UiPopupCanvas/Window/Header/Title"), notice.Title);
        EXPECT_THAT(player.TextAt("UiPopupCanvas/Window/Description/DescriptionText"), testing::HasSubstr(notice.Says));
        EXPECT_TRUE(IsAt<UiWaitBattleState>()) << "the notice is read before anything moves on";
        EXPECT_FALSE(game.Core().StrategyGameService.GameWorld->Strategy().Battle.Find()) << "the squad is back";
        EXPECT_LE(Quantity("Score"), score);

        // The city, where a gang that the loss has moved to another league is told of it first; nothing of the
        // wait's screen stays over it.
        game.Click("UiPopupCanvas/Buttons/OkButton");
        game.WaitUntil("the city", [&] { return IsAt<UiMainState>() || IsAt<UiLeagueChangedState>(); }, 30);
        game.Settle();
        if (IsAt<UiLeagueChangedState>()) {
            game.Wait(4);
            game.Click("UiLeagueChangedCanvas/FullScreenClose");
            game.Settle();
        }
        ASSERT_TRUE(IsAt<UiMainState>());
        player.CloseWelcomeWindows();
        player.Shoot("battle-lost-by-restart-city");
        ExpectNoErrors("the way back");
    }
}

}  // namespace
}  // namespace scorvex::test
