#include "client/ui/screens/battle/battle_end_animations.h"

#include <gmock/gmock.h>

#include "client/ui/resources/resources.h"
#include "client/ui/screens/battle/battle_hud_canvas.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

class BattleEndAnimationsTest : public BattleScreensFixture {
protected:
    /// Over the battle's screen, as the reward screens place it.
    template <class T>
    T& Place(const char* scene) {
        engine::Node& copy = engine::Instantiate(*UiResourcesHelper::LoadTemplate(scene), &Hud().GetNode());
        copies_.emplace_back(copy);
        return Dereference(copy.GetComponent<T>());
    }
    void Wait(float seconds) { Engine.Step(static_cast<int>(seconds * 20), 0.05f); }

    ~BattleEndAnimationsTest() override {
        for (const auto& copy : copies_) {
            if (copy) copy->Destroy();
        }
    }

private:
    std::vector<engine::OptionalHandle<engine::Node>> copies_;
};

TEST_F(BattleEndAnimationsTest, AWinTurnsTheEarnedSkullsGoldAndEndsWhenTheFistIsDown) {
    Start();
    EnterBattle();
    struct Case {
        std::int32_t stars;
        std::int32_t earned;
    };
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{7, 3}, Case{-1, 0}}) {
        auto& win = Place<UiWinAnimation>("3DObjects/UiAnimations/Win");
        win.SetSkullCount(c.stars, 5);
        EXPECT_EQ(win.SkullEarned, c.earned) << c.stars;
        EXPECT_EQ(win.SkullCollected, 0);
        int ended = 0;
        win.OnEnded().Connect(win, [&ended] { ++ended; });
        win.Play();
        // The title stands long enough to be read, even where no star takes the skulls' time.
        Wait(1.5f);
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().BattleResultsWin()))
            << c.stars;
        // The guns cross behind the fist, below the title.
        const auto at = [&](const char* path) { return UiDriver::CenterOf(*win.GetNode().FindChild(path)); };
        for (const char* gun : {"Stage/Left", "Stage/Right"}) {
            EXPECT_LT((at(gun) - at("Stage/Fist")).Length(), (at(gun) - at("Stage/Title")).Length()) << gun;
        }
        Wait(1.0f);
        if (c.stars == 2) Ui.Screenshot("battle-win-gold");
        EXPECT_EQ(ended, 0) << "not before the fist is down";
        Wait(2.5f);
        EXPECT_EQ(ended, 1) << c.stars;
        const auto* skulls = win.GetNode().FindChild("Stage/Skulls")->GetComponent<engine::Animator>();
        EXPECT_TRUE(skulls->CurrentState().IsName("Outro_" + std::to_string(c.earned) + "skulls")) << c.stars;
        win.Stop();
    }
}

TEST_F(BattleEndAnimationsTest, ALossShowsItsTitleInTheLanguageAndEndsWithItsClip) {
    Start();
    EnterBattle();
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        auto& lose = Place<UiLoseAnimation>("3DObjects/UiAnimations/Lose");
        int ended = 0;
        lose.OnEnded().Connect(lose, [&ended] { ++ended; });
        lose.Play();
        Wait(0.8f);
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().BattleResultsLose()));
        ShootEverySize(std::string("battle-lose-") + language);
        EXPECT_EQ(ended, 0);
        Wait(2.0f);
        EXPECT_EQ(ended, 1);
        lose.Stop();
    }
}

TEST_F(BattleEndAnimationsTest, TheTutorialsFourSkullsFlyIntoTheCaseOneAfterAnother) {
    Start();
    EnterBattle();
    Engine.Mount({{"assets/ui/prefabs/tutorialskullsfortest.prefab", R"(
UiTutorialSkullReward:
  sceneAnimator: Stage
  skulls: [Stage/S1, Stage/S2, Stage/S3, Stage/S4]
  goldCaseAnimator: Stage/Case
  chestObject: Stage/Chest
/Stage:
  UiWinSceneAnimator:
  Animator:
  /Case: {Animator: }
  /S1: {}
  /S2: {}
  /S3: {}
  /S4: {}
  /Chest: {}
)"}});
    auto& reward = Place<UiTutorialSkullReward>("Prefabs/TutorialSkullsForTest");
    Engine.Step(1, 0.05f);
    int earned = 0;
    int ended = 0;
    reward.OnSkullEarned.Connect(reward, [&earned] { ++earned; });
    reward.OnEnded.Connect(reward, [&ended] { ++ended; });
    engine::Node& stage = *reward.GetNode().FindChild("Stage");
    // The case stands by the screen's shape.
    EXPECT_NEAR(stage.FindChild("Case")->LocalPosition().X, UiTutorialSkullReward::CaseX(1920, 1080), 1e-4f);
    EXPECT_FLOAT_EQ(UiTutorialSkullReward::CaseX(2, 1), -2.18f);
    EXPECT_NEAR(UiTutorialSkullReward::CaseX(4, 3), -1.4533f, 1e-3f);

    Wait(2.0f);
    EXPECT_EQ(earned, 0) << "nothing flies before the scene is shown";
    // A case without its states gets no trigger; the skulls fly all the same.
    stage.GetComponent<UiWinSceneAnimator>()->OnShowEvent();
    Wait(1.45f);
    EXPECT_EQ(earned, 0);
    Wait(0.1f);
    EXPECT_EQ(earned, 1) << "the first arrives half a second after it sets off at one second";
    Wait(1.0f);
    EXPECT_EQ(earned, 4);
    EXPECT_FALSE(stage.FindChild("S4")->IsActiveSelf());
    Wait(0.5f);
    EXPECT_EQ(earned, 5) << "and once more when the case closes, at three seconds";
    Wait(2.4f);
    EXPECT_EQ(ended, 0);
    Wait(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(earned, 5);
}

TEST_F(BattleEndAnimationsTest, TheTutorialsWinShowsTheCaseAtTheLeftEdgeAndTheSkullsInARow) {
    Start();
    EnterBattle();
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        auto& reward = Place<UiTutorialSkullReward>("3DObjects/UiAnimations/TutorialWin");
        int earned = 0;
        int ended = 0;
        reward.OnSkullEarned.Connect(reward, [&earned] { ++earned; });
        reward.OnEnded.Connect(reward, [&ended] { ++ended; });
        Wait(0.8f);
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().BattleResultsWin()));
        ShootEverySize(std::string("tutorial-win-") + language);
        Ui.Resize(1920, 1080);
        Wait(1.4f);
        Ui.Screenshot(std::string("tutorial-win-flying-") + language);
        Wait(6.0f);
        EXPECT_EQ(earned, 5);
        EXPECT_EQ(ended, 1);
        Ui.Screenshot(std::string("tutorial-win-shut-") + language);
        reward.GetNode().Destroy();
    }
}

}  // namespace
}  // namespace scorvex::test
