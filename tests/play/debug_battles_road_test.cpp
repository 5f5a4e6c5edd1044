// A tester starts battles from the debug menu: on a multiplayer map of the missions tab, and against a bot setup of
// the bots tab.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/tournaments/tournament_state.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "shared/world/strategy/battle_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

class DebugBattlesRoad : public PlayTest {
protected:
    /// From a search button of the debug menu through the squad and the search to the battle's HUD.
    void ReachTheBattle(std::string_view shot) {
        game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 120);
        game.Settle();
        hud.Quiet();
        ShootTheHud(shot);
        ExpectNoErrors(shot);
    }
    /// Ends the battle and comes back to the city, with the debug menu open again.
    void BackToTheDebugMenu(std::string_view road) {
        // The key's cheat is refused while the server still sends the battle's last updates, so it is pressed again.
        const bool won = WinByTheKeyUnlessWon();
        for (int press = 1; !IsAt<UiBattleRewardState>(); ++press) {
            try {
                game.WaitUntil("the victory", [&] { return IsAt<UiBattleRewardState>(); }, 45);
            } catch (const std::exception&) {
                if (won || press == 4) throw;
                game.Wait(2);
                game.PressKey(engine::Key::F2);
            }
        }
        game.WaitUntil(
            "the city after the rewards",
            [&] {
                if (IsAt<UiMainState>() || IsAt<UiLeagueChangedState>()) return true;
                if (IsAt<UiTournamentRatingState>()) {
                    game.Settle();
                    player.Go("UiTournamentRatingCanvas/Close");
                } else if (IsAt<UiBattleRewardStateScore>() || IsAt<UiBattleRewardStatePlaycardExperience>() ||
                           IsAt<UiBattleRewardStateRewards>()) {
                    game.Settle();
                    game.Click("UiSkipCanvas/Next");
                }
                return false;
            },
            120);
        BackInTheCity(road);
        player.Go("UiTopPanelCanvas/Testers/CheatsButton");
        game.Settle();
    }
};

TEST_F(DebugBattlesRoad, TheMissionsAndBotsTabsEachStartTheBattleThatTheirRowNames) {
    LaunchWithCheatsAndHireEveryone();
    engine::Device::Current().GetPreferences().DeleteKey("bot_started_BotBronzeA");

    // The missions tab: the row of a multiplayer map searches an opponent on that map.
    ASSERT_TRUE(PressCheat(game, "Missions", "Quay", "[MutiplayerQuay]", "Search opponent"));
    ReachTheBattle("debug-map-battle");
    const Entity* battle = player.World().Battle.Find();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(player.World().Battle.GetBattle(*battle).MapId, "MutiplayerQuay");
    BackToTheDebugMenu("debug-map");

    // The bots tab: the row of a bot setup fights that setup's fighters, and counts the start.
    ASSERT_TRUE(PressCheat(game, "Bots", "BotBronzeA", "BotBronzeA [ Dozozura, Vizuv, Thug ] :0", "Start mission"));
    EXPECT_EQ(engine::Device::Current().GetPreferences().GetInt("bot_started_BotBronzeA"), 1);
    ReachTheBattle("debug-bot-battle");
    std::vector<std::string> opponents;
    for (const auto& fighter : hud.Side(false)) opponents.push_back(fighter->TemplateId());
    EXPECT_THAT(opponents, testing::UnorderedElementsAre("Dozozura", "Vizuv", "Thug"));
    BackToTheDebugMenu("debug-bot");
    game.Click("UiCheats/Panel/Tabs/Bots");
    game.Step(3);
    EXPECT_NE(CheatButton(game, "BotBronzeA [ Dozozura, Vizuv, Thug ] :1", "Start mission"), nullptr)
        << "the start is counted";
    engine::Device::Current().GetPreferences().DeleteKey("bot_started_BotBronzeA");
}

}  // namespace
}  // namespace scorvex::test
