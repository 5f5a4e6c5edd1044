// The hub's buttons wear a mark while something waits behind them: a free spin, the day's quests, a fighter with cards
// enough for an upgrade, and an achievement to collect, whose mark shows on the menu's button too.

#include <gmock/gmock.h>

#include "client/screens/debug/cheats_state.h"
#include "client/screens/hub/hub_state.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

class HubMarksRoad : public PlayTest {
protected:
    /// Whether the marker at that path shows its sign.
    bool IsMarked(const std::string& marker) const {
        const engine::Node* alert = game.TryFind(marker + "/Alert");
        return alert && alert->IsActive();
    }
};

TEST_F(HubMarksRoad, AButtonIsMarkedWhileARewardWaitsBehindIt) {
    LaunchWithCheats();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    ASSERT_TRUE(IsAt<UiMainState>());
    game.Wait(6);
    EXPECT_TRUE(IsMarked("UiMainCanvas/CasinoButton/Marker")) << "a new player has a free spin";
    EXPECT_TRUE(IsMarked("UiMainCanvas/QuestsButton/Marker")) << "the day's quests were never looked at";
    EXPECT_FALSE(IsMarked("UiMainCanvas/TrainingButton/Marker")) << "no training has finished";
    EXPECT_FALSE(IsMarked("UiMainCanvas/OpenLeftPanelButton/AchievementMarker"));

    // The new fighters light the gang's button until the gang has been looked at; then cards enough for an upgrade
    // light it again.
    EXPECT_TRUE(IsMarked("UiMainCanvas/ArmoryButton/Marker"));
    player.Go("UiMainCanvas/ArmoryButton");
    EXPECT_EQ(player.GoBack(), "");
    game.Wait(6);
    EXPECT_FALSE(IsMarked("UiMainCanvas/ArmoryButton/Marker"));
    game.Give({{"Ivan", 20}});
    game.WaitUntilSynced();
    game.Wait(6);
    EXPECT_TRUE(IsMarked("UiMainCanvas/ArmoryButton/Marker"));

    // The first district won by the debug menu earns an achievement, which waits behind the menu.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    ASSERT_TRUE(PressCheat(game, "Missions", "", "chapter", "01_3"));
    game.Step(3);
    EXPECT_EQ(player.GoBack(), "");
    player.CloseRewards();
    player.CloseWelcomeWindows();
    game.Wait(6);
    player.CloseWelcomeWindows();
    ASSERT_TRUE(IsAt<UiMainState>());
    EXPECT_TRUE(IsMarked("UiMainCanvas/OpenLeftPanelButton/AchievementMarker"));
    player.Shoot("hub-marked");
    game.Click("UiMainCanvas/OpenLeftPanelButton");
    game.Wait(1);
    EXPECT_TRUE(IsMarked("LeftPanel/OpenAchievementsButton/Marker"));
    player.Shoot("hub-menu-marked");
    ExpectNoErrors("the hub's marks");
}

}  // namespace
}  // namespace scorvex::test
