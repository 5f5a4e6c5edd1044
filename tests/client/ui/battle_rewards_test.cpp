/*
 * Checks the screens that follow a battle: the score bar, the tiles of the fighters' experience
 * and the list of rewards with its video bonus. The tests set what the player holds, hand a reward
 * to a canvas and read back its widths, counts and visible texts. The score held already includes
 * the reward, so the score canvas takes its bar before the battle as the held score minus the
 * reward's. The score has to be set before EnterWithReward, which shows a reward but does not give
 * it.
 */
#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/screens/battle/reward_receipts.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/values/items_with_quantity.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;

class BattleRewardsTest : public BattleScreensFixture {
protected:
    // Moving to the state brings in the score canvas together with the experience canvas, so this
    // has to run before either is looked up.
    UiScoreReceivedCanvas& Score() {
        Machine().MoveTo(Machine().GetState("UiTestBattleScoreState"));
        Settle();
        return *Canvases().FindCanvas<UiScoreReceivedCanvas>();
    }
    // A score of 0 gives nothing and takes nothing away: a later call with 0 changes only the
    // league, and a score given earlier stays held.
    void HaveScore(std::int32_t score, const char* league) {
        ItemsWithQuantity items;
        items.Add("Score", score);
        if (score > 0) Player.Give(items);
        Player.Player().League = league;
    }
};

TEST_F(BattleRewardsTest, TheScoreBarsScaleToTheLeagueAndNeverToNothing) {
    Start();
    const auto leagues = Player.Data->GetLeagues(false);
    ASSERT_GE(leagues.size(), 2u);
    // No score yet, and a reward that brings none, or a loss: empty bars, not bars of no number.
    HaveScore(0, "Bronze");
    auto& score = Score();
    ItemsWithQuantity loss;
    loss.Add("Score", -20);
    score.EnterWithReward(ItemsWithQuantity());
    EXPECT_FLOAT_EQ(score.CurrentWidth(), 0);
    EXPECT_FLOAT_EQ(score.SubWidth(), 0);
    // Down to nothing: all that the bar held before is lost.
    score.EnterWithReward(loss);
    // Nothing is held after a loss of 20, so the bar stands for the 20 held before, and the lost
    // part covers all of it.
    EXPECT_GT(score.CurrentWidth(), 0);
    EXPECT_FLOAT_EQ(score.SubWidth(), score.CurrentWidth());
    score.EnterWithReward(ItemsWithQuantity());
    // The entry before this one showed a loss on the same canvas, so nothing of it may be left
    // over either.
    EXPECT_FALSE(Ui.TryFind("Panel/Gain"));
    EXPECT_FALSE(Ui.TryFind("Panel/Loss")) << "a reward without score changes nothing";

    // 200 of 400 left after losing 20: the bar of the 220 before, no gain, and its last 20 lost, so that what stays
    // is the 200.
    HaveScore(200, "Bronze");
    score.EnterWithReward(loss);
    // Passing 400 by hand keeps the numbers below free of the league's limit in the game data.
    // They agree with a full bar of 1072: 220 / 400 * 1072 = 589.6, and 20 / 400 * 1072 = 53.6.
    score.UpdateProgress(400, -20);
    EXPECT_FLOAT_EQ(score.CurrentWidth(), 589.6f);
    EXPECT_FLOAT_EQ(score.AddWidth(), 0);
    EXPECT_FLOAT_EQ(score.SubWidth(), 53.6f);
    EXPECT_EQ(score.ProgressText(), "200/400");
    EXPECT_TRUE(score.IsNextLeagueShown());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("-20"));
    Ui.Screenshot("battle-score-loss");

    // A league that the game data does not know: no badge and no name; its successor is unknown too.
    HaveScore(0, "NoSuchLeague");
    score.EnterWithReward(ItemsWithQuantity());
    EXPECT_EQ(score.CurrentLeagueName(), "");
    EXPECT_FALSE(score.IsNextLeagueShown());
    EXPECT_EQ(UiScoreReceivedCanvas::LeagueIconPath("NoSuchLeague"), "");
}

TEST_F(BattleRewardsTest, TheTopLeagueScalesToAThousandMoreAndAGainShowsInBothLanguages) {
    Start();
    HaveScore(60, "Bronze");
    auto& score = Score();
    ItemsWithQuantity gain;
    gain.Add("Score", 25);
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        // Entering repeatedly must not add up: after three entries with a gain of 25 the progress
        // text below is still 60.
        score.EnterWithReward(gain);
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("+25"));
        ShootEverySize(std::string("battle-score-gain-") + language);
    }
    // The 60 held already count the 25 won: the bar of the 35 before, and the gain on to the 60, not beyond.
    const float bronze = static_cast<float>(Player.Data->FindLeague("Bronze")->MaxScore);
    EXPECT_FLOAT_EQ(score.CurrentWidth(), 35.0f / bronze * UiScoreReceivedCanvas::MaxWidth);
    // The gain's bar is measured from zero, not from the end of the other bar, so its width stands
    // for 60 and not for 25. The lost part in the test above is the opposite: it is only as wide
    // as the 20 lost.
    EXPECT_FLOAT_EQ(score.AddWidth(), 60.0f / bronze * UiScoreReceivedCanvas::MaxWidth);
    // In the highest league there is no next one: the bar reaches a thousand beyond the score before the battle.
    std::string top;
    // Starting below zero lets a league that begins at a score of 0 count too. The search does not
    // rely on the order of the leagues.
    std::int32_t highest = -1;
    for (const auto& league : Player.Data->GetLeagues(false)) {
        if (league.MinScore > highest) {
            highest = league.MinScore;
            top = league.Id;
        }
    }
    Player.Player().League = top;
    score.EnterWithReward(gain);
    EXPECT_FALSE(score.IsNextLeagueShown());
    EXPECT_EQ(score.ProgressText(), "60");
    // The scale is 35 + 1000 = 1035, counted from the score before the battle and not from the 60
    // held now.
    EXPECT_FLOAT_EQ(score.CurrentWidth(), 35.0f / 1035.0f * UiScoreReceivedCanvas::MaxWidth);
    EXPECT_FLOAT_EQ(score.AddWidth(), 60.0f / 1035.0f * UiScoreReceivedCanvas::MaxWidth);
}

TEST_F(BattleRewardsTest, EachFightersExperienceHasItsTileInTheRewardsOrder) {
    Start();
    Core().ItemsCache->FillData();
    auto& score = Score();
    // Both canvases belong to the same state, so the score is hidden to leave the experience alone
    // on the screenshots.
    score.Hide();
    auto& experience = *Canvases().FindCanvas<UiPlaycardExperienceReceivedCanvas>();
    ItemsWithQuantity reward;
    reward.Add("Score", 12);
    reward.Add("Ivan", 2);
    reward.Add("Money", 300);
    reward.Add("Ludmila", 1);
    experience.ShowExperience(reward);
    Settle();
    // Of the four entries only Ivan and Ludmila are fighters and get a tile.
    EXPECT_EQ(experience.ShownCount(), 2u) << "the score and the money have screens of their own";
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        experience.ShowExperience(reward);
        ShootEverySize(std::string("battle-experience-") + language);
    }
}

TEST_F(BattleRewardsTest, ARewardOfAnUnknownThingStillShowsItsCount) {
    // The fixture's constructor registers the hub and battle components. Tests that create the
    // reward canvas add its components themselves, before Start.
    RegisterRewardComponents(Components());
    Start();
    auto& received = Canvases().CreateCanvas<UiRewardReceivedCanvas>();
    received.Show();
    received.AddRewards({{"Money", 40}, {"NoSuchThing", 3}, {"Star", 2}});
    Settle();
    // Three entries give two tiles. The counts 40 and 3 are both visible, so it is Star that gets
    // none, while the unknown id keeps its place and logs no error.
    EXPECT_EQ(received.ShownCount(), 2u);
    EXPECT_THAT(Ui.VisibleTexts(), testing::IsSupersetOf({"40", "3"}));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(BattleRewardsTest, TheVideoBonusIsOfferedOnlyAfterABattlePastTheTutorial) {
    RegisterRewardComponents(Components());
    Start();
    auto& received = Canvases().CreateCanvas<UiRewardReceivedCanvas>();
    received.Show();
    ItemsWithQuantity reward;
    reward.Add("Money", 120);
    std::vector<bool> locks;
    received.EnterAfterBattle(reward, [&locks](bool locked) { locks.push_back(locked); });
    Settle();
    EXPECT_FALSE(received.IsAdOffered()) << "a new gang is in its tutorial";
    // The list is shown clear of the tutorial's overlay, as in the city.
    const int hidden = Tutorial.OverlayHidden;
    received.EnterAfterBattle(reward, [&locks](bool locked) { locks.push_back(locked); });
    EXPECT_EQ(Tutorial.OverlayHidden, hidden + 1);
    Player.Player().GangLevel = 6;
    received.EnterAfterBattle(reward, [&locks](bool locked) { locks.push_back(locked); });
    // The expectation asks the same helper that knows whether a video can be shown, so the test
    // holds with and without one available.
    EXPECT_EQ(received.IsAdOffered(), AdsHelper::IsAdCanBeShowed(AdPlaceType::AfterFight));
    // A watched video whose bonus is gone grants nothing.
    Player.Player().MultiplayerBonusRewardIsAvailable = false;
    received.AddReward();
    // ElementsAre accepts this one error and no other, so the entries above must not have logged
    // any. The single tile left is the money.
    EXPECT_THAT(TakeErrors(), ElementsAre("Trying to AddReward while MultiplayerBonusRewardIsAvailable is false"));
    EXPECT_EQ(received.ShownCount(), 1u);
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(BattleRewardsTest, TheScoreAndTheExperienceReadInTheLanguageThatThePlayerSwitchesTo) {
    Start();
    Core().ItemsCache->FillData();
    HaveScore(60, "Bronze");
    InLanguage("en-US");
    auto& score = Score();
    ItemsWithQuantity reward;
    reward.Add("Score", 25);
    reward.Add("Ivan", 2);
    score.EnterWithReward(reward);
    const std::string english = score.CurrentLeagueName();
    // The reward is not entered again after the switch: the canvas has to read its texts anew when
    // InLanguage tells it of the change.
    InLanguage("ru-RU");
    EXPECT_EQ(score.CurrentLeagueName(), Player.Data->FindLeague("Bronze")->UiName.Value());
    // Without this check the comparison above would also pass if the switch had changed nothing.
    EXPECT_NE(score.CurrentLeagueName(), english);

    score.Hide();
    auto& experience = *Canvases().FindCanvas<UiPlaycardExperienceReceivedCanvas>();
    InLanguage("en-US");
    experience.ShowExperience(reward);
    Settle();
    InLanguage("ru-RU");
    Settle();
    EXPECT_THAT(Ui.VisibleTexts(),
                testing::Contains(testing::StartsWith(Player.Data->LocalizationStrings().LevelShort())));
    // Only Ivan counts here, and the switch of language must not add a second tile for him.
    EXPECT_EQ(experience.ShownCount(), 1u);
}

}  // namespace
}  // namespace scorvex::test
