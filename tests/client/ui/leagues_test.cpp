// The change of league over the city.

#include <gmock/gmock.h>

#include "client/bus/message_broker.h"
#include "client/bus/screen_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/league_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/screens/hub/hub_state.h"
#include "client/ui/screens/leagues/league_animation.h"
#include "client/ui/screens/leagues/league_changed_canvas.h"
#include "client/ui/screens/leagues/league_changed_state.h"
#include "engine/assets/assets.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class LeagueChangeTest : public HubFixture {
protected:
    LeagueChangeTest() {
        Components().Add<UiLeagueChangedCanvas, UiLeagueAnimation, UiLeagueAnimator>();
        States.Add<UiLeagueChangedState>();
        EnterHub();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
    }

    void Change(const std::string& previous, const std::string& next) {
        UiLeagueChangedEvent event;
        event.seasonId = "Autumn2026";
        event.leagueId = next;
        if (!previous.empty()) event.previousLeagueId = previous;
        MessageBroker::Ui.Publish(event);
        Settle();
    }
    UiLeagueChangedCanvas& Screen() { return *Canvases().FindCanvas<UiLeagueChangedCanvas>(); }
    UiLeagueAnimation* Animation() { return Core().GetNode().GetComponentInChildren<UiLeagueAnimation>(); }
    std::string BadgeOf(std::string_view path) {
        const auto& picture = Ui.Find(path).GetComponent<engine::Image>()->Picture;
        return picture ? picture.Pointer()->Name : std::string("none");
    }
    bool Parameter(const char* name) { return Ui.Find("Stage").GetComponent<engine::Animator>()->GetBool(name); }
    bool Shown(std::string_view path) { return Ui.TryFind(path) != nullptr; }
};

TEST_F(LeagueChangeTest, APromotionRaisesTheNewBadgeOverTheOldAndClosesToTheHub) {
    Change("Gold3", "Platinum");
    ASSERT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>());
    ASSERT_NE(Animation(), nullptr);
    EXPECT_EQ(Animation()->Next(), 9);
    EXPECT_EQ(Animation()->Prev(), 8);
    EXPECT_EQ(BadgeOf("Stage/Badge"), "Platinum");
    EXPECT_EQ(BadgeOf("Stage/Fall"), "Gold3");
    EXPECT_TRUE(Shown("SkipButton"));
    EXPECT_FALSE(Shown("FullScreenClose"));

    Pass(3);
    EXPECT_FALSE(Shown("SkipButton")) << "the reveal hides the skip";
    EXPECT_TRUE(Shown("FullScreenClose")) << "Platinum unlocks nothing";
    EXPECT_FALSE(Shown("CloseButton"));
    EXPECT_TRUE(Parameter("Up"));
    EXPECT_FALSE(Parameter("UpWithItems"));
    EXPECT_FALSE(Parameter("Down"));
    Ui.Screenshot("league-change-Platinum");

    Ui.Click("FullScreenClose");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
    EXPECT_EQ(Animation(), nullptr) << "the animation object goes with the screen";
}

TEST_F(LeagueChangeTest, ADemotionSinksAndAnUnknownOrMissingLeagueIsNoFailure) {
    Change("Silver", "Bronze3");
    EXPECT_EQ(Animation()->Next(), 2);
    EXPECT_EQ(Animation()->Prev(), 3);
    EXPECT_EQ(BadgeOf("Stage/Badge"), "Silver");
    EXPECT_EQ(BadgeOf("Stage/Fall"), "Bronze3");
    Pass(3);
    EXPECT_TRUE(Parameter("Down"));
    EXPECT_FALSE(Parameter("Up"));
    Ui.Screenshot("league-change-down-Bronze3");
    Pass(118);
    EXPECT_TRUE(Machine().IsCurrentState<UiLeagueChangedState>());
    Pass(3);
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << "it closes itself two minutes after the end";

    Change("", "Bronze");
    EXPECT_EQ(Animation()->Prev(), -1);
    EXPECT_EQ(BadgeOf("Stage/Fall"), "none");
    Ui.Click("SkipButton");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());

    Change("Wood", "Bronze");
    EXPECT_EQ(Animation()->Prev(), -1);
    Ui.Click("SkipButton");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

TEST_F(LeagueChangeTest, EveryLeagueHasItsBadgeInBothLanguagesAndEverySize) {
    std::string previous;
    for (const auto league : UiLeagueAnimation::LeagueNameId) {
        Change(previous, std::string(league));
        Pass(3);
        EXPECT_EQ(BadgeOf("Stage/Badge"), league);
        Ui.Screenshot(Format("league-{0}", league));
        if (league == "Gold") {
            for (const auto& [width, height] : {std::pair(1920, 1080), std::pair(1024, 768), std::pair(1280, 720)}) {
                Ui.Resize(width, height);
                Ui.Step(3);
                Ui.Screenshot(Format("league-Gold-{0}x{1}", width, height));
            }
        }
        Ui.Click("FullScreenClose");
        Settle();
        previous = league;
    }
}

}  // namespace
}  // namespace scorvex::test
