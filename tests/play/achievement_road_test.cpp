// A mission's briefing, and what the first district won by the debug menu brings: its achievement, its special offer
// and the day's quests.

#include <gmock/gmock.h>

#include "client/screens/achievements/achievements_canvas.h"
#include "client/screens/achievements/achievements_state.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/missions/mission_briefing_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/quests/daily_quest_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, AMissionIsBriefedAndTheFirstDistrictsAchievementClaimedOnceTheDebugMenuHasWonIt) {
    LaunchWithCheats();

    // The first mission on the hub's map opens its briefing; its start waits for the battle preparation.
    std::string seen;
    for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
        auto* container = mission->FindChild("SingleContainer");
        if (!mission->IsActive() || !container || !container->IsActive()) continue;
        seen += Player::TextsIn(*mission);
        game.Click(*container->FindChild("SelectButton"));
        game.Settle();
        if (IsAt<UiSingleSelectState>()) break;
    }
    ASSERT_TRUE(IsAt<UiSingleSelectState>()) << "no mission on the map could be briefed: " << seen;
    ASSERT_TRUE(IsAt<UiSingleSelectState>());
    const auto& briefing = game.Get<UiSingleSelectCanvas>();
    ASSERT_NE(briefing.Mission(), nullptr);
    EXPECT_FALSE(briefing.RewardCaptions().empty());
    player.Shoot("mission-briefing");
    ExpectNoErrors("mission briefing");
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // The debug menu wins the first district's missions, which earns its achievement.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    ASSERT_TRUE(PressCheat(game, "Missions", "", "chapter", "01_3")) << "the first district's last mission";
    game.Step(3);
    player.Shoot("cheats-missions-done");
    ExpectNoErrors("missions completed");
    EXPECT_EQ(player.GoBack(), "");

    // The achievement waits at the head of the chain, and its claim pays its reward.
    player.OpenFromMenu("OpenAchievementsButton");
    ASSERT_TRUE(IsAt<UiAchievementsState>());
    game.Step(10);
    auto& achievements = game.Get<UiAchievementsCanvas>();
    ASSERT_FALSE(achievements.CurrentData().empty());
    EXPECT_EQ(achievements.CurrentData().front().AchievementStatus, AchievementStatus::NeedToBeCompleted);
    ASSERT_TRUE(achievements.IsClaimShown());
    player.Shoot("achievements-claim");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t drones = Quantity("DroneCharge");
    game.Click("UiAchievementsCanvas/Claim/Collect");
    game.WaitUntilSynced();
    game.Step(3);
    EXPECT_GE(Quantity("RealMoney"), gold + 10);
    EXPECT_GE(Quantity("DroneCharge"), drones + 2);
    EXPECT_FALSE(achievements.IsClaimShown());
    // The claimed reward shows in the reward window, which leads back to the achievements.
    ASSERT_NE(game.TryFind("UiSkipCanvas/Next"), nullptr) << "the claim shows its reward";
    player.Shoot("achievements-reward");
    player.CloseRewards();
    // The missions won meanwhile may have brought a new fighter, whose screen follows the reward.
    if (IsAt<UiPlaycardUnlockedState>()) {
        player.Shoot("achievements-new-fighter");
        EXPECT_EQ(player.GoBack(), "");
    }
    ASSERT_TRUE(IsAt<UiAchievementsState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    EXPECT_EQ(player.GoBack(), "");
    player.OpenFromMenu("OpenAchievementsButton");
    game.Step(10);
    EXPECT_EQ(achievements.CurrentData().front().AchievementStatus, AchievementStatus::Completed);
    player.Shoot("achievements-claimed");
    ExpectNoErrors("achievement claimed");

    // The won district opened its special offer, which the hub shows with its picture from the content server.
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());
    game.Step(30);
    EXPECT_NE(game.TryFind("PromoButton/PromoImage"), nullptr) << "the offer's picture is on the hub's button";
    player.Shoot("hub-special-offer");
    ExpectNoErrors("special offer shown");

    // Its button opens the offer in the bank, and the offer is bought for the gold on its button.
    player.Go("PromoButton");
    ASSERT_TRUE(IsAt<UiBankState>());
    game.Step(10);
    player.Shoot("bank-special-offer");
    ASSERT_NE(game.TryFind("Shelf/Offers/Buttons/BuyForItems"), nullptr) << "the district's offer is sold for gold";
    const std::string price = Player::TextsIn(game.Find("Shelf/Offers/Buttons/BuyForItems"));
    const std::int32_t goldBefore = Quantity("RealMoney");
    const std::int32_t charges = Quantity("DroneCharge");
    const auto confirmOffer = [&] {
        game.Click("Shelf/Offers/Buttons/BuyForItems");
        game.Step(10);
    };
    confirmOffer();
    player.ShootPopup("bank-special-offer-confirm", confirmOffer);
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(price, std::to_string(goldBefore - Quantity("RealMoney")) + "\n")
        << "the offer charges what its button shows";
    EXPECT_GT(Quantity("DroneCharge"), charges);
    player.Shoot("bank-special-offer-bought");
    player.CloseRewards();
    ExpectNoErrors("special offer bought");

    // The day's finished quests offer their rewards; the first is claimed on its row.
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.Go("UiMainCanvas/QuestsButton");
    ASSERT_TRUE(IsAt<UiDailyQuestState>());
    game.Step(10);
    player.Shoot("daily-quests");
    ASSERT_NE(game.TryFind("UiDailyQuestsCanvas/Claim"), nullptr) << "a finished quest offers its reward";
    const std::int32_t paid = Quantity("Money") + Quantity("RealMoney");
    game.Click("UiDailyQuestsCanvas/Claim");
    game.WaitUntilSynced();
    game.Step(10);
    EXPECT_GT(Quantity("Money") + Quantity("RealMoney"), paid) << "the claim pays the quest's reward";
    player.Shoot("daily-quest-claimed");
    player.CloseRewards();
    ExpectNoErrors("daily quest claimed");
}

}  // namespace
}  // namespace scorvex::test
