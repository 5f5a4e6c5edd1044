// A battle against the bot in which the squad lets its turns run out: untouched ones cut the next turn, which the
// battle's screen announces, and the battle is then lost by the timer, which the screen tells before the defeat's
// screens. That a turn with something done in it is not missed, the server's own tests show.

#include <set>

#include <gmock/gmock.h>

#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/rewards.h"
#include "shared/events/mission_events.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

/// As the battle's presentations are tested at: enough for the bot's moves to play out while the squad waits.
constexpr int IdleFramesPerSecond = 4;

/// The banners of a cut turn and of the timer's loss are written in the language of the moment they show, which a
/// player cannot change in a battle: the road plays from a start in each language, and shoots that one.
class TimerLossRoad : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(TimerLossRoad, ASquadWhoseTurnsRunOutSeesItsTurnCutAndLosesByTheTimerAndIsToldWhy) {
    player.Language = GetParam();
    player.BothLanguages = false;
    // Past the tutorial, so that the battle is rated and a defeat costs score.
    LaunchWithCheatsAndHireEveryone();
    LeaveTheDebugMenu();
    game.Give({{"Score", 300}});  // that a defeat can cost
    game.Settle();
    ASSERT_TRUE(IsAt<UiMainState>());
    EnterABattle();
    ExpectNoErrors("the battle's screen");
    auto& state = hud.BattleScreen();
    auto& info = game.Get<UiBattleAdditionalInfoCanvas>();
    const auto& settings = game.Core().GameData().BattleSettings();
    const auto texts = game.Core().GameData().LocalizationStrings();
    const int turnTime = static_cast<int>(settings.TurnTime.TotalSeconds());
    const int cutTime = static_cast<int>(settings.DisconnectedTurnTime.TotalSeconds());
    const std::string cutNotice = texts.BattleTurnShortened(std::to_string(cutTime));
    ASSERT_LT(cutTime, turnTime);

    // Nobody presses while a turn runs out, or while the bot plays.
    const auto nextTurnOfTheSquad = [&] {
        game.IdleUntil(
            "the squad's turn", [&] { return state.IsMineTurnNow.Value() || state.IsMissionFinished(); }, 3 * turnTime,
            IdleFramesPerSecond);
    };
    const auto runOut = [&] {
        game.IdleUntil(
            "the end of the squad's turn", [&] { return !state.IsMineTurnNow.Value() || state.IsMissionFinished(); },
            turnTime + 60, IdleFramesPerSecond);
    };

    // Two turns left untouched, and the third is cut: the screen says so as it begins.
    nextTurnOfTheSquad();
    runOut();
    nextTurnOfTheSquad();
    runOut();
    nextTurnOfTheSquad();
    ASSERT_FALSE(state.IsMissionFinished());
    game.WaitUntil("the notice of the cut turn", [&] { return info.IsMessageShown(); }, 3);
    EXPECT_EQ(info.Message(), cutNotice);
    EXPECT_LE(hud.SecondsLeft(), cutTime);
    game.Wait(0.5);
    player.ShootInPassing("timer-loss-turn-cut");
    game.Wait(UiBattleAdditionalInfoCanvas::ShortTurnNoticeSeconds);
    EXPECT_FALSE(info.IsMessageShown()) << "the notice goes, and the turn goes on";

    // It runs out too: the battle is given up for the squad, and the screen tells why before the defeat.
    game.IdleUntil(
        "the battle's end", [&] { return state.IsMissionFinished() || !IsAt<UiBattleState>(); }, cutTime + 30,
        IdleFramesPerSecond);
    if (IsAt<UiBattleState>()) {
        game.WaitUntil("the reason", [&] { return info.IsMessageShown(); }, 10);
        EXPECT_EQ(info.Message(), texts.BattleLostByTimer());
        player.ShootInPassing("timer-loss-reason");
    }
    game.WaitUntil("the defeat", [&] { return IsAt<UiBattleRewardState>(); }, 30);
    const auto result = game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->CompletionStatus, MissionCompletionStatus::Defeat);
    ShootTheEndTitle("timer-loss-defeat", texts.BattleResultsLose());
    ExpectNoErrors("the defeat");

    // The defeat has the screens of its result: the score that it cost.
    const std::int32_t* score = result->Reward ? result->Reward->Find("Score") : nullptr;
    EXPECT_TRUE(score && *score < 0) << (result->Reward ? result->Reward->ToString() : "no reward");
    std::set<std::string> seen;
    for (int screen = 0; screen < 6 && game.TryFind("UiSkipCanvas/Next"); ++screen) {
        game.Settle();
        seen.insert(game.Core().UiService.UiStateMachine->CurrentState()->Name());
        player.Go("UiSkipCanvas/Next");
    }
    EXPECT_THAT(seen, testing::Contains("UiBattleRewardStateScore"));
    player.Shoot("timer-loss-after");
    ExpectNoErrors("the defeat's screens");
}

INSTANTIATE_TEST_SUITE_P(Languages, TimerLossRoad, testing::Values("en", "ru"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace scorvex::test
