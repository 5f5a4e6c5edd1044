/*
 * Plays the battle's closing scenes, the win, the loss and the tutorial's skull reward, over a
 * live battle screen and checks them against simulated time. Each test calls Start() and
 * EnterBattle(), hangs a copy of a scene under the HUD with Place(), connects counters to its
 * signals, then moves the clock with Wait() and compares counts, texts and screen areas at chosen
 * moments. The fixture keeps a handle to each copy and clears up in its destructor. The waits
 * within a test add up, so a change to one shifts the checks after it.
 */
#include "client/screens/battle/battle_end_animations.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/screens/battle/battle_hud_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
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
    // Time passes in fixed steps of 0.05 s, twenty to the second: Wait(1.5f) runs 30 steps. The
    // cast drops a fraction, so a wait shorter than one step moves nothing.
    void Wait(float seconds) { Engine.Step(static_cast<int>(seconds * 20), 0.05f); }

    // This body runs before the base class's destructor, so the fixture's own members can still be
    // used here.
    ~BattleEndAnimationsTest() override {
        for (const auto& copy : copies_) {
            // A test may have destroyed its copy itself, as the last one does, so the handle is
            // tested first.
            if (copy) copy->Destroy();
        }
        // The precompiled texts keep their language past the test.
        InLanguage("en-US");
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
    // The count is held between 0 and 3: 7 stars earn 3 skulls and -1 earns none.
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{7, 3}, Case{-1, 0}}) {
        auto& win = Place<UiWinAnimation>("3DObjects/UiAnimations/Win");
        win.SetSkullCount(c.stars, 5);
        EXPECT_EQ(win.SkullEarned, c.earned) << c.stars;
        EXPECT_EQ(win.SkullCollected, 0);
        int ended = 0;
        // The handler refers to this pass's counter, so each case counts its own endings from
        // zero.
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
        // This makes 2.5 s since Play(), with the end still to come; the next wait reaches 5 s, by
        // which it must have come exactly once.
        Wait(1.0f);
        if (c.stars == 2) Ui.Screenshot("battle-win-gold");
        EXPECT_EQ(ended, 0) << "not before the fist is down";
        Wait(2.5f);
        EXPECT_EQ(ended, 1) << c.stars;
        const auto* skulls = win.GetNode().FindChild("Stage/Skulls")->GetComponent<engine::Animator>();
        // The state's name carries the held count, not the stars given: 7 stars finish in
        // Outro_3skulls.
        EXPECT_TRUE(skulls->CurrentState().IsName("Outro_" + std::to_string(c.earned) + "skulls")) << c.stars;
        // The copy stays under the HUD until the destructor runs, so it is stopped before the next
        // case is placed.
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
        // The expected title is read after the language is switched, so one check serves both
        // languages.
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().BattleResultsLose()));
        ShootEverySize(std::string("battle-lose-") + language);
        // The red rule under the title, drawn while the title stands, goes with it.
        const auto ruleIsRed = [&] {
            const engine::Vec2 middle = engine::Box::Of(*lose.GetNode().FindChild("Stage/Rule")).ScreenArea().Center();
            const engine::Color drawn = engine::Color::FromHex(PixelAt(*Ui.Capture(), middle)).value();
            // Strong red with little green: white fails on its green and black on its red. Blue is
            // not looked at.
            return drawn.R > 0.7f && drawn.G < 0.45f;
        };
        EXPECT_TRUE(ruleIsRed()) << language;
        EXPECT_EQ(ended, 0);
        Wait(2.0f);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(ruleIsRed()) << language << ": the rule stays alone once the title is gone";
        lose.Stop();
    }
}

TEST_F(BattleEndAnimationsTest, TheTutorialsFourSkullsFlyIntoTheCaseOneAfterAnother) {
    Start();
    EnterBattle();
    // Mounted before Place() asks for it. The path here is lower case while Place() is given
    // Prefabs/TutorialSkullsForTest, so rename both together.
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
    // The component needs a step to start, and only then is the case where the check below expects
    // it.
    Engine.Step(1, 0.05f);
    int earned = 0;
    int ended = 0;
    reward.OnSkullEarned.Connect(reward, [&earned] { ++earned; });
    reward.OnEnded.Connect(reward, [&ended] { ++ended; });
    engine::Node& stage = *reward.GetNode().FindChild("Stage");
    // The case stands by the screen's shape.
    EXPECT_NEAR(stage.FindChild("Case")->LocalPosition().X, UiTutorialSkullReward::CaseX(1920, 1080), 1e-4f);
    // Both expected values are -1.09 times width over height: 2 gives -2.18, and 4/3 gives
    // -1.4533.
    EXPECT_FLOAT_EQ(UiTutorialSkullReward::CaseX(2, 1), -2.18f);
    EXPECT_NEAR(UiTutorialSkullReward::CaseX(4, 3), -1.4533f, 1e-3f);

    // The times below run from OnShowEvent(), not from the placing: no skull at 1.45 s, one at
    // 1.55 s, all four by 2.55 s, the closing case by 3.05 s, and the end between 5.45 s and 5.65
    // s.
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
    // A skull that has arrived is switched off.
    EXPECT_FALSE(stage.FindChild("S4")->IsActiveSelf());
    Wait(0.5f);
    EXPECT_EQ(earned, 5) << "and once more when the case closes, at three seconds";
    Wait(2.4f);
    EXPECT_EQ(ended, 0);
    Wait(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(earned, 5);
}

TEST_F(BattleEndAnimationsTest, ASkullRewardWithoutItsCaseOrItsFourSkullsFailsNamingWhatIsMissing) {
    Start();
    EnterBattle();
    Engine.Mount({{"assets/ui/prefabs/threeskulls.prefab", R"(
UiTutorialSkullReward:
  sceneAnimator: Stage
  skulls: [Stage/S1, Stage/S2, Stage/S3]
  goldCaseAnimator: Stage/Case
  chestObject: Stage/Chest
/Stage:
  UiWinSceneAnimator:
  Animator:
  /Case: {Animator: }
  /S1: {}
  /S2: {}
  /S3: {}
  /Chest: {}
)"}});
    struct Case {
        const char* Name;
        const char* Scene;
        bool CaseGone;
        const char* Failure;
    };
    for (const Case& test : {
             Case{"case gone", "3DObjects/UiAnimations/TutorialWin", true, "The skull reward has no goldCaseAnimator."},
             Case{"three skulls", "Prefabs/ThreeSkulls", false, "The skull reward has 3 skulls of 4."},
         }) {
        SCOPED_TRACE(test.Name);
        auto& reward = Place<UiTutorialSkullReward>(test.Scene);
        int earned = 0;
        reward.OnSkullEarned.Connect(reward, [&earned] { ++earned; });
        engine::Node& stage = *reward.GetNode().FindChild("Stage");
        // Removed at once and before the first step, so the reward already finds no case when it
        // starts.
        if (test.CaseGone) stage.FindChild("Rig/Case")->DestroyNow();
        Engine.Step(1, 0.05f);
        stage.GetComponent<UiWinSceneAnimator>()->OnShowEvent();
        // Longer than the whole run of a complete reward, which ends before 5.65 s, so a late
        // skull would be counted too.
        Wait(6);
        EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr(test.Failure)));
        EXPECT_EQ(earned, 0);
    }
}

TEST_F(BattleEndAnimationsTest, TheTutorialsWinStandsTheCaseOnItsPlinthAndKeepsEveryPartOnTheScreen) {
    Start();
    EnterBattle();
    struct Moment {
        const char* name;
        // Counted from the moment before, not from the placing: the checks fall at 0.8, 2.2, 2.85,
        // 4.05 and 8.2 s.
        float seconds;
    };
    // From the placing: the title is in and the case opens; the first skulls are on their way; the last one is;
    // the case shuts; all is over.
    const Moment moments[] = {
        {"shown", 0.8f}, {"flying", 1.4f}, {"landing", 0.65f}, {"closing", 1.2f}, {"shut", 4.15f}};
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            const std::string size = fmt::format("{}x{}", width, height);
            // The scene takes the screen's shape when it starts, so it starts at each size.
            Ui.Resize(width, height);
            auto& reward = Place<UiTutorialSkullReward>("3DObjects/UiAnimations/TutorialWin");
            int earned = 0;
            int ended = 0;
            reward.OnSkullEarned.Connect(reward, [&earned] { ++earned; });
            reward.OnEnded.Connect(reward, [&ended] { ++ended; });
            engine::Node& stage = *reward.GetNode().FindChild("Stage");
            const engine::Rect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
            for (const Moment& moment : moments) {
                Wait(moment.seconds);
                const std::string at = fmt::format("{} {} {}", language, size, moment.name);
                // Nothing of the scene runs off the screen: not the plinth, not the case with its lid up, not a skull.
                for (auto* graphic : stage.GetComponentsInChildren<engine::Graphic>()) {
                    engine::Box* box = graphic->GetNode().GetComponent<engine::Box>();
                    // What has no box or is fully transparent can't be seen to run off the screen.
                    if (!box || graphic->Color.A == 0) continue;
                    const engine::Rect area = box->ScreenArea();
                    // The area lies wholly inside only if cutting it to the screen changes
                    // nothing: one from -5 to 50 would come back as 0 to 50.
                    EXPECT_TRUE(area.Intersection(screen) == area)
                        << at << ": " << graphic->GetNode().Name() << " spans " << area.Min.X << ".." << area.Max.X
                        << " by " << area.Min.Y << ".." << area.Max.Y;
                }
                EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << at;
                Ui.Screenshot(fmt::format("tutorial-win-{}-{}-{}", moment.name, language, size));
            }
            EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().BattleResultsWin()));
            // The plinth stands at the middle of the left edge, and the case, placed by the screen's shape, on it.
            engine::Node* chest = stage.FindChild("Chest");
            engine::Node* plinthTop = stage.FindChild("Chest/Plinth/Top");
            engine::Node* caseBody = stage.FindChild("Rig/Case/Body");
            ASSERT_TRUE(chest && plinthTop && caseBody);
            // X is the same at each size, while Y follows the height: 360 at 720, 384 at 768.
            EXPECT_NEAR(chest->Position().X, -0.35f, 1e-3f) << size;
            EXPECT_NEAR(chest->Position().Y, height * 0.5f, 0.5f) << size;
            const engine::Rect top = engine::Box::Of(*plinthTop).ScreenArea();
            const engine::Rect body = engine::Box::Of(*caseBody).ScreenArea();
            EXPECT_GE(body.Min.X, top.Min.X) << size;
            EXPECT_LE(body.Max.X, top.Max.X) << size;
            EXPECT_TRUE(body.Min.Y > top.Min.Y && body.Min.Y < top.Max.Y) << size << ": the case rests on the plinth";
            // Four skulls and the closing of the case.
            EXPECT_EQ(earned, 5);
            EXPECT_EQ(ended, 1);
            // Ui.VisibleTexts() and Ui.CutLabels() take no node, so a copy left standing could
            // answer for the next one. The step lets the removal happen before the screen is
            // resized.
            reward.GetNode().Destroy();
            Engine.Step(1, 0.05f);
        }
    }
    // Back to the size that the skull test's CaseX(1920, 1080) check counts on.
    Ui.Resize(1920, 1080);
}

}  // namespace
}  // namespace scorvex::test
