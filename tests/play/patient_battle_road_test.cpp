// A battle against the bot, played on the HUD by a player who thinks ten seconds before each press: each of the
// squad's turns gives it the whole turn's time from when it can act, and it wins by play.

#include <algorithm>

#include <gmock/gmock.h>

#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/events/mission_events.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

constexpr double Thinking = 10;

TEST_F(PlayTest, APlayerWhoThinksTenSecondsBeforeEachPressHasEachTurnsWholeTimeAndWinsByPlay) {
    // Past the tutorial, with the squad raised to level 15 by the debug menu: with two or three actions a turn, it
    // must outclass the bot's squad to win, and soon, as the road's time is short.
    LaunchWithCheatsAndHireEveryone();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "to lvl 15"));
    player.CloseRewards();
    LeaveTheDebugMenu();

    // The squad's screen takes the battle button a few seconds after it opens, before it has come to rest.
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Wait(3);
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the search", [&] { return IsAt<UiBattleMatchmakingState>(); }, 5);
    game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    ExpectNoErrors("the battle's screen");

    auto& state = hud.BattleScreen();
    const int turnTime = static_cast<int>(game.Core().GameData().BattleSettings().TurnTime.TotalSeconds());
    hud.Road = "patient";
    hud.SecondsBeforeEachPress = Thinking;
    // A choice takes up to four presses, and none begins with less time than that left. The press that ends the turn
    // may still come after the server has ended it on time, while the view shows it yet: the next turn is kept whole.
    hud.MinimumSecondsLeft = static_cast<int>(4 * Thinking + 5);

    // At the start of each of the squad's turns, once the bot's moves have played out, the clock shows the whole turn.
    std::vector<int> shownAtTheStart;
    int turns = 0;
    HudPlayer::Played played;
    while (IsAt<UiBattleState>() && !state.IsMissionFinished() && turns < 30 && !hud.IsAsGoodAsBeaten()) {
        if (!state.IsMineTurnNow.Value()) {
            game.Idle(1);  // the bot plays, and the squad waits
            continue;
        }
        hud.Quiet();
        game.Wait(1.5);  // the next heartbeat of the server
        shownAtTheStart.push_back(hud.SecondsLeft());
        if (turns == 0) player.Shoot("patient-first-turn");
        hud.PlayTheTurnAsTheBotChooses(played);
        if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
        ++turns;
        if (state.IsMineTurnNow.Value()) hud.EndTheTurn();
        ExpectNoErrors(fmt::format("turn {}", turns));
    }
    RecordProperty("Turns", turns);
    RecordProperty("SecondsShownAtTheStarts", testing::PrintToString(shownAtTheStart));
    EXPECT_GT(played.Moves + played.Attacks, 0);
    ASSERT_FALSE(shownAtTheStart.empty());
    // Measured 1.5 s after the view came to rest: a clock that ran from then shows the whole turn less one or two.
    EXPECT_THAT(shownAtTheStart, testing::Each(testing::Ge(turnTime - 4))) << "the time runs from when it can act";

    SCOPED_TRACE(
        fmt::format("{} turns, the clock at their starts {}, {} of the squad standing, the mission {}", turns,
                    testing::PrintToString(shownAtTheStart),
                    std::ranges::count_if(hud.Side(true), [](const BattleEntityRef& f) { return f->IsAlive(); }),
                    state.IsMissionFinished() ? "finished" : "going on"));
    const bool byPlay = WinByTheKeyUnlessWon();
    // The thinking may outlast the battle's last blow, and the result's screen with it.
    const auto isAtTheResult = [&] {
        return IsAt<UiBattleRewardState>() || IsAt<UiBattleRewardStateScore>() ||
               IsAt<UiBattleRewardStatePlaycardExperience>() || IsAt<UiBattleRewardStateRewards>();
    };
    game.WaitUntil("the battle's end", isAtTheResult, 60);
    const auto result = game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_TRUE(byPlay && result->IsVictory())
        << fmt::format("after {} turns, {}", turns, byPlay ? "by play" : "by the key");
    player.ShootInPassing("patient-victory");
    ExpectNoErrors("the victory");
}

}  // namespace
}  // namespace scorvex::test
