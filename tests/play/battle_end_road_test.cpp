// The blow that decides a battle against the bot, and what the client may do before the server names the winner.

#include <gmock/gmock.h>

#include "client/net/logging/memory_logs.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/events/mission_events.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/play/play_fixture.h"
#include "tests/support/base/recording_log.h"

namespace scorvex::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Once a side has lost its last fighter the battle is over, though the server's word of it is still on its way: a
/// command run then, such as the end of a turn whose last point went on that blow, was refused by the server ("The
/// battle is not being played.") and, crossing the server's own end of the battle, made the client reload it ("out of
/// sync"). The client runs none, and the battle ends cleanly on both sides.
TEST_F(PlayTest, NothingRunsBetweenTheBlowThatDecidesABattleAndTheServersWordOfItsEnd) {
    RecordingLog serverLog;
    serverLog.Threshold = LogSeverity::Warn;
    game.ServerOptions.Logs = &serverLog;
    LaunchWithCheatsAndHireEveryone();
    LeaveTheDebugMenu();

    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Wait(3);
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    auto& state = hud.BattleScreen();
    game.WaitUntil("the squad's turn", [&] { return state.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    game.Wait(1.5);
    ExpectNoErrors("the squad's turn");

    // In one frame, as the testers' key does it: every fighter of the bot's falls, and then the turn is ended.
    auto& service = game.Core().TacticalGameService;
    std::vector<std::int32_t> foes;
    for (const auto& fighter : hud.Side(false)) {
        if (fighter->IsAlive()) foes.push_back(fighter->Id());
    }
    ASSERT_FALSE(foes.empty());
    for (const auto id : foes) {
        KillCommand kill;
        kill.StuffOrPlaycardId = id;
        ASSERT_TRUE(service.TryExecute(std::move(kill))) << "the kill of " << id;
    }
    EXPECT_FALSE(service.TryExecute(EndTurnCommand(service.PlayerTeam))) << "after the last blow";

    game.WaitUntil(
        "the battle's result",
        [&] {
            return IsAt<UiBattleRewardState>() || IsAt<UiBattleRewardStateScore>() ||
                   IsAt<UiBattleRewardStatePlaycardExperience>() || IsAt<UiBattleRewardStateRewards>();
        },
        60);
    const auto result = game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsVictory());
    EXPECT_EQ(MemoryLogs::Contents().find("is out of sync"), std::string::npos) << "the client reloaded the battle";
    for (const auto& line : serverLog.Lines) EXPECT_THAT(line.Message, Not(HasSubstr("refused"))) << "the server";
    ExpectNoErrors("the battle's end");
}

}  // namespace
}  // namespace scorvex::test
