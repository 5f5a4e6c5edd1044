// The state that shows a story video, and leads on to the hub's loading.

#include <gmock/gmock.h>

#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/screens/dialogue/character_dialogue.h"
#include "client/ui/screens/dialogue/dialogue_states.h"
#include "client/ui/screens/dialogue/video_comics.h"
#include "client/ui/screens/hub/hub_state.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class StoryStatesTest : public HubFixture {
protected:
    StoryStatesTest() {
        Components().Add<UiVideoComicsCanvas, UiCharacterDialogue, UiCharacterMessage, UiComicsScaler>();
        States.Add<UiComicsState>();
    }
};

TEST_F(StoryStatesTest, AVideoPlaysAtOnceAndHoldsTheScreenUntilItEnds) {
    EnterHub();
    Machine().MoveToUiComicsState("Tutorial");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiComicsState>());
    EXPECT_EQ(Machine().GetState<UiComicsState>().ComicsName(), "Tutorial");
    EXPECT_TRUE(Canvases().FindCanvas<UiVideoComicsCanvas>()->IsShown());

    // Self-driven: it goes nowhere of its own accord, back or forward, while the video runs.
    Machine().MoveToUiMainState();
    Settle();
    Machine().MoveBack();
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiComicsState>());

    // The video plays to its end by itself; the state then asks for the hub's loading.
    for (int i = 0; i < 30 * 12; ++i) Engine.Step(1, 1.0f / 30);
    Settle();
    EXPECT_EQ(Machine().GetState<UiComicsState>().NextAvailableState, nullptr)
        << "the hub's loading is not among these states, so the move is refused";
    TakeErrors();
}

}  // namespace
}  // namespace scorvex::test
