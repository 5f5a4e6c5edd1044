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
        Wait(1.0f);
        if (c.stars == 2) Ui.Screenshot("battle-win-gold");
        EXPECT_EQ(ended, 0) << "not before the fist is down";
        Wait(3.0f);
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

}  // namespace
}  // namespace scorvex::test
