// The window of a battle's reward: its entries one at a time behind a counter, and what it leaves out.

#include "client/screens/rewards/common_reward.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "engine/ui/label.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/events/mission_events.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Entry = UiCommonReward::RewardEntry;

// Each test hands the window a battle result made by hand, so the reward and the outcome are the
// only things that vary and no battle has to be played.
class CommonRewardTest : public HubFixture {
protected:
    // The reward components are registered in the constructor, ahead of the canvas creation in
    // Open, which builds the window from them.
    CommonRewardTest() { RegisterRewardComponents(Components()); }

    // Builds the result of a battle on the first multiplayer map, opens the window on it and lets
    // it settle before returning, so a test can read entries and click at once. The reference
    // stays owned by the canvases.
    UiCommonReward& Open(bool victory, ItemsWithQuantity reward, const std::string& language = "en") {
        EnterHub(language);
        BattleCompletedEvent result;
        result.MapId = Core().GameData().GetMultiplayerMaps()[0].Id;
        result.CompletionStatus = victory ? MissionCompletionStatus::Victory : MissionCompletionStatus::Defeat;
        result.Reward = std::make_shared<ItemsWithQuantity>(std::move(reward));
        auto& window = Canvases().CreateCanvas<UiCommonReward>();
        window.Open(result);
        Settle();
        return window;
    }
    // Looks the label up again at each call, so the text is that of the step now on show.
    std::string Counter() { return Ui.Find("UiCommonReward/Content/Counter").GetComponent<engine::Label>()->Text; }
};

TEST_F(CommonRewardTest, StepsThroughItsEntriesBehindACounterAndClosesAfterTheLast) {
    auto& window =
        Open(false, {{"Money", 120}, {"Star", 2}, {"WeaponParts", 15}, {"Experience", 40}, {"RealMoney", 3}});
    // Five items go in and two drop out; the other three keep their order, which is why the
    // counter below ends in 3.
    EXPECT_THAT(*window.RewardList(), ElementsAre(Entry{"Money", 120}, Entry{"WeaponParts", 15}, Entry{"RealMoney", 3}))
        << "stars and experience have screens of their own";
    // The two ends are checked apart, because colour markup stands between the step and the total.
    EXPECT_THAT(Counter(), testing::StartsWith("1"));
    EXPECT_THAT(Counter(), testing::EndsWith("/3</color>"));
    EXPECT_TRUE(Ui.TryFind("UiCommonReward/Skip"));
    Ui.Screenshot("common-reward");
    // Two clicks lead from the first entry to the third; the click after that finds no entry left
    // and closes the window.
    Ui.Click("UiCommonReward/Next");
    Ui.Click("UiCommonReward/Next");
    EXPECT_EQ(window.CurrentCount(), 3);
    EXPECT_EQ(Ui.Find("UiCommonReward/Content/Entry/Count").GetComponent<engine::Label>()->Text, "3");
    Ui.Click("UiCommonReward/Next");
    Settle();
    EXPECT_FALSE(window.IsShown());
}

TEST_F(CommonRewardTest, ARewardOfOnlyStarsAndExperienceHasOneEmptyStepAndNoSkip) {
    auto& window = Open(false, {{"Star", 3}, {"Experience", 40}});
    EXPECT_THAT(*window.RewardList(), IsEmpty());
    // The list is empty yet the count is 1, so a single click on Next is enough to close.
    EXPECT_EQ(window.MaxCount(), 1);
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(Ui.TryFind("UiCommonReward/Skip"));
    Ui.Click("UiCommonReward/Next");
    Settle();
    EXPECT_FALSE(window.IsShown());
}

TEST_F(CommonRewardTest, ClosingStopsTheFightersEffectsOfTheCardsThatItShowed) {
    auto& window = Open(false, {{"Money", 120}});
    auto& card = engine::Node::Create("Card");
    auto& object = engine::Node::Create("Effect");
    int frames = 0;
    RenderTextureCameraHelper::Instance().SubscribeOnRenderTexture(RenderType::ValentineMiddleCard, &object, card,
                                                                   [&](const auto&) { ++frames; });
    Settle();
    // Without a frame before the close, the comparison at the end would hold as 0 == 0 and prove
    // nothing.
    ASSERT_GT(frames, 0);
    Ui.Click("UiCommonReward/Next");
    Settle();
    ASSERT_FALSE(window.IsShown());
    // The count is taken once the window is gone; the frames of the next Settle must add nothing
    // to it.
    const int atClose = frames;
    Settle();
    EXPECT_EQ(frames, atClose);
}

TEST_F(CommonRewardTest, ACaseOfNoneIsLeftOutAndAFighterOfNoCardsStays) {
    auto& window = Open(true, {{"WoodenCase", 0}, {"Ivan", 0}, {"Money", 50}});
    EXPECT_THAT(*window.RewardList(), ElementsAre(Entry{"Ivan", 0}, Entry{"Money", 50}));
}

TEST_F(CommonRewardTest, TheVideoBonusIsOfferedAfterAWinAlsoWhenAVideoWasStartedForIt) {
    Player.Player().MultiplayerBonusRewardIsAvailable = true;
    auto& window = Open(true, {{"Money", 120}});
    ASSERT_TRUE(Ui.TryFind("UiCommonReward/AdModule")) << "a multiplayer win offers the bonus";
    window.OnShowVideoAdPressed();
    // Asked again while the video runs, the offer answers by the player's record alone.
    window.SetMode(RewardWindowType::Win);
    EXPECT_TRUE(Ui.TryFind("UiCommonReward/AdModule"));
}

TEST_F(CommonRewardTest, LooksFinishedAtEverySizeAndInBothLanguages) {
    StartClient();
    for (const auto* language : {"en", "ru"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}}) {
            // The size is set before the window opens, so it is laid out for it from its first
            // frame.
            Ui.Resize(width, height);
            auto& window = Open(true, {{"Money", 120}, {"Ivan", 4}}, language);
            Ui.Screenshot(fmt::format("common-reward-{}-{}x{}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
            window.Close();
            Settle();
        }
    }
}

}  // namespace
}  // namespace scorvex::test
