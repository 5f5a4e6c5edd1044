// The state that shows a story video, and leads on to the hub's loading.

#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/dialogues.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class StoryStatesTest : public HubFixture {
protected:
    StoryStatesTest() {
        Components().Add<UiVideoComicsCanvas, UiCharacterDialogue, UiCharacterMessage, UiComicsScaler>();
        States.Add<UiComicsState>();
        States.Add<UiSingleDialogueState>();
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

TEST_F(StoryStatesTest, TheDialogueBeforeAMissionLeadsOnWhenItEndsInsteadOfClosing) {
    EnterHub();
    int closed = 0;
    engine::Owner listener;
    MessageBroker::Ui.Receive<UiCharacterDialogueClosedEvent>().Subscribe(listener, [&](const auto&) { ++closed; });
    const auto& dialogue = Player.Data->GetCharacterDialogue("TutorialFirstBattle");
    // As the mission briefing over the hub leads there.
    Machine().GetState<UiMainState>().PossibleRoutesSet.push_back(NameOfClass<UiSingleDialogueState>());
    // No mission is chosen here, so its end asks for the hub.
    Machine().GetState<UiSingleDialogueState>().PossibleRoutesSet.push_back(NameOfClass<UiMainState>());
    Machine().MoveToUiSingleDialogueState(&dialogue);
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiSingleDialogueState>());
    auto& canvas = *Canvases().FindCanvas<UiCharacterDialogue>();
    ASSERT_TRUE(canvas.IsShown());
    Ui.Step(2);
    Ui.Screenshot("single-dialogue");
    Ui.Click("NextButton");
    EXPECT_EQ(canvas.CurrentPhrase(), 1);
    Ui.Click("NextButton");
    EXPECT_EQ(closed, 0) << "the dialogue before a mission is not closed, but left with its state";
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
