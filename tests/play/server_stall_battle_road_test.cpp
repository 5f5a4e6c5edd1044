// The local server stops serving for half a minute in the squad's turn, as a held process does, and then serves again:
// meanwhile the game says that it is restoring the connection, its clock is not called held while it runs down, and
// the battle goes on with the time that the turn had, since a time in which the server did not serve is no player's.

#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/server_api/battle_room_messages.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

constexpr double StallSeconds = 30;

TEST_F(PlayTest, AServerThatStallsInTheSquadsTurnIsWaitedForAndTheTurnKeepsItsTime) {
    game.Launch();
    ReachHub("start");
    EnterABattleAtTheSquadsTurn();
    const auto texts = game.Core().GameData().LocalizationStrings();
    const int turnTime = static_cast<int>(game.Core().GameData().BattleSettings().TurnTime.TotalSeconds());
    const auto caption = [&] { return player.TextAt("UiBattleStrategyCanvas/Timer/Caption"); };

    // At the start of the squad's next turn the server holds its clock while the bot's moves are shown. A short stall
    // then: the clock runs down here meanwhile, and says so.
    hud.EndTheTurn();
    ASSERT_TRUE(hud.BattleScreen().IsMineTurnNow.Value());
    game.WaitUntil("the held clock", [&] { return caption() == texts.BattleTurnClockHeld(); }, 5);
    game.IsServerStalled = true;
    const int held = hud.SecondsLeft();
    game.Wait(4);
    EXPECT_LT(hud.SecondsLeft(), held - 2);
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn()) << "the clock runs";
    game.IsServerStalled = false;

    // The clock runs once the server stops holding it for the show of the turn's start.
    game.WaitUntil("the clock to run", [&] { return hud.SecondsLeft() < turnTime - 3; }, 30);
    ASSERT_EQ(caption(), texts.BattleTimeToEndTurn());
    const int before = hud.SecondsLeft();

    game.IsServerStalled = true;
    int heldWhileRunning = 0;
    for (double waited = 0; waited < StallSeconds; waited += 1) {
        const int shown = hud.SecondsLeft();
        game.Wait(1);
        if (hud.IsInBattle() && hud.SecondsLeft() < shown && caption() == texts.BattleTurnClockHeld())
            ++heldWhileRunning;
    }
    ASSERT_NE(game.TryFind("UiConnectionIndicator/WaitingIndicator"), nullptr) << "the wait is shown";
    EXPECT_EQ(player.TextAt("UiConnectionIndicator/WaitingIndicator/Notice/Words/Title"),
              texts.ConnectionStatusTitle());
    EXPECT_EQ(player.TextAt("UiConnectionIndicator/WaitingIndicator/Notice/Words/Message"),
              texts.ConnectionStatusDescription());
    player.ShootInPassing("battle-server-stalled");

    // Back: the game finds the battle again, and the turn has the time it had when the server stopped.
    int heartbeats = 0;
    const auto heard = MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(
        [&](const api::BattleHeartbeatEvent&) { ++heartbeats; });
    game.IsServerStalled = false;
    game.WaitUntil(
        "the battle again",
        [&] {
            return heartbeats >= 2 && !game.TryFind("UiConnectionIndicator/WaitingIndicator") && hud.IsInBattle() &&
                   IsAt<UiBattleState>() && hud.BattleScreen().IsMineTurnNow.Value();
        },
        60);
    // The seconds that the game then takes to find the battle again run, as after any loss of the connection.
    EXPECT_GE(hud.SecondsLeft(), before - 10) << "the clock stood at " << before << " when the server stopped";
    EXPECT_EQ(heldWhileRunning, 0) << "seconds in which the clock ran under the caption that it is held";
    auto outage = game.TakeErrors();
    std::erase_if(outage, [](const std::string& error) {
        return error.find("Connection refused") != std::string::npos || error.find("timed out") != std::string::npos;
    });
    EXPECT_THAT(outage, testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
