// The local server stops in the middle of a battle and comes back at the same address, unable to take the battle up
// again: the game finds it again, is told that the battle counts as lost, says why, and goes on through the defeat to
// the city. At every step something moves on by itself or takes the player's press.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/events/mission_events.h"
#include "tests/play/kept_state.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

class ServerBackRoad : public PlayTest, public testing::WithParamInterface<const char*> {};

// The notice is shot in the language that it opened in: a road for each.
TEST_P(ServerBackRoad, ABattleWhoseServerStopsAndComesBackUnableToTakeItUpEndsInADefeatThatSaysWhy) {
    player.Language = GetParam();
    game.Launch({.Language = player.Language});
    ReachHub("start");
    EnterABattleAtTheSquadsTurn();

    // While it is away the game says so and waits for it.
    game.StopServer();
    game.WaitUntil("the notice", [&] { return game.TryFind("UiConnectionIndicator/ServerUnavailable"); }, 25);
    EXPECT_NE(game.TryFind("UiConnectionIndicator/WaitingIndicator"), nullptr);

    // Back at the same address, with what it stored of the battle spoiled, it has no battle: the game is told of the
    // loss, and tells the player why.
    SpoilStoredBattles(game);
    game.StartServer();
    game.WaitUntil("the word of the loss", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; }, 30);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ServerUnavailable"), nullptr);
    ASSERT_TRUE(IsAt<UiBattleState>());
    game.Settle();
    player.Shoot("battle-lost-with-the-server");
    const auto texts = game.Core().GameData().LocalizationStrings();
    EXPECT_EQ(player.TextAt("UiPopupCanvas/Window/Header/Title"), texts.BattleResultsLose());
    EXPECT_THAT(player.TextAt("UiPopupCanvas/Window/Description/DescriptionText"),
                testing::StartsWith(texts.BattleLostWithTheServer()));
    auto outage = game.TakeErrors();
    std::erase_if(outage,
                  [](const std::string& error) { return error.find("Connection refused") != std::string::npos; });
    EXPECT_THAT(outage, testing::IsEmpty()) << "the outage";

    // Its answer leads to the defeat's screens, and they to the city.
    game.Click("UiPopupCanvas/Buttons/OkButton");
    game.WaitUntil("the defeat", [&] { return IsAt<UiBattleRewardState>(); }, 30);
    const auto result = game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->CompletionStatus, MissionCompletionStatus::Defeat);
    game.WaitUntil(
        "the advice or the city",
        [&] { return game.TryFind("UiMainBattleLostAdviceCanvas/Close") || IsAt<UiMainState>(); }, 60);
    game.Settle();
    if (game.TryFind("UiMainBattleLostAdviceCanvas/Close")) player.Go("UiMainBattleLostAdviceCanvas/Close");
    BackInTheCity("battle-lost-with-the-server");
    ExpectNoErrors("the way back");
}

INSTANTIATE_TEST_SUITE_P(Languages, ServerBackRoad, testing::Values("en", "ru"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace scorvex::test
