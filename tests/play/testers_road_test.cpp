// The testers' tools of the top panel beside the screens that fill the window to its corners.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

TEST_F(PlayTest, TheTestersToolsHideNothingOfTheHubTheGangOrTheSquad) {
    LaunchWithCheats();
    const auto expectClear = [&](std::string_view screen) {
        for (const auto& [width, height] : Player::Sizes) {
            game.Resize(width, height);
            const auto at = fmt::format("on the {} at {}x{}", screen, width, height);
            // The logs button, with the build's branch and the frame rate that it shows.
            for (const char* part : {"UiTopPanelCanvas/Testers/LogsButton", "UiTopPanelCanvas/Testers/Readouts"}) {
                engine::Node* shown = game.TryFind(part);
                ASSERT_NE(shown, nullptr) << part << " " << at;
                EXPECT_THAT(game.Covering(*shown), IsEmpty()) << at;
            }
            // Only where the screen leads to the debug menu.
            if (engine::Node* cheats = game.TryFind("UiTopPanelCanvas/Testers/CheatsButton")) {
                EXPECT_THAT(game.Covering(*cheats), IsEmpty()) << at;
            }
            game.Screenshot(fmt::format("play-testers-{}-{}x{}", screen, width, height));
        }
        game.Resize(Player::Sizes[0].Width, Player::Sizes[0].Height);
    };
    expectClear("hub");

    player.Go("ArmoryButton");
    ASSERT_TRUE(IsAt<UiGangState>());
    expectClear("gang");
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    expectClear("squad");
    ExpectNoErrors("the testers' tools");
}

}  // namespace
}  // namespace scorvex::test
