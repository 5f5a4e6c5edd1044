// The screens around the offline tutorial battles: the one that starts such a battle, and the one that leads from its
// end back to the city.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_prepare_screen_canvas.h"
#include "client/screens/battle/battle_registration.h"
#include "client/screens/battle/main_loading_state.h"
#include "client/screens/battle/tutorial_battle_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/game_data.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class TutorialBattleStatesTest : public HubFixture {
protected:
    TutorialBattleStatesTest() {
        // The battle's components and states are added on top of those of the hub. The loading
        // state is among them because the end of a battle moves on to it.
        RegisterBattleScreenComponents(Components());
        States.Add<UiTutorialBattleState>();
        States.Add<UiTutorialBattleCompleteState>();
        States.Add<UiMainLoadingState>();
    }

    // Moves from the hub to any state by adding it to the hub's routes first. The hub has to be
    // the current screen, so EnterHub() comes before it.
    void Enter(UiState& state) {
        auto& routes = Machine().GetState<UiMainState>().PossibleRoutesSet;
        // A route that is already there is not added twice.
        if (std::ranges::find(routes, state.Name()) == routes.end()) routes.push_back(state.Name());
        Machine().MoveTo(state);
        Settle();
    }
};

TEST_F(TutorialBattleStatesTest, TheEndOfATutorialBattleRefusesToRunOutsideTheTutorial) {
    EnterHub();
    Enter(Machine().GetState<UiTutorialBattleCompleteState>());
    // The tutorial flag was not set in this test, so the entry itself has to report the error.
    EXPECT_THAT(
        TakeErrors(),
        testing::Contains(testing::HasSubstr("Can't use UiTutorialBattleCompleteState if UiTutorial is false")));
    EXPECT_FALSE(Machine().IsCurrentState<UiMainLoadingState>());
}

TEST_F(TutorialBattleStatesTest, TheTutorialBattleHidesTheOverlayOnEntry) {
    EnterHub();
    auto& state = Machine().GetState<UiTutorialBattleState>();
    // The mission is set before the move, so that the state has it on entry.
    state.SetCampaignMission(&Player.Data->GetCampaignMission("TutorialMission1"));
    Enter(state);
    EXPECT_TRUE(Machine().IsCurrentState<UiTutorialBattleState>());
    EXPECT_EQ(Tutorial.OverlayHidden, 1);
    TakeErrors();
}

TEST_F(TutorialBattleStatesTest, TheEndOfATutorialBattleLeadsToTheCitysLoadingAFrameLater) {
    EnterHub();
    // The flag has to be up before the state is entered, since the entry is what checks it.
    Tutorial.IsTutorial = true;
    Enter(Machine().GetState<UiTutorialBattleCompleteState>());
    // Enter() settles before it returns, which gives the later frame its time.
    EXPECT_TRUE(Machine().IsCurrentState<UiMainLoadingState>());
    TakeErrors();
}

}  // namespace
}  // namespace scorvex::test
